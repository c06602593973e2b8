#pragma once

// A native single-line text field bound to a text value of the data model. It shows the value's
// text and follows every change of it; what the user types goes back into the value on every
// keystroke (change on type, the default) or only when editing ends. Beginning and ending an
// edit are the value's edit gesture, so a parameter edit reaches the host as one touch. Releasing
// Return fires an event of its own, Escape pressed while the field is edited another (the field
// editor keeps that key from the window), and Command-X, -C, -V and -A cut, copy, paste and select
// all even in a host without an Edit menu.
//
// The field is rewritten only when its text differs from the value's, so the caret stays put
// while the user types, and never by the value's answer to a keystroke's commit. A value whose text is not UTF-8 shows as an empty field.
//
// CTextEditBoxBase does not own its value, which must outlive it; CTextEditBox holds its own,
// empty at first. Main thread only: the value is changed on the main thread. Plain C++ header.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/DataModel/CaptureText.h"
#include "Zelvo/GUI/OSX/Widget.h"
#include "Zelvo/Graphics/DrawTypes.h"

namespace Zelvo {
namespace Graphics {
class IFont;
}

namespace GUI {
namespace Widgets {

class CTextEditBoxBase : public CWidget
{
public:
    // 75 by 23, takes the focus, shows the I-beam cursor.
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value);
    ~CTextEditBoxBase() override;

    DataModel::TICaptureValue<const char*>* GetTextValue() const { return m_value; }
    void SetChangeOnType(bool changeOnType) { m_changeOnType = changeOnType; }
    // Keeps a clone; the field shows the Cocoa font of its family and size.
    void SetFont(const Graphics::IFont& font);
    void SetTextColor(const Graphics::CColor& color);
    const Graphics::CColor& GetTextColor() const { return m_textColor; }
    void SetBackgroundColor(const Graphics::CColor& color);
    const Graphics::CColor& GetBackgroundColor() const { return m_backgroundColor; }
    // Kept only: the Cocoa field has no colour of its own while editing.
    void SetEditBackgroundColor(const Graphics::CColor& color);
    const Graphics::CColor& GetEditBackgroundColor() const { return m_editBackgroundColor; }
    void SetBordered(bool bordered);
    // Selects the whole text and starts editing.
    void SelectAll();
    // Ends the edit under way without writing what was typed: the field shows the value again and
    // the value's gesture ends. Nothing while the field is not edited.
    void CancelEditing();
    // Ends the edit under way as Return does: what was typed goes to the value, the value's
    // gesture ends and the edit-ended event fires. Nothing while the field is not edited.
    void CommitEditing();
    Core::CEventProvider& GetReturnKeyEvent() { return m_returnKey; }
    // Fired inside the field editor's handling of the key.
    Core::CEventProvider& GetEscapeKeyEvent() { return m_escapeKey; }
    // Fired at each change the user makes to the text, after the value heard of it.
    Core::CEventProvider& GetTextChangedEvent() { return m_textChanged; }
    // Fired as each edit ends (Return, Tab, the focus going), once the value took the text and
    // its gesture ended, whether or not anything was written.
    Core::CEventProvider& GetEditEndedEvent() { return m_editEnded; }

    // Redraws, then shows the value's text when the field shows another.
    void Invalidate() override;

protected:
    bool DoCreateInNativeView(IWidget& parent) override;
    void* CreateNativeClass(void* superclass, const char* fullName) override;
    void ProcessNativeEvent(const Private::COSXNativeNSEvent& event) override;
    // Its own Command keys (below), in place of the editing shortcuts of other widgets.
    bool OnKeyEquivalent(const Private::COSXNativeKeyEquivalentEvent& event) override;

private:
    friend struct CTextEditBoxMethods;

    void OnBeginEditing();
    void OnTextChanged();
    void OnEndEditing();
    // Command-X, -C, -V, -A; false leaves the event to the text field.
    bool PerformCommandKey(void* event);
    void ApplyFont();

    DataModel::TICaptureValue<const char*>* m_value; // not owned
    Core::ICommand* m_changeListener;                // owned
    bool m_updating = false;
    bool m_changeOnType = true;
    Core::CEventProvider m_returnKey;
    Core::CEventProvider m_escapeKey;
    Core::CEventProvider m_textChanged;
    Core::CEventProvider m_editEnded;
    Graphics::CColor m_textColor;
    Graphics::CColor m_backgroundColor;
    Graphics::CColor m_editBackgroundColor;
    Graphics::IFont* m_font = nullptr; // owned
    bool m_bordered = true;
};

class CTextEditBox : public Core::THolder<DataModel::CCaptureText, 0>, public CTextEditBoxBase
{
public:
    CTextEditBox() : CTextEditBoxBase(&held) {}
};

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
