// How widgets join the skin: the attributes every widget accepts, the placement of light widgets
// in their light parent or in a native host, and the deferred creation of native widgets.

#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/LightWidgetHost.h"
#include "Zelvo/GUI/LightWidgetLayoutCell.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

// The position in this list is the id handed to CCursor::CreateStandard: "hand" is 1, "Ibeam" 12
// and "open_hand" 13. Reordering or inserting names would therefore change the cursors that skins
// get.
const char* const kSystemCursors[] = {"normal", "hand",          "cross", "wait",    "up",    "size",    "size_h",
                                      "size_v", "size_up_left", "size_up_right", "no", "working", "Ibeam", "open_hand"};

const char kSystemPrefix[] = "system::";

// Creates a native object inside its parent once the skin's widgets are built; a widget is then
// stacked above the native sibling closed before it.
template <class Parent>
class TOpenCommand : public Core::ICommand
{
public:
    // Keeps references to the child and the parent, so both must still exist when the command
    // runs. stackAbove may be null, which means no stacking.
    TOpenCommand(GUI::IChildCreate& child, Parent& parent, GUI::IWidget* stackAbove)
        : child(child), parent(parent), stackAbove(stackAbove)
    {
    }

    void Execute() override
    {
        // Creation comes first: the parents compared below are those the widgets have once the
        // child exists.
        Open(parent);
        // The child may be something other than a widget, since OpenWindowInParent queues windows
        // through the same command. The cast then gives null and stacking is skipped.
        auto* widget = dynamic_cast<GUI::IWidget*>(&child);
        // Stacking makes sense only between two different widgets under one native parent. The
        // sibling noted at queuing time may have another parent, hence the comparison.
        if (widget != nullptr && stackAbove != nullptr && stackAbove != widget &&
            stackAbove->GetParent() == widget->GetParent())
            widget->PlaceRelativeTo(*stackAbove);
    }

private:
    // Overloads chosen by the type of Parent: a light parent leads to Create, a native one to
    // CreateInNativeView.
    void Open(GUI::ILightWidget& lightParent) { child.Create(lightParent); }
    void Open(GUI::IWidget& nativeParent) { child.CreateInNativeView(nativeParent); }

    GUI::IChildCreate& child;
    Parent& parent;
    GUI::IWidget* const stackAbove;
};

// A value other than the one word that reverses the default is ignored: with byDefault true only
// "false" switches the mouse off, and with byDefault false only "true" switches it on.
bool IsMouseSensitive(const Containers::IConstNamedAttributes& attributes, bool byDefault)
{
    return byDefault ? !Containers::IsAttributeEqual(attributes, "mouse_sensitive", "false")
                     : Containers::IsAttributeEqual(attributes, "mouse_sensitive", "true");
}

} // namespace

// Returns the name's index in kSystemCursors, or -1. The comparison is exact and case counts:
// "hand" gives 1, "Hand" gives -1.
int CSkinUIElementsHandler::FindSystemCursor(const char* name)
{
    for (int id = 0; id < static_cast<int>(std::size(kSystemCursors)); ++id)
        if (std::strcmp(name, kSystemCursors[id]) == 0)
            return id;
    return -1;
}

// The caller owns the cursor returned. Null means that the widget's cursor stays as it is, because
// the attribute is absent or empty, or because no cursor could be made.
GUI::ICursor* CSkinUIElementsHandler::LoadCursor(const Containers::IConstNamedAttributes& attributes)
{
    const char* value = attributes.GetValue("cursor");
    if (value == nullptr || *value == 0)
        return nullptr;
    // The name is whatever follows the prefix: "system::cross" leaves "cross", which is id 2. Once
    // the prefix is found the value is not tried as a file, even if the name is unknown.
    const char* system = std::strstr(value, kSystemPrefix);
    if (system != nullptr)
    {
        const char* name = system + std::strlen(kSystemPrefix);
        const int id = FindSystemCursor(name);
        if (id >= 0)
            return GUI::CCursor::CreateStandard(id);
        if (messageLog != nullptr)
            messageLog->AddMessage(Core::IMessageLog::eWarning,
                                   (std::string("'") + name + "': unknown system cursor. Using default cursor instead.")
                                       .c_str(),
                                   0);
        return nullptr;
    }
    const char* const name = "cursor";
    const CNameParts parts(1, &name);
    // The parser returns an array allocated for the caller, freed here by the unique_ptr. It can
    // be null, in which case no file is tried and the warning quotes the raw attribute value
    // instead of the path.
    std::unique_ptr<char[]> path(parser->GetFilePathAttribute(attributes, parts));
    GUI::ICursor* cursor = path != nullptr ? GUI::CCursor::CreateFromFile(path.get()) : nullptr;
    if (cursor == nullptr && messageLog != nullptr)
        messageLog->AddMessage(Core::IMessageLog::eWarning,
                               (std::string("'") + (path != nullptr ? path.get() : value) +
                                "': could not load cursor. Using default cursor instead.")
                                   .c_str(),
                               0);
    return cursor;
}

