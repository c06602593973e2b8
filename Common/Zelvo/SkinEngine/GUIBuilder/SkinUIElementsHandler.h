#pragma once

// The handlers of the skin's GUI vocabulary: 48 element names (the root "SKIN" belongs to the
// driver, CSkinUIFactory). For each element the handler reads the attributes, builds a widget,
// native widget, layout cell or 3D object, places it under the current parent and queues the
// connections of the widget to model objects named by id. Element handlers that are not written
// yet accept their element and build nothing.
//
// Pass 1 (RegisterModelPassHandlers) only notes the ids the widget elements name, so that the
// model creates and publishes what the skin uses. Pass 2 (RegisterWidgetHandlers) builds. Every
// reference by id becomes a deferred connection run when the model is linked (BuildWidgets), with
// an unlink command given to the skin UI that binds the widget back to the model's placeholder of
// the same kind when the skin is unloaded. An absent or empty id makes no connection: the widget
// stays on its placeholder.
//
// Six stacks mirror the nesting of the file: layout groups, tables, 3D objects, parent widgets,
// fonts and text colours; an empty stack answers the value of the current element state. What an
// element pushes while it opens is taken off when it closes, whether its handler succeeded or not
// and whatever its children left behind, so every parse ends with the stacks as it found them.
//
// Deferred open steps: a widget placed while its parent chain is incomplete queues a command in
// the open list (the handler itself, or a collection item factory's), which BuildWidgets runs in
// document order once the model is linked.
//
// Main (GUI) thread only; widgets belong to the skin UI, never to the handler.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/Core/Geometry2D.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIInterfaces.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIModelBuilder.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"
#include "Zelvo/SkinEngine/SkinParser.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelvo {
namespace DataModel {
namespace Controls {
class CParamControl;
class CParamViewerConfig;
class ICurveViewer;
class IParamViewer;
class IParamViewerConfig;
class ISurfaceViewer;
} // namespace Controls
namespace Objects {
class CParamValueToText;
}
namespace GUIWidgets {
class CImageGroupBoxGraphics;
class CImageJoystickGraphics;
class CParamFilmStripGraphics;
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
} // namespace GUIWidgets
} // namespace DataModel
namespace Graphics {
class CImageCatalog;
class CSharedFont;
class CTextDrawer;
class IFontDescription;
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics
namespace GUI {
class CLightWidget;
class CResourcesManager;
class ICreatableWidget;
class ICursor;
class ILightWidget;
namespace OpenGL {
class I3DObject;
}
namespace Widgets {
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Widgets
} // namespace GUI
namespace Layout {
class IGroupLayoutCell;
class CGroupLayoutCell;
class CTableLayoutCell;
class ILayoutCell;
class ILayoutOptions;
} // namespace Layout
namespace GUI {
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
} // namespace GUI

namespace SkinEngine {

// Where the deferred open steps of widgets under construction go.
class CSkinUICollectionItemFactory;

class ISkinWidgetOpenList
{
public:
    // key identifies the widget (the pointer its skin UI registers); the list owns the command.
    virtual void AddOpenWidget(const void* key, Core::ICommand* command) = 0;
    // Deletes, unrun, the command of the first entry with the key; nothing when there is none.
    virtual void RemoveOpenWidget(const void* key) = 0;
    virtual ~ISkinWidgetOpenList() {}
};

class CSkinUIElementsHandler : public ISkinWidgetOpenList
{
public:
    typedef std::shared_ptr<const Graphics::CSharedFont> CFontHandle;

    // A parent pair: the native widget and the light widget the next widget goes into.
    struct CParent
    {
        GUI::IWidget* native = nullptr;
        GUI::ILightWidget* light = nullptr;
    };

    // What the stacks answer while they are empty; copied whole (collections keep one per item).
    struct CHandlerState
    {
        CHandlerState();

