#pragma once

// A tooltip showing a text value when the mouse rests over a widget: a native widget, a light
// widget inside its native host, or a window's content widget. The text is read when the system
// asks for it, and a change of the value while the tooltip shows is written into it, so the
// tooltip always shows the value's current text; only where the covered widget's hit test passes
// (transparent parts and points outside a light widget show none). The tooltip comes up beside
// the covered widget, on the screen and clear of the widgets of its tree that the owner asks to
// keep visible (value readouts, labels; FloatingPlacement.h), and stays there while it shows. The
// tooltip area follows the covered widget's size; covering another widget moves the tooltip
// there. A text that is not UTF-8 shows no tooltip.
//
// GNUstep asks for the text once, when the pointer enters the area, and shows it after the pointer
// rested: a light widget's text is answered anywhere on its area, and the tooltip is put away when
// it comes up where the widget is not hit. A press on the covered widget puts the tooltip away
// until the pointer has left the area. While the pointer is inside a tooltip area GNUstep hands
// its moves to its tooltip machinery instead of the view under the pointer: the tooltip passes
// them on, so that the views still follow the pointer (the light widget under it, the keyboard
// focus that goes with it).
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
    // null where the covered widget is not there.
    void* GetTextAt(void* view, double x, double y);
    // The view holding the tooltip area, and the area's tag (-1 for none).
    void* GetAreaView();
    long GetTag() const { return m_tag; }
    // The area in the holding view's toolkit coordinates.
    Core::C2DRectangle GetArea();

private:
    // The platform's side (Tooltip.mm): the owner object's methods and the platform's panel.
    friend struct COSXTooltipPlatform;

    // Writes the new text into the tooltip when it shows this one's text; the panel takes the
    // text's size and is drawn in a later turn (ShowChangedText).
    void OnTextChanged();
    void ShowChangedText();
    // The platform's tooltip panel when it shows this tooltip's text, else null.
    void* FindShownPanel() const;
    // Whether the covered widget is at the point (toolkit coordinates of the area's view), hit
    // there when hit is asked for.
    bool CoversPoint(const Core::C2DPoint& point, bool hit);
    bool IsPointerOnCoveredWidget();
    // The pointer entered or left the area (at a point of its window, Cocoa coordinates); while it
    // is inside it is looked at.
    void OnPointerEntered(double x, double y);
    void OnPointerExited(double x, double y);
    void FollowPointer();
    void StopFollowingPointer();
    // A press on the covered widget puts the tooltip away until the pointer has left the area.
    void OnCoveredWidgetEvent(const IEvent& event);
    // Watches the platform's windows for the panel that shows the text answered last.
    void WatchPanel();
    void StopWatchingPanel();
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
    Core::TArgCommand<CTooltipBase, const IEvent&> m_pressListener;
    long m_tag = -1;
    // The tracking rectangle over the same area that tells when the pointer enters and leaves it
    // (0 for none), and the timer that looks at the pointer while it is inside.
    long m_trackingTag = 0;
    void* m_followTimer = nullptr;
    // The view that holds the area of m_tag, retained while it does: a light widget can leave its
    // host before the tooltip goes, and the area must still leave the view it was added to.
    void* m_areaView = nullptr;
    void* m_owner; // owned
    bool (*m_keepVisible)(ILightWidget&) = nullptr;
    // The text last answered to the system (UTF-8): the one a shown tooltip of this one draws.
    std::string m_answered;
    bool m_watching = false;
    bool m_pressed = false;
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