bool CSkinUIElementsHandler::ApplyWidgetBaseAttributes(GUI::IWidgetBase& widget,
                                                       const Containers::IConstNamedAttributes& attributes)
{
    // The cursor belongs to this method and is destroyed when it returns; the widget is only lent
    // the pointer.
    std::unique_ptr<GUI::ICursor> cursor(LoadCursor(attributes));
    if (cursor != nullptr)
        widget.SetCursor(cursor.get());
    // An absent attribute leaves the widget's present visibility alone. Once present, any value
    // but "false" shows the widget; "auto_focus" works the same way.
    if (attributes.GetValue("visible") != nullptr)
        widget.SetVisible(!Containers::IsAttributeEqual(attributes, "visible", "false"));
    if (attributes.GetValue("auto_focus") != nullptr)
        widget.SetAutoFocus(!Containers::IsAttributeEqual(attributes, "auto_focus", "false"));

    CPropertyPublisher properties(modelBuilder->GetModel(), modelBuilder->GetExposure());
    // A failure here ends the method, so neither the opacity is set nor the remaining properties
    // published.
    if (!properties.ExposeEnabledParam(widget, attributes, nullptr))
        return false;
    const char* opacity = attributes.GetValue("opacity");
    if (opacity != nullptr && *opacity != 0)
    {
        // The result lies within 0 to 1, so "150%" gives 1. A NaN leaves the widget's opacity
        // untouched.
        const float value = SkinNumbers::ReadOpacity(opacity);
        if (!std::isnan(value))
            widget.SetOpacity(value);
    }
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    // Evaluated left to right and stopped at the first failure: if the mouse-over property fails,
    // focus and opacity are not published.
    return publisher.PublishMouseOver(widget, attributes) && publisher.PublishFocus(widget, attributes) &&
           publisher.PublishOpacity(widget, attributes);
}

bool CSkinUIElementsHandler::ApplyLightWidgetAttributes(GUI::ILightWidget& widget,
                                                        const Containers::IConstNamedAttributes& attributes)
{
    // Buffered drawing (through the widget's own bitmap): "buffered", or "anti_flicker" when that
    // is absent; only "true" turns it on, and nothing here turns it off.
    const char* buffered = attributes.GetValue("buffered");
    // "anti_flicker" counts only when "buffered" is missing: with buffered="false" and
    // anti_flicker="true" the widget is not switched to cached drawing.
    if (buffered == nullptr)
        buffered = attributes.GetValue("anti_flicker");
    if (buffered != nullptr && std::strcmp(buffered, "true") == 0)
        widget.SetCached(true);
    return ApplyWidgetBaseAttributes(widget, attributes);
}

bool CSkinUIElementsHandler::ApplyNativeWidgetAttributes(GUI::IWidget& widget,
                                                         const Containers::IConstNamedAttributes& attributes)
{
    // 2 applies unless the skin says otherwise; "card" selects 1 and "none" selects 0.
    int offscreen = 2;
    if (Containers::IsAttributeEqual(attributes, "offscreen_type", "card"))
        offscreen = 1;
    else if (Containers::IsAttributeEqual(attributes, "offscreen_type", "none"))
        offscreen = 0;
    // Either attribute with a value other than "true" forces 0, even over offscreen_type="card". A
    // "true" changes nothing, so it does not bring back buffering after "none".
    for (const char* name : {"anti_flicker", "buffered"})
        if (attributes.GetValue(name) != nullptr && !Containers::IsAttributeEqual(attributes, name, "true"))
            offscreen = 0;
    widget.SetOffscreenType(offscreen);
    if (skinUI->GetRefreshPriority() > 1)
        widget.SetImmediateRedraw(true);
    return ApplyWidgetBaseAttributes(widget, attributes);
}