        Layout::IGroupLayoutCell* cell = nullptr;
        // Where the cell inserts its next child (read back and applied with the state).
        Layout::ILayoutCell* cellPosition = nullptr;
        Layout::CTableLayoutCell* table = nullptr;
        Layout::ITableLayoutRow* tableRow = nullptr;
        CParent parent;
        CParent lastClosed;
        GUI::OpenGL::I3DObject* object3D = nullptr;
        // The default font: the graphics layer's default description, weight 400, no underline.
        CFontHandle font;
        // 0x00BBGGRR.
        std::uint32_t textColor = 0;
        // False: every widget is wrapped as a native widget.
        bool lightMode = true;
    };

    typedef CSkinParser::IStartHandler IElementHandler;

    // log, parser, skinUI and resources are not owned. A parent skin UI (collection items) makes
    // ids looked up and noted in its model.
    CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser& parser, ISkinUI& skinUI,
                           GUI::CResourcesManager* resources, ISkinUI* parentSkinUI);
    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;
    ~CSkinUIElementsHandler() override;

    void AddOpenWidget(const void* key, Core::ICommand* command) override;
    void RemoveOpenWidget(const void* key) override;

    // The model's pass-1 vocabulary, then the noting handlers of the widget elements.
    void RegisterModelPassHandlers();
    // The model's pass-2 vocabulary, then the open and close handlers of the 48 element names.
    void RegisterWidgetHandlers();

    // Null restores the handler itself.
    void SetOpenList(ISkinWidgetOpenList* list) { openList = list != nullptr ? list : this; }
    ISkinWidgetOpenList& GetOpenList() { return *openList; }
    void SetLayoutOnBuild(bool layout) { layoutOnBuild = layout; }

    void SetState(const CHandlerState& state);
    const CHandlerState& GetState() const { return state; }
    // The current state, with the handler's last closed pair and the positions read back.
    CHandlerState CaptureState() const;
    // The tops of the stacks (the state where one is empty): where a collection is declared.
    CHandlerState SnapshotState() const;
    // The model's root-element step for a collection item (empty attributes).
    bool BeginCollectionItem(const Containers::IConstNamedAttributes& attributes);
    // How deep the skin this handler builds lies in collection items (0: the skin itself).
    void SetItemNesting(int nesting) { itemNesting = nesting; }

    // COLLECTION and FOREACH: the model creates the collection and records the content; at the
    // close the content becomes an item factory (kept in the handler's list until BuildWidgets)
    // that builds the items where the element stands.
    bool OnCollection(const Containers::IConstNamedAttributes& attributes);
    bool OnForeach(const Containers::IConstNamedAttributes& attributes);
    bool OnCollectionEnd(const char* name);
    // A factory of the list that goes before the handler has built its widgets.
    void ForgetItemFactory(CSkinUICollectionItemFactory* factory);

    // Deletes the open steps unrun, empties the stacks and the item factory list and clears the
    // model builder. The state stays.
    void Clear();
    // Links the model, lays the state's cell out (when layout on build is set), logs "Building
    // widgets..." and runs the open steps in order; the item factories of the list then open
    // their items' widgets themselves. The link result.
    bool BuildWidgets();

    // Element bookkeeping, done by the registered commands: what the stacks hold when an element
    // opens, and the stacks brought back to it when the element of that name closes (elements
    // opened inside it and never closed are dropped with it).
    void OpenElement(const char* name);
    bool CloseElement(const char* name);

    // The current values: the tops of the stacks, or the state's.
    Layout::IGroupLayoutCell* GetCurrentCell() const;
    Layout::CTableLayoutCell* GetCurrentTable() const;
    GUI::OpenGL::I3DObject* GetCurrent3DObject() const;
    CParent GetCurrentParent() const;
    CFontHandle GetCurrentFont() const;
    std::uint32_t GetCurrentTextColor() const;
    // The parent pair popped last.
    CParent GetLastClosed() const { return lastClosed; }

