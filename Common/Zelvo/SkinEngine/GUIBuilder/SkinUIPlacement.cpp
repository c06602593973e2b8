// How widgets join the skin: the attributes every widget accepts and the placement of light
// widgets in their light parent.

#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/LightWidget.h"
#include "Zelvo/GUI/LightWidgetLayoutCell.h"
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

const char* const kSystemCursors[] = {"normal", "hand",          "cross", "wait",    "up",    "size",    "size_h",
                                      "size_v", "size_up_left", "size_up_right", "no", "working", "Ibeam", "open_hand"};

const char kSystemPrefix[] = "system::";

} // namespace

int CSkinUIElementsHandler::FindSystemCursor(const char* name)
{
    for (int id = 0; id < static_cast<int>(std::size(kSystemCursors)); ++id)
        if (std::strcmp(name, kSystemCursors[id]) == 0)
            return id;
    return -1;
}

GUI::ICursor* CSkinUIElementsHandler::LoadCursor(const Containers::IConstNamedAttributes& attributes)
{
    const char* value = attributes.GetValue("cursor");
    if (value == nullptr || *value == 0)
        return nullptr;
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
    std::unique_ptr<GUI::ICursor> cursor(LoadCursor(attributes));
    if (cursor != nullptr)
        widget.SetCursor(cursor.get());
    if (attributes.GetValue("visible") != nullptr)
        widget.SetVisible(!Containers::IsAttributeEqual(attributes, "visible", "false"));
    if (attributes.GetValue("auto_focus") != nullptr)
        widget.SetAutoFocus(!Containers::IsAttributeEqual(attributes, "auto_focus", "false"));

    CPropertyPublisher properties(modelBuilder->GetModel(), modelBuilder->GetExposure());
    if (!properties.ExposeEnabledParam(widget, attributes, nullptr))
        return false;
    const char* opacity = attributes.GetValue("opacity");
    if (opacity != nullptr && *opacity != 0)
    {
        const float value = SkinNumbers::ReadOpacity(opacity);
        if (!std::isnan(value))
            widget.SetOpacity(value);
    }
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    return publisher.PublishMouseOver(widget, attributes) && publisher.PublishFocus(widget, attributes) &&
           publisher.PublishOpacity(widget, attributes);
}

bool CSkinUIElementsHandler::ApplyLightWidgetAttributes(GUI::ILightWidget& widget,
                                                        const Containers::IConstNamedAttributes& attributes)
{
    return ApplyWidgetBaseAttributes(widget, attributes);
}

bool CSkinUIElementsHandler::ApplyNativeWidgetAttributes(GUI::IWidget& widget,
                                                         const Containers::IConstNamedAttributes& attributes)
{
    int offscreen = 2;
    if (Containers::IsAttributeEqual(attributes, "offscreen_type", "card"))
        offscreen = 1;
    else if (Containers::IsAttributeEqual(attributes, "offscreen_type", "none"))
        offscreen = 0;
    for (const char* name : {"anti_flicker", "buffered"})
        if (attributes.GetValue(name) != nullptr && !Containers::IsAttributeEqual(attributes, name, "true"))
            offscreen = 0;
    widget.SetOffscreenType(offscreen);
    if (skinUI->GetRefreshPriority() > 1)
        widget.SetImmediateRedraw(true);
    return ApplyWidgetBaseAttributes(widget, attributes);
}

bool CSkinUIElementsHandler::AddWidget(GUI::CLightWidget* widget, const Containers::IConstNamedAttributes& attributes,
                                       bool mouseSensitiveByDefault, const Core::C2DPoint& size, bool autoWidth,
                                       bool autoHeight, bool layout)
{
    GUI::ILightWidget* lightParent = GetCurrentParent().light;
    if (lightParent == nullptr || !state.lightMode || Containers::IsAttributeEqual(attributes, "system_widget", "true"))
    {
        skinUI->AddLightWidget(widget);
        if (messageLog != nullptr)
            messageLog->AddMessage(Core::IMessageLog::eError,
                                   "Cannot place a widget that needs a native host: this skin has none.", 0);
        return false;
    }
    const bool applied = ApplyLightWidgetAttributes(*widget, attributes);
    const bool placed = CreateLightWidgetCell(*widget, attributes, size, autoWidth, autoHeight, layout) != nullptr;
    lightParent->AddChild(widget, false);
    skinUI->AddLightWidget(widget);
    PushParent(CParent{nullptr, widget});
    widget->SetMouseSensitive(mouseSensitiveByDefault
                                  ? !Containers::IsAttributeEqual(attributes, "mouse_sensitive", "false")
                                  : Containers::IsAttributeEqual(attributes, "mouse_sensitive", "true"));
    return applied && placed;
}

} // namespace SkinEngine
} // namespace Zelvo
