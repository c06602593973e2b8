#pragma once

// A tooltip showing a text value when the mouse rests over a widget: a native widget, a light
// widget inside its native host, or a window's content widget. The text is read when the system
// asks for it, and a change of the value while the tooltip shows is written into it, so the
// tooltip always shows the value's current text; only where the covered widget's hit test passes
// (transparent parts and points outside a light widget show none). The tooltip comes up beside
// the covered widget, clear of the widgets of its tree that the owner asks to keep visible (value
// readouts; FloatingPlacement.h). The tooltip area follows the covered widget's size; covering
// another widget moves the tooltip there. A text that is not UTF-8 shows no tooltip.
//
// CTooltipBase does not own its value, which must outlive it; CTooltip holds its own. The font,
// colours and timings are accepted for other platforms and have no effect on this one. Main
// thread only. The header is plain C++.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/Core/ValueInterfaces.h"
#include "Zelvo/DataModel/CaptureText.h"
#include "Zelvo/GUI/GUIInterfaces.h"
#include "Zelvo/Graphics/DrawTypes.h"

#include <string>
#include <vector>

namespace Zelvo {
namespace Graphics {
class IFont;
}

namespace GUI {
class ILightWidget;

namespace Widgets {

class CTooltipBase : public virtual IChildCreate
{
public:
    explicit CTooltipBase(Core::TIConstValue<const char*>* text);
    CTooltipBase(const CTooltipBase&) = delete;
    CTooltipBase& operator=(const CTooltipBase&) = delete;
    ~CTooltipBase() override;

    // A light widget: false when it has no host (it gets no area, but its size is followed).
    bool Create(IWidgetBase& parent) override;
    bool CreateInNativeView(IWidget& widget) override;
    // The window's content widget; false without one.
    bool CreateInWindow(IWindow& window) override;

    // Keeps a clone of the font; a default font until one is given.
    void SetFont(const Graphics::IFont& font);
    const Graphics::IFont& GetFont() const { return *m_font; }
    void SetBackgroundColor(const Graphics::CColor&) {}
    void SetTextColor(const Graphics::CColor&) {}
    Graphics::CColor GetBackgroundColor() const { return Graphics::CColor(); }
    Graphics::CColor GetTextColor() const { return Graphics::CColor(); }
    void SetDelay(int) {}
    void SetShowTime(int) {}
    void SetShowOnClick(bool) {}
    // The light widgets of the covered widget's tree that the tooltip must not cover (null: none).
    void SetKeptVisible(bool (*select)(ILightWidget&)) { m_keepVisible = select; }
    // Their screen rectangles now.
    std::vector<Core::C2DRectangle> GetKeptAreas();

    // The text to show at a point of the view holding the area (Cocoa coordinates), autoreleased;
    // null where the covered widget is not hit.
    void* GetTextAt(void* view, double x, double y);
    // The view holding the tooltip area, and the area's tag (-1 for none).
    void* GetAreaView();
    long GetTag() const { return m_tag; }
    // The area in the holding view's toolkit coordinates.
    Core::C2DRectangle GetArea();

private:
    // Writes the new text into the tooltip when it shows this one's text.
    void OnTextChanged();
    // The platform's tooltip panel when it shows this tooltip's text, else null.
    void* FindShownPanel() const;
    void OnSizeChanged();
    void Detach();
    void RemoveArea();
    void AddArea();

    Core::TIConstValue<const char*>* m_text; // not owned
    Graphics::IFont* m_font;                 // owned
    IWidget* m_widget = nullptr;
    ILightWidget* m_lightWidget = nullptr;
    Core::TCommand<CTooltipBase> m_textListener;
    Core::TCommand<CTooltipBase> m_sizeListener;
    long m_tag = -1;
    // The view that holds the area of m_tag, retained while it does: a light widget can leave its
    // host before the tooltip goes, and the area must still leave the view it was added to.
    void* m_areaView = nullptr;
    void* m_owner; // owned
    bool (*m_keepVisible)(ILightWidget&) = nullptr;
    // The text last answered to the system (UTF-8): the one a shown tooltip of this one draws.
    std::string m_answered;
};

class CTooltip : public Core::THolder<DataModel::CCaptureText, 0>, public CTooltipBase
{
public:
    CTooltip() : CTooltipBase(&held) {}
    void SetText(const char* text) { held.SetValue(text); }
};

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