    void PushCell(Layout::IGroupLayoutCell* cell);
    void PushTable(Layout::CTableLayoutCell* table);
    void Push3DObject(GUI::OpenGL::I3DObject* object);
    void PushParent(const CParent& parent);
    void PushTextStyle(const CFontHandle& font, std::uint32_t color);
    // Each does nothing on an empty stack.
    void PopParent();
    void PopStyleAndCell();
    void PopTable();
    void Pop3DObject();

    // Deferred connections of a widget part to the model object its id attribute names (prefix +
    // base name; "action", else "action_id").
    void ConnectParam(Core::TIConnect<IConstParamObject>& target, const Containers::IConstNamedAttributes& attributes);
    void ConnectPrefixedParam(Core::TIConnect<IParamObject>& target, const Containers::IConstNamedAttributes& attributes,
                              const char* prefix);
    // prefix + "order_param_ids": the parameters, separated by ";", that the control keeps in
    // order (CParamOrderGroup); nothing without the attribute. prefix + "order_in_use_param_id":
    // the parameter that says how many of them, from the first, are in use (all without it).
    void ConnectOrderGroup(DataModel::Controls::CParamControl& control, const Containers::IConstNamedAttributes& attributes,
                           const char* prefix);
    void ConnectParamInfo(DataModel::Controls::CParamViewerConfig& config,
                          const Containers::IConstNamedAttributes& attributes, const char* prefix);
    void ConnectString(Core::TIConnect<IStringObject>& target, const Containers::IConstNamedAttributes& attributes,
                       const char* prefix);
    void ConnectConstString(Core::TIConnect<IConstStringObject>& target,
                            const Containers::IConstNamedAttributes& attributes, const char* prefix);
    void ConnectPrefixedCurve(Core::TIConnect<IConstCurveObject>& target,
                              const Containers::IConstNamedAttributes& attributes, const char* prefix);
    void ConnectSurface(Core::TIConnect<IConstSurfaceObject>& target,
                        const Containers::IConstNamedAttributes& attributes);
    void ConnectAction(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                       const Containers::IConstNamedAttributes& attributes);

    // Text styles. PushTextStyle pushes one font (the current one with the element's font
    // attributes applied) and one colour ("text_color", else the current one).
    bool PushTextStyle(const Containers::IConstNamedAttributes& attributes);
    static void ApplyFontAttributes(Graphics::IFontDescription& font, const Containers::IConstNamedAttributes& attributes);
    // The current font and colour, a transparent background and the element's text format.
    bool ApplyTextLayout(Graphics::CTextDrawer& drawer, const Containers::IConstNamedAttributes& attributes);
    // 0 solid (also absent or unknown), 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
    static int ParsePenStyle(const Containers::IConstNamedAttributes& attributes, const char* name);
    bool OnLoadFont(const Containers::IConstNamedAttributes& attributes);

    // Layout elements: group cells, tables and their rows.
    bool OnRow(const Containers::IConstNamedAttributes& attributes);
    bool OnColumn(const Containers::IConstNamedAttributes& attributes);
    bool OnLayerStack(const Containers::IConstNamedAttributes& attributes);
    bool OnCell(const Containers::IConstNamedAttributes& attributes);
    bool OnTable(const Containers::IConstNamedAttributes& attributes);
    bool OnTableRow(const Containers::IConstNamedAttributes& attributes);
    bool OpenLayoutGroup(const Containers::IConstNamedAttributes& attributes, int type);
    // Adds the cell (owned) to the current group with the element's options and pushes it.
    bool OpenLayoutCell(Layout::IGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes);
    bool ReadLayoutOptions(Layout::ILayoutOptions* options, const Containers::IConstNamedAttributes& attributes);
    bool ReadCellAttributes(Layout::IGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes);
    bool ReadGroupCellAttributes(Layout::CGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes);
    // A widget's own cell, placed and pushed like a group, publishing "<id>.visible" when the skin
    // refers to it; null when a step failed (the cell then already belongs to its group).
    GUI::CLightWidgetLayoutCell* CreateLightWidgetCell(GUI::ILightWidget& widget,
                                                       const Containers::IConstNamedAttributes& attributes,
                                                       const Core::C2DPoint& size, bool autoWidth, bool autoHeight,
                                                       bool useSize);
    GUI::CWidgetLayoutCell* CreateWidgetCell(GUI::IWidget& widget, const Containers::IConstNamedAttributes& attributes,
                                             const Core::C2DPoint& size, bool autoWidth, bool autoHeight, bool useSize);