// Places a light widget in one of two ways and makes it the current parent for the elements inside
// it. It is either a child of the light parent or the root of a new native host. The result is
// false if attributes or placement failed, but the widget is registered with the skin UI on either
// path.
bool CSkinUIElementsHandler::AddWidget(GUI::CLightWidget* widget, const Containers::IConstNamedAttributes& attributes,
                                       bool mouseSensitiveByDefault, const Core::C2DPoint& size, bool autoWidth,
                                       bool autoHeight, bool layout)
{
    GUI::ILightWidget* lightParent = GetCurrentParent().light;
    bool result;
    // A native host is needed when there is no light parent to draw in, when light mode is off, or
    // when the element asks for it with system_widget="true".
    if (lightParent == nullptr || !state.lightMode || Containers::IsAttributeEqual(attributes, "system_widget", "true"))
    {
        GUI::ICreatableWidget* host = GUI::CreateLightWidgetHost(widget, true);
        if (host == nullptr)
        {
            // Even without a host the widget is handed to the skin UI, so that the pointer is not
            // lost when the method gives up.
            skinUI->AddLightWidget(widget);
            if (messageLog != nullptr)
                messageLog->AddMessage(Core::IMessageLog::eError,
                                       "Cannot place a widget that needs a native host: no platform layer.", 0);
            return false;
        }
        skinUI->AddWidget(host);
        // Cursor, visibility, opacity and the other base attributes go to the host here, not to
        // the light widget inside it. Mouse sensitivity is set on the light widget itself, at the
        // end.
        const bool applied = ApplyNativeWidgetAttributes(*host, attributes);
        result = AddWrappedWidget(*host, *widget, attributes, size, autoWidth, autoHeight, layout) && applied;
    }
    else
    {
        const bool applied = ApplyLightWidgetAttributes(*widget, attributes);
        // The cell is made even when the attributes failed; the two outcomes are joined only after
        // the widget has been added and pushed.
        const bool placed = CreateLightWidgetCell(*widget, attributes, size, autoWidth, autoHeight, layout) != nullptr;
        lightParent->AddChild(widget, false);
        skinUI->AddLightWidget(widget);
        // The native half is null: elements nested in this one find the light widget as their
        // parent and can join it without a host.
        PushParent(CParent{nullptr, widget});
        result = applied && placed;
    }
    // Set last and on both paths, with the element's own default deciding when "mouse_sensitive"
    // is absent.
    widget->SetMouseSensitive(IsMouseSensitive(attributes, mouseSensitiveByDefault));
    return result;
}

bool CSkinUIElementsHandler::AddWrappedWidget(GUI::ICreatableWidget& host, GUI::ILightWidget& root,
                                              const Containers::IConstNamedAttributes& attributes,
                                              const Core::C2DPoint& size, bool autoWidth, bool autoHeight, bool layout)
{
    // Null when the enclosing parent is purely native; the cell then gets null as its origin
    // widget.
    GUI::ILightWidget* const lightParent = GetCurrentParent().light;
    GUI::CWidgetLayoutCell* cell = CreateWidgetCell(host, attributes, size, autoWidth, autoHeight, layout);
    if (cell != nullptr)
        cell->SetOriginWidget(lightParent);
    // Must come before PushParent, because OpenWidgetInParent asks for the current parent. After
    // the push that would be the host itself, which would then be queued to open inside itself.
    OpenWidgetInParent(host);
    // Pushes both halves, so nested light widgets join root while the host remains known as the
    // native parent.
    PushParent(CParent{&host, &root});
    return cell != nullptr;
}

bool CSkinUIElementsHandler::AddNativeWidget(GUI::ICreatableWidget* widget,
                                             const Containers::IConstNamedAttributes& attributes,
                                             const Core::C2DPoint& size, bool autoWidth, bool autoHeight, bool layout)
{
    GUI::ILightWidget* const lightParent = GetCurrentParent().light;
    GUI::CWidgetLayoutCell* cell = CreateWidgetCell(*widget, attributes, size, autoWidth, autoHeight, layout);
    if (cell != nullptr)
        cell->SetOriginWidget(lightParent);
    // As with a wrapped widget, queued before the push so that it opens in the enclosing parent.
    OpenWidgetInParent(*widget);
    skinUI->AddWidget(widget);
    // There is no light half, so a light widget nested directly in this one finds no light parent
    // and gets a host of its own from AddWidget.
    PushParent(CParent{widget, nullptr});
    return cell != nullptr;
}

// Queues the window's creation in the light parent if there is one, else in the native one; with
// neither, nothing is queued. The null sibling means that windows are not stacked.
void CSkinUIElementsHandler::OpenWindowInParent(GUI::IChildCreate& window)
{
    const CParent parent = GetCurrentParent();
    if (parent.light != nullptr)
        openList->AddOpenWidget(&window, new TOpenCommand<GUI::ILightWidget>(window, *parent.light, nullptr));
    else if (parent.native != nullptr)
        openList->AddOpenWidget(&window, new TOpenCommand<GUI::IWidget>(window, *parent.native, nullptr));
}

void CSkinUIElementsHandler::OpenWidgetInParent(GUI::ICreatableWidget& widget)
{
    // The key is the pointer the skin UI registers, so that a collection item can drop the step.
    GUI::IChildCreate& child = widget;
    // The parent and the last closed native sibling are taken now, while the element is being
    // read. By the time the command runs, both would have moved on to other elements.
    const CParent parent = GetCurrentParent();
    if (parent.light != nullptr)
        openList->AddOpenWidget(&child, new TOpenCommand<GUI::ILightWidget>(child, *parent.light, lastClosed.native));
    else if (parent.native != nullptr)
        openList->AddOpenWidget(&child, new TOpenCommand<GUI::IWidget>(child, *parent.native, lastClosed.native));
}

} // namespace SkinEngine
} // namespace Zelvo
