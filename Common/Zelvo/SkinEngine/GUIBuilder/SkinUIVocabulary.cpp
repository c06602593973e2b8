/*
 * Ties each GUI element name to its handlers through one table that serves both passes over a
 * skin. In the first pass the note methods hand the ids found in an element's attributes to the
 * model builder as references. In the widget pass a start object opens the element's stack record
 * and runs its open handler, and an end object closes what was opened. An open handler comes from
 * the table, from the map of optional elements shared by the whole program, or from the pending
 * handlers of one CSkinUIElementsHandler, which override the other two. Both of these collections
 * are consulted when an element is met, so they must be filled before that point.
 */
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"

#include <iterator>
#include <map>
#include <string>

namespace Zelvo {
namespace SkinEngine {

typedef CSkinUIElementsHandler H;

namespace {

// The GUI vocabulary in registration order: the id attributes noted in pass 1, the open handler
// (null until its element is written) and how the element closes.
const H::CElement kVocabulary[] = {
    {"LOAD_FONT", nullptr, &H::OnLoadFont, H::eNoClose},
    {"COLUMN", nullptr, &H::OnColumn, H::eLayoutEnd},
    {"ROW", nullptr, &H::OnRow, H::eLayoutEnd},
    {"CELL", nullptr, &H::OnCell, H::eLayoutEnd},
    {"LAYER_STACK", nullptr, &H::OnLayerStack, H::eLayoutEnd},
    {"TABLE", nullptr, &H::OnTable, H::eTableEnd},
    {"TABLE_ROW", nullptr, &H::OnTableRow, H::eTableRowEnd},
    {"IMAGE_GROUP_BOX", nullptr, &H::OnImageGroupBox, H::eWidgetEnd},
    {"TEXT", &H::NoteStringId, &H::OnText, H::eWidgetEnd},
    {"TEXT_FIELD", &H::NoteStringId, &H::OnTextField, H::eWidgetEnd},
    {"TEXT_EDIT_BOX", &H::NoteStringId, nullptr, H::eWidgetEnd},
    {"IMAGE", nullptr, &H::OnImage, H::eWidgetEnd},
    {"IMAGE_PARAM_BUTTON", &H::NoteParamId, &H::OnImageParamButton, H::eWidgetEnd},
    {"IMAGE_PARAM_TOGGLE_SWITCH", &H::NoteParamId, &H::OnImageParamToggleSwitch, H::eWidgetEnd},
    {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::NoteParamId, &H::OnInvisibleParamToggleSwitch, H::eWidgetEnd},
    {"IMAGE_PARAM_SLIDER", &H::NoteParamId, &H::OnImageParamSlider, H::eWidgetEnd},
    {"IMAGE_PARAM_METER", &H::NoteParamId, &H::OnImageParamMeter, H::eWidgetEnd},
    {"IMAGE_PARAM_LINEAR_METER", &H::NoteParamId, &H::OnImageParamLinearMeter, H::eWidgetEnd},
    {"IMAGE_PARAM_KNOB", &H::NoteParamId, &H::OnImageParamKnob, H::eWidgetEnd},
    {"IMAGE_PARAM_MENU_BUTTON", &H::NoteParamId, &H::OnImageParamMenuButton, H::eWidgetEnd},
    {"INVISIBLE_PARAM_MENU_BUTTON", &H::NoteParamId, &H::OnInvisibleParamMenuButton, H::eWidgetEnd},
    {"XYZ_PARAM_SCRATCH_PAD", &H::NoteXYZParamIds, &H::OnXyzParamScratchPad, H::eWidgetEnd},
    {"XYZ_IMAGE_PARAM_JOYSTICK", &H::NoteXYZParamIds, &H::OnXyzImageParamJoystick, H::eWidgetEnd},
    {"XY_PARAM_PAD", &H::NoteXYZParamIds, &H::OnXyParamPad, H::eWidgetEnd},
    {"XY_ZOOM_SELECT_PAD", &H::NoteZoomPadIds, &H::OnXyZoomSelectPad, H::eWidgetEnd},
    {"PARAM_TEXT", &H::NoteParamId, &H::OnParamText, H::eWidgetEnd},
    {"PARAM_TEXT_EDIT_BOX", &H::NoteParamId, nullptr, H::eWidgetEnd},
    {"INVISIBLE_PARAM_BUTTON", &H::NoteParamId, &H::OnInvisibleParamButton, H::eWidgetEnd},
    {"PARAM_TEXT_CONTROL", &H::NoteParamId, &H::OnParamTextControl, H::eWidgetEnd},
    {"PARAM_TOOLTIP", &H::NoteParamId, nullptr, H::eTooltipEnd},
    {"TOOLTIP", &H::NoteStringId, nullptr, H::eTooltipEnd},
    {"RULER", &H::NoteParamInfoId, &H::OnRuler, H::eWidgetEnd},
    {"COLOR_SCALE", &H::NoteParamInfoId, &H::OnColorScale, H::eWidgetEnd},
    {"GRID", &H::NoteXYZParamInfoIds, &H::OnGrid, H::eWidgetEnd},
    {"CURVE_GRAPH", &H::NoteCurveId, &H::OnCurveGraph, H::eWidgetEnd},
    {"XY_CURVES_GRAPH", &H::NoteCurveId, &H::OnXyCurvesGraph, H::eWidgetEnd},
    {"CURVE_GRID", &H::NoteCurveId, &H::OnCurveGrid, H::eWidgetEnd},
    {"CURVE_XSCALE", &H::NoteCurveId, &H::OnCurveXscale, H::eWidgetEnd},
    {"CURVE_YSCALE", &H::NoteCurveId, &H::OnCurveYscale, H::eWidgetEnd},
    {"SURFACE_COLORMAP_2DPLOT", &H::NoteSurfaceId, &H::OnSurfaceColormap2DPlot, H::eWidgetEnd},
    {"IMAGE_ACTION_BUTTON", &H::NoteActionId, &H::OnImageActionButton, H::eWidgetEnd},
    {"INVISIBLE_ACTION_BUTTON", &H::NoteActionId, &H::OnInvisibleActionButton, H::eWidgetEnd},
    {"VIEW_3D", &H::NoteViewpointIds, nullptr, H::eView3DEnd},
    {"XY_CURVES_3D", &H::NoteXYCurveIds, nullptr, H::e3DObjectEnd},
    {"COLOR_SURFACE_3D", &H::NoteSurfaceId, nullptr, H::e3DObjectEnd},
    {"GRID_3D", &H::NoteXYZParamInfoIds, nullptr, H::e3DObjectEnd},
    {"COLLECTION", nullptr, &H::OnCollection, H::eCollectionEnd},
    {"FOREACH", nullptr, &H::OnForeach, H::eCollectionEnd},
};

// The open handlers registered at load by optional libraries, by element name.
std::map<std::string, H::OpenMember>& OptionalElements()
{
    // Created on first use, so a library can register its elements during static initialisation,
    // whatever order the source files are initialised in.
    static std::map<std::string, H::OpenMember> elements;
    return elements;
}

// Null means that nothing is registered under this name. Using find rather than the index operator
// keeps a mere lookup from adding an empty entry.
H::OpenMember FindOptionalElement(const char* name)
{
    const auto found = OptionalElements().find(name);
    return found != OptionalElements().end() ? found->second : nullptr;
}

// The prefix and suffix lists end in null because the loops over them look for that end and carry
// no count.
const char* const kXYZ[] = {"x_", "y_", "z_", nullptr};
const char* const kXY[] = {"x_", "y_", nullptr};
const char* const kViewpoint[] = {".transform.tx", ".transform.ty", ".transform.tz",
                                  ".transform.rx", ".transform.ry", ".transform.rz", nullptr};

} // namespace

// Opens the element's stack record (elements with a close handler) and runs its open handler.
class CSkinUIElementsHandler::CElementStart : public CSkinParser::IStartHandler
{
public:
    // Keeps plain pointers: the table row lives as long as the program, but the handler object
    // must outlive this command.
    CElementStart(CSkinUIElementsHandler& handler, const CElement& element) : handler(&handler), element(&element) {}

    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        // The record is opened before any handler runs, and also for elements that turn out to
        // have none, because the end handler is registered under this same condition and will
        // close it.
        if (element->close != eNoClose)
            handler->OpenElement(element->name);
        // The table's own handler comes before an optional one. "TOOLTIP" has null in the table,
        // so for it the optional map is asked.
        const OpenMember open = element->open != nullptr ? element->open : FindOptionalElement(element->name);
        // A pending handler takes over even when an open handler was found. With neither of them,
        // OnPendingElement returns true and the element passes without effect.
        if (open == nullptr || handler->HasReplacedHandler(element->name))
            return handler->OnPendingElement(element->name, attributes);
        // The open handler's result becomes the result of the start command.
        return (handler->*open)(attributes);
    }

private:
    CSkinUIElementsHandler* handler;
    const CElement* element;
};

// Counterpart of CElementStart for rows with a close kind other than eNoClose. The row's close
// kind separates only the collections here; CloseElement receives just the name for the rest.
class CSkinUIElementsHandler::CElementEnd : public CSkinParser::IEndHandler
{
public:
    CElementEnd(CSkinUIElementsHandler& handler, const CElement& element) : handler(&handler), element(&element) {}