    // Widget placement. A light widget goes, as a light child, into the current light parent
    // (the skin keeps it) with its own cell, and becomes the parent of the elements inside it.
    // Without a light parent, with light mode off or with "system_widget", it is wrapped in a
    // native host (GUI::CreateLightWidgetHost; the host owns it, the skin the host), and the
    // host's tree becomes the parent. Without a platform layer there is no host: the skin keeps
    // the widget and the element fails.
    bool AddWidget(GUI::CLightWidget* widget, const Containers::IConstNamedAttributes& attributes,
                   bool mouseSensitiveByDefault, const Core::C2DPoint& size, bool autoWidth, bool autoHeight,
                   bool layout);
    // The host's cell (origin: the current light parent), its open step and the parent push
    // {host, root}.
    bool AddWrappedWidget(GUI::ICreatableWidget& host, GUI::ILightWidget& root,
                          const Containers::IConstNamedAttributes& attributes, const Core::C2DPoint& size,
                          bool autoWidth, bool autoHeight, bool layout);
    // A native widget (the skin keeps it): its cell, its open step and the parent push {widget,
    // null}.
    bool AddNativeWidget(GUI::ICreatableWidget* widget, const Containers::IConstNamedAttributes& attributes,
                         const Core::C2DPoint& size, bool autoWidth, bool autoHeight, bool layout);
    // Queue the creation of a window (a tooltip) or of a widget in the current light parent, else
    // in the current native parent; nothing when there is neither. A widget is also stacked
    // above the native widget closed last, so native siblings keep document order.
    void OpenWindowInParent(GUI::IChildCreate& window);
    void OpenWidgetInParent(GUI::ICreatableWidget& widget);
    bool ApplyLightWidgetAttributes(GUI::ILightWidget& widget, const Containers::IConstNamedAttributes& attributes);
    bool ApplyNativeWidgetAttributes(GUI::IWidget& widget, const Containers::IConstNamedAttributes& attributes);
    // These two use native controls: they are built with the skin window (ZelvoSkinWindow), and
    // only programs linking it may call them.
    // A native tooltip's colours, timing and font, from its own attributes (the text style stacks
    // are not used).
    void ApplyTooltipStyle(GUI::Widgets::CTooltipBase& tooltip, const Containers::IConstNamedAttributes& attributes);
    // A native edit box (the skin keeps it): the current text style, colours, edges, change on
    // type, the native attributes, and its placement as a native widget (100 x 20 unless "width"
    // and "height" say otherwise).
    bool ApplyEditBoxAttributes(GUI::Widgets::CTextEditBoxBase* editBox,
                                const Containers::IConstNamedAttributes& attributes);
    // The element's "cursor" (a standard cursor after "system::", else a file), or null; the
    // caller deletes it.
    GUI::ICursor* LoadCursor(const Containers::IConstNamedAttributes& attributes);
    // The standard cursor id of a name, or -1.
    static int FindSystemCursor(const char* name);

