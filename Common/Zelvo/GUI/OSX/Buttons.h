#pragma once

// Native controls over Cocoa buttons: a push button that fires a click event and can be its
// window's default button, a check box (or on/off push button) that reports clicks to an events
// handler and then to its click event, and a drop-down list over a pop-up button that reports a
// chosen item to its events handler as one begin, choose, end sequence.
//
// A drop-down list's menu, open after a press on it, is one of the loops the module runs while it
// waits for the user (see NestedLoops.h): ending the loops closes it as a press beside it does, with
// nothing chosen and the item shown before still shown; while loops are refused a press does not
// open it.
//
// Captions, items and states talk to the native control only: create the control first, then
// fill it. Without a native control the setters do nothing, IsChecked answers false and the item
// counts 0. Main thread only. The header is plain C++.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/GUI/IButton.h"
#include "Zelvo/GUI/OSX/Widget.h"

namespace Zelvo {
namespace Graphics {
class IFont;
}
} // namespace Zelvo

// What a drop-down list tells its owner when the user chooses an item.
class IDropDownListEventsHandler
{
public:
    virtual void OnBeginSelection() = 0;
    virtual void OnSelection(int index) = 0;
    virtual void OnEndSelection() = 0;
    virtual ~IDropDownListEventsHandler() {}
};

namespace Zelvo {
namespace GUI {

// What a check box tells its owner on a click, before its click event; the new state is read
// with IsChecked.
class IButtonEventsHandler
{
public:
    virtual void OnClick() = 0;
    virtual ~IButtonEventsHandler() {}
};

namespace Widgets {

class CButton : public CWidget, public virtual IButton
{
public:
    // 80 by 25, takes the focus.
    CButton();
    ~CButton() override;

    // UTF-8.
    void SetText(const char* text);
    const char* GetText() const { return m_caption.GetString(); }
    // false leaves another button that is the default alone.
    void SetDefault(bool isDefault) override;
    void Click() override;
    Core::CEventProvider& GetClickedEvent() { return m_clicked; }

protected:
    bool DoCreateInNativeView(IWidget& parent) override;

private:
    void OnAction();

    Core::CEventProvider m_clicked;
    void* m_actionTarget; // owned
    Core::TCommand<CButton> m_clickCommand;
    Core::CCharString m_caption;
};

class CCheckBoxBase : public CWidget
{
public:
    // 18 by 18, takes the focus.
    CCheckBoxBase();
    ~CCheckBoxBase() override;

    virtual IButtonEventsHandler& GetEventsHandler() = 0;

    void SetText(const char* text);
    // true: an on/off push button with a rounded bezel; false: a check box.
    void SetPushLike(bool pushLike);
    bool IsPushLike() const { return m_pushLike; }
    void SetChecked(bool checked);
    bool IsChecked();
    Core::CEventProvider& GetClickedEvent() { return m_clicked; }

protected:
    bool DoCreateInNativeView(IWidget& parent) override;

private:
    void OnAction();
    void ApplyButtonType();

    Core::CEventProvider m_clicked;
    void* m_actionTarget; // owned
    Core::TCommand<CCheckBoxBase> m_clickCommand;
    bool m_pushLike = false;
    Core::CCharString m_caption;
};

class CDropDownListWidgetBase : public CWidget
{
public:
    // 80 by 25, takes the focus.
    CDropDownListWidgetBase();
    ~CDropDownListWidgetBase() override;

    // Asked anew for every choice.
    virtual IDropDownListEventsHandler& GetEventsHandler() = 0;

    // A capacity hint; Cocoa needs none.
    int ReserveItems(int count) { return count; }
    // The new item's index.
    int AddItem(const char* text);
    int GetItemCount();
    // Shows the item; informs nobody.
    void SelectItem(int index);
    // Keeps a clone; the control shows the Cocoa font of its family and size.
    void SetFont(const Graphics::IFont& font);

    // What choosing an item does, as the user's choice reaches it.
    void OnItemSelected(int index);

protected:
    bool DoCreateInNativeView(IWidget& parent) override;
    void ProcessNativeEvent(const Private::COSXNativeNSEvent& event) override;

private:
    class CMenuOpen;

    // While the list's menu is open from a press; null otherwise.
    CMenuOpen* m_menuOpen = nullptr;
    Core::TArgCommand<CDropDownListWidgetBase, int> m_selectionCommand;
    void* m_itemTarget; // owned
    Graphics::IFont* m_font = nullptr; // owned
};

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