    bool Execute() override
    {
        return element->close == eCollectionEnd ? handler->OnCollectionEnd(element->name)
                                                : handler->CloseElement(element->name);
    }

private:
    CSkinUIElementsHandler* handler;
    const CElement* element;
};

// Returns the static table itself, which the caller must not free, and writes its number of rows
// to count.
const CSkinUIElementsHandler::CElement* CSkinUIElementsHandler::GetVocabulary(int& count)
{
    count = static_cast<int>(std::size(kVocabulary));
    return kVocabulary;
}

// A second registration under the same name replaces the first. The entry takes effect only for a
// name that has a row in kVocabulary with a null open handler, since start commands are created
// from those rows alone.
void CSkinUIElementsHandler::RegisterOptionalElement(const char* name, OpenMember open)
{
    OptionalElements()[name] = open;
}

// Sets up the first pass, which collects references and builds no widgets. Rows without a note
// method, such as "ROW" or "IMAGE", get no handler from this loop.
void CSkinUIElementsHandler::RegisterModelPassHandlers()
{
    modelBuilder->RegisterPreParseHandlers();
    for (const CElement& element : kVocabulary)
        if (element.note != nullptr)
            parser->RegisterStartHandler(
                element.name,
                new Core::TArgReturnCommand<H, bool, const Containers::IConstNamedAttributes&>(this, element.note));
}

// Sets up the widget pass. Each row gets a start command, even one whose open handler is null,
// because an optional or pending handler may still supply the work.
void CSkinUIElementsHandler::RegisterWidgetHandlers()
{
    modelBuilder->RegisterParseHandlers();
    for (const CElement& element : kVocabulary)
    {
        parser->RegisterStartHandler(element.name, new CElementStart(*this, element));
        // Must stay the same condition as in CElementStart::Execute; otherwise records would be
        // opened and never closed, or closed without having been opened.
        if (element.close != eNoClose)
            parser->RegisterEndHandler(element.name, new CElementEnd(*this, element));
    }
}

// Takes ownership of handler and destroys an earlier one set under the same name. The handler must
// not be null, because the presence of an entry alone makes it the one that is called.
void CSkinUIElementsHandler::SetPendingElementHandler(const char* name, IElementHandler* handler)
{
    pendingHandlers[name].reset(handler);
}

bool CSkinUIElementsHandler::HasReplacedHandler(const char* name) const
{
    return pendingHandlers.find(name) != pendingHandlers.end();
}

// Without an entry the answer is true, so an element nobody handles does not count as a failure.
// Otherwise the handler's own result is passed on.
bool CSkinUIElementsHandler::OnPendingElement(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    const auto found = pendingHandlers.find(name);
    return found == pendingHandlers.end() || found->second->Execute(attributes);
}

// Notes one attribute per prefix, up to the closing null. With kXY and "curve_id" these are
// "x_curve_id" and "y_curve_id".
void CSkinUIElementsHandler::NotePrefixed(const Containers::IConstNamedAttributes& attributes,
                                          const char* const* prefixes, const char* name)
{
    for (; *prefixes != nullptr; ++prefixes)
        modelBuilder->AddReferenceFromAttribute(attributes, (std::string(*prefixes) + name).c_str());
}

// Like the other note methods, it returns true whatever the attributes hold, so collecting
// references does not report an element as failed.
bool CSkinUIElementsHandler::NoteStringId(const Containers::IConstNamedAttributes& attributes)
{
    modelBuilder->AddReferenceFromAttribute(attributes, "string_id");
    return true;
}

// A control's parameter, and the one that counts the members of its order group in use (a
// parameter of the skin's own, made only when something refers to it).
bool CSkinUIElementsHandler::NoteParamId(const Containers::IConstNamedAttributes& attributes)
{
    modelBuilder->AddReferenceFromAttribute(attributes, "param_id");
    modelBuilder->AddReferenceFromAttribute(attributes, "order_in_use_param_id");
    return true;
}

// Covers six attributes, from "x_param_id" to "z_order_in_use_param_id". Two-axis elements such as
// "XY_PARAM_PAD" use it too.
bool CSkinUIElementsHandler::NoteXYZParamIds(const Containers::IConstNamedAttributes& attributes)
{
    NotePrefixed(attributes, kXYZ, "param_id");
    NotePrefixed(attributes, kXYZ, "order_in_use_param_id");
    return true;
}

// Six prefixes with two names each make twelve attributes, for example "x_zoom_param_id" and
// "y_offset_order_in_use_param_id".
bool CSkinUIElementsHandler::NoteZoomPadIds(const Containers::IConstNamedAttributes& attributes)
{
    static const char* const prefixes[] = {"x_", "y_", "x_zoom_", "y_zoom_", "x_offset_", "y_offset_", nullptr};
    NotePrefixed(attributes, prefixes, "param_id");
    NotePrefixed(attributes, prefixes, "order_in_use_param_id");
    return true;
}

bool CSkinUIElementsHandler::NoteParamInfoId(const Containers::IConstNamedAttributes& attributes)
{
    modelBuilder->AddReferenceFromAttribute(attributes, "param_info_id");
    return true;
}

// Notes the parameter descriptions per axis, as "x_param_info_id" and so on, where NoteXYZParamIds
// notes the parameters themselves.
bool CSkinUIElementsHandler::NoteXYZParamInfoIds(const Containers::IConstNamedAttributes& attributes)
{
    NotePrefixed(attributes, kXYZ, "param_info_id");
    return true;
}

bool CSkinUIElementsHandler::NoteCurveId(const Containers::IConstNamedAttributes& attributes)
{
    modelBuilder->AddReferenceFromAttribute(attributes, "curve_id");
    return true;
}

bool CSkinUIElementsHandler::NoteXYCurveIds(const Containers::IConstNamedAttributes& attributes)
{
    NotePrefixed(attributes, kXY, "curve_id");
    return true;
}

bool CSkinUIElementsHandler::NoteSurfaceId(const Containers::IConstNamedAttributes& attributes)
{
    modelBuilder->AddReferenceFromAttribute(attributes, "surface_id");
    return true;
}

// An action may be named by either attribute, so both are noted.
bool CSkinUIElementsHandler::NoteActionId(const Containers::IConstNamedAttributes& attributes)
{
    modelBuilder->AddReferenceFromAttribute(attributes, "action_id");
    modelBuilder->AddReferenceFromAttribute(attributes, "action");
    return true;
}

// Here the references are not attribute values but names built from the element's id. A view with
// id "cam" yields six, from "cam.transform.tx" to "cam.transform.rz".
bool CSkinUIElementsHandler::NoteViewpointIds(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    // Names are built only for a view that has an id and asks for a persistent viewpoint; any
    // other view notes nothing and still succeeds.
    if (id == nullptr || *id == 0 || !Containers::IsAttributeEqual(attributes, "persistent_viewpoint", "true"))
        return true;
    for (const char* const* suffix = kViewpoint; *suffix != nullptr; ++suffix)
        modelBuilder->AddReference((std::string(id) + *suffix).c_str());
    return true;
}

} // namespace SkinEngine
} // namespace Zelvo