    // Images named by attributes. The attribute's name is the pieces joined as they are (a
    // suffix brings its own "_": {"image", "_disabled"}); pieces + "_mask" names an alpha mask
    // and pieces + "_mouse" + "_mask" a hit-test mask. LoadImageAttribute gives the caller a
    // share of the image (null when none) and of its hit-test mask (null when none: an opaque
    // image without mouse mask hits on its rectangle, a transparent one on its visible pixels);
    // the result is whether the image is transparent.
    typedef std::initializer_list<const char*> CImageName;
    bool LoadImageAttribute(const Containers::IConstNamedAttributes& attributes, CImageName name,
                            Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& mouseMask);
    // The image of one state or slot of a widget's graphics: a transparent image is drawn as an
    // alpha image (opacity 255), an opaque one with its mask. False, and the slot untouched, when
    // the attribute names no image.
    bool LoadStateImage(Graphics::CImageCatalog& catalog, const Containers::IConstNamedAttributes& attributes,
                        CImageName name, int slot);
    bool LoadStateImage(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                        const Containers::IConstNamedAttributes& attributes, CImageName name, int slot);
    bool LoadStateImage(DataModel::GUIWidgets::CParamFilmStripGraphics& graphics,
                        const Containers::IConstNamedAttributes& attributes, CImageName name, int slot);
    bool LoadStateImage(DataModel::GUIWidgets::CImageJoystickGraphics& graphics,
                        const Containers::IConstNamedAttributes& attributes, CImageName name, int slot);
    bool LoadStateImage(DataModel::GUIWidgets::CImageGroupBoxGraphics& graphics,
                        const Containers::IConstNamedAttributes& attributes, CImageName name, int slot);
    // "image" for the normal state, then its "_disabled", "_hover", "_focus" and "_pushed"
    // variants; then the graphics takes the size of its images. True.
    bool LoadStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                         const Containers::IConstNamedAttributes& attributes);
    // <id>.pushed ("Pushed", "up;down", 0 to 2), read-only.
    bool PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state,
                       const Containers::IConstNamedAttributes& attributes);

    // How a widget maps values to positions: the axis attributes of a view configuration (prefix +
    // "positions_count", "response_curve", "reverse", "zoom", "offset", "zoom_positions",
    // "scale", with <id>.<prefix>positions_count, zoom and offset published); a parameter
    // control's also "fine_ratio", <id>.<prefix>value and its gestures counted as the skin's; a
    // meter's <id>.value; those of a curve view model's x and y axes (prefix + "x_", prefix + "y_")
    // with "orientation" and <id>.<prefix>orientation; those of a surface view model's x, y and z
    // axes.
    bool ApplyAxisAttributes(DataModel::Controls::IParamViewerConfig& configuration,
                             const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ApplyParamControlAttributes(DataModel::Controls::CParamControl& control,
                                     const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ApplyMeterAttributes(DataModel::Controls::IParamViewer& viewer,
                              const Containers::IConstNamedAttributes& attributes);
    bool ApplyCurveAxisAttributes(DataModel::Controls::ICurveViewer& viewer,
                                  const Containers::IConstNamedAttributes& attributes, const char* prefix);
    bool ApplySurfaceAxisAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                    const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // "value_format", "content", "value_suffix", "significant_digits".
    bool ReadValueFormat(DataModel::Objects::CParamValueToText& formatter,
                         const Containers::IConstNamedAttributes& attributes);
    // The values of an axis's marks: numbers separated by ";" (at most 256); none when the
    // attribute is absent. False, with the error logged, for anything else.
    bool ReadMarks(const Containers::IConstNamedAttributes& attributes, const char* name, std::vector<float>& marks);

    // Graphs: curves, XY curves, grids, rulers, the colour scale and the surface colour map.
    bool OnCurveGraph(const Containers::IConstNamedAttributes& attributes);
    bool OnXyCurvesGraph(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveGrid(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveXscale(const Containers::IConstNamedAttributes& attributes);
    bool OnCurveYscale(const Containers::IConstNamedAttributes& attributes);
    bool OnGrid(const Containers::IConstNamedAttributes& attributes);
    bool OnRuler(const Containers::IConstNamedAttributes& attributes);
    bool OnColorScale(const Containers::IConstNamedAttributes& attributes);
    bool OnSurfaceColormap2DPlot(const Containers::IConstNamedAttributes& attributes);

    // The 3D view and its objects (written in the library of the OpenGL view, which registers
    // them at load with RegisterOptionalElement).
    bool OnView3D(const Containers::IConstNamedAttributes& attributes);
    bool OnXyCurves3D(const Containers::IConstNamedAttributes& attributes);
    bool OnColorSurface3D(const Containers::IConstNamedAttributes& attributes);
    bool OnGrid3D(const Containers::IConstNamedAttributes& attributes);
    // "opacity", "visible", the position and <id>.opacity, <id>.visible of any 3D object.
    bool Apply3DObjectAttributes(GUI::OpenGL::I3DObject& object, const Containers::IConstNamedAttributes& attributes);
    // prefix + "draw_style": 0 "points", 1 "wireframe", anything else 2 (solid).
    static int ReadDrawStyle(const Containers::IConstNamedAttributes& attributes, const char* prefix);


    // Texts, images, meters and action buttons.
    bool OnText(const Containers::IConstNamedAttributes& attributes);
    bool OnTextField(const Containers::IConstNamedAttributes& attributes);
    bool OnParamText(const Containers::IConstNamedAttributes& attributes);
    bool OnParamTextControl(const Containers::IConstNamedAttributes& attributes);
    bool OnImage(const Containers::IConstNamedAttributes& attributes);
    bool OnImageGroupBox(const Containers::IConstNamedAttributes& attributes);
    bool OnImageActionButton(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleActionButton(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamMeter(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamLinearMeter(const Containers::IConstNamedAttributes& attributes);
    // Knobs, sliders, buttons, switches and menu buttons on one parameter.
    bool OnImageParamKnob(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamSlider(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamButton(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamToggleSwitch(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamToggleSwitch(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamButton(const Containers::IConstNamedAttributes& attributes);
    bool OnImageParamMenuButton(const Containers::IConstNamedAttributes& attributes);
    bool OnInvisibleParamMenuButton(const Containers::IConstNamedAttributes& attributes);
    // Pads on two or more parameters.
    bool OnXyParamPad(const Containers::IConstNamedAttributes& attributes);
    bool OnXyzImageParamJoystick(const Containers::IConstNamedAttributes& attributes);
    bool OnXyzParamScratchPad(const Containers::IConstNamedAttributes& attributes);
    bool OnXyZoomSelectPad(const Containers::IConstNamedAttributes& attributes);

    // An element name of the vocabulary gets this handler (owned) in place of its own, or of none
    // where the element's handler is not written yet; the builder's tests and fuzzer use it.
    void SetPendingElementHandler(const char* name, IElementHandler* handler);
    bool HasReplacedHandler(const char* name) const;

    Core::IMessageLog* GetMessageLog() const { return messageLog; }
    CSkinParser& GetParser() { return *parser; }
    ISkinUI& GetSkinUI() { return *skinUI; }
    ISkinUI* GetParentSkinUI() { return parentSkinUI; }
    GUI::CResourcesManager* GetResources() { return resources; }
    ISkinUIModelBuilder& GetModelBuilder() { return *modelBuilder; }

    // Pass-1 noting (each returns true).
    bool NoteStringId(const Containers::IConstNamedAttributes& attributes);
    bool NoteParamId(const Containers::IConstNamedAttributes& attributes);
    bool NoteXYZParamIds(const Containers::IConstNamedAttributes& attributes);
    bool NoteZoomPadIds(const Containers::IConstNamedAttributes& attributes);
    bool NoteParamInfoId(const Containers::IConstNamedAttributes& attributes);
    bool NoteXYZParamInfoIds(const Containers::IConstNamedAttributes& attributes);
    bool NoteCurveId(const Containers::IConstNamedAttributes& attributes);
    bool NoteXYCurveIds(const Containers::IConstNamedAttributes& attributes);
    bool NoteSurfaceId(const Containers::IConstNamedAttributes& attributes);
    bool NoteActionId(const Containers::IConstNamedAttributes& attributes);
    bool NoteViewpointIds(const Containers::IConstNamedAttributes& attributes);

    typedef bool (CSkinUIElementsHandler::*OpenMember)(const Containers::IConstNamedAttributes&);

    // How an element closes (what its close handler does beyond restoring the stacks).
    enum ECloseKind
    {
        eNoClose,
        eWidgetEnd,
        eLayoutEnd,
        eTableEnd,
        eTableRowEnd,
        eView3DEnd,
        e3DObjectEnd,
        eTooltipEnd,
        eCollectionEnd
    };

    // One row of the vocabulary. A null open member marks a handler not written yet.
    struct CElement
    {
        const char* name;
        OpenMember note;
        OpenMember open;
        ECloseKind close;
    };
    // The 48 rows, in registration order.
    static const CElement* GetVocabulary(int& count);
    // Gives an element of the vocabulary whose handler lives in a library a program may leave out
    // (the 3D view's, the skin window's native controls) its open handler; called at load. Without
    // it the element is accepted and builds nothing.
    static void RegisterOptionalElement(const char* name, OpenMember open);

    // Tooltips and native edit boxes, built with the skin window.
    bool OnTooltip(const Containers::IConstNamedAttributes& attributes);
    bool OnParamTooltip(const Containers::IConstNamedAttributes& attributes);
    bool OnTextEditBox(const Containers::IConstNamedAttributes& attributes);
    bool OnParamTextEditBox(const Containers::IConstNamedAttributes& attributes);

private:
    class CElementStart;
    class CElementEnd;

    struct COpenElement
    {
        std::string name;
        std::size_t cells, tables, objects3D, parents, styles;
    };

    struct COpenStep
    {
        const void* key;
        std::unique_ptr<Core::ICommand> command;
    };

    // What light and native widgets share: cursor, visibility, focus, enabled state, opacity
    // and the published properties.
    bool ApplyWidgetBaseAttributes(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes);
    template <class Cell, class Widget>
    Cell* CreateCell(Widget& widget, const Containers::IConstNamedAttributes& attributes, const Core::C2DPoint& size,
                     bool autoWidth, bool autoHeight, bool useSize);
    bool OnPendingElement(const char* name, const Containers::IConstNamedAttributes& attributes);
    void NotePrefixed(const Containers::IConstNamedAttributes& attributes, const char* const* prefixes,
                      const char* name);
    // Empties the item factory list; its factories open their items' widgets themselves.
    void DetachItemFactories();
    // Queues the connection of id (nothing when it is absent or empty) and the unlink command.
    template <class Target, class Object>
    void QueueConnection(Target& target, void (Target::*connect)(Object&), const char* id, Object& placeholder);

    Core::IMessageLog* messageLog;
    CSkinParser* parser;
    std::deque<Layout::IGroupLayoutCell*> cells;
    std::deque<Layout::CTableLayoutCell*> tables;
    std::deque<GUI::OpenGL::I3DObject*> objects3D;
    std::deque<CParent> parents;
    std::deque<CFontHandle> fonts;
    std::deque<std::uint32_t> colors;
    CParent lastClosed;
    std::list<COpenStep> openSteps;
    std::vector<COpenElement> openElements;
    GUI::CResourcesManager* resources;
    ISkinUI* skinUI;
    ISkinUI* parentSkinUI;
    std::unique_ptr<ISkinUIModelBuilder> modelBuilder;
    ISkinWidgetOpenList* openList;
    bool layoutOnBuild = true;
    CHandlerState state;
    std::map<std::string, std::unique_ptr<IElementHandler> > pendingHandlers;
    // The factories of the collections closed since the last build; owned by their collections.
    std::vector<CSkinUICollectionItemFactory*> itemFactories;
    int itemNesting = 0;
};

} // namespace SkinEngine
} // namespace Zelvo
