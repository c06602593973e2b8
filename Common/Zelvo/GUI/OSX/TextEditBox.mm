#include "Zelvo/GUI/OSX/TextEditBox.h"

#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/NativeFont.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/Graphics/Font.h"

#import <AppKit/AppKit.h>

#include <cstring>
#include <objc/message.h>
#include <memory>

namespace Zelvo {
namespace GUI {
namespace Widgets {

using Private::COSXNativeNSEvent;
using Private::COSXNativeNotificationEvent;

namespace {

const char* const BoxVariable = "m_GUISysTextEditBoxBaseMember";
const int kIBeamCursor = 12;

NSTextField* AsTextField(void* view)
{
    return static_cast<NSTextField*>(CastObjCObject(view, [NSTextField class]));
}

Graphics::CColor SystemTextColor(int index)
{
    const unsigned int rgb = OSXGUIUtils::GetSystemTextColor(index);
    return Graphics::CColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The colour through one of the field's colour setters; nothing without a field.
void ApplyColor(void* view, SEL setter, const Graphics::CColor& color)
{
    NSTextField* field = AsTextField(view);
    if (field == nil)
        return;
    NSColor* native = static_cast<NSColor*>(OSXGUIUtils::ColorFromRGB(color.r, color.g, color.b));
    [field performSelector:setter withObject:native];
    [native release];
}

// The field's text as UTF-8, null when it has none. While the field is edited its text is the
// field editor's: GNUstep updates the field's own value only when editing ends.
const char* FieldText(NSTextField* field)
{
    NSText* editor = [field currentEditor];
    NSString* text = editor != nil ? [editor string] : [field stringValue];
    return text != nil ? [text UTF8String] : nullptr;
}

} // namespace

struct CTextEditBoxMethods
{
    static CTextEditBoxBase* Find(id self)
    {
        return static_cast<CTextEditBoxBase*>(GetObjCPointerVariable(self, BoxVariable));
    }

    // Cocoa's handling first, then the box's.
    static CTextEditBoxBase* Notified(id self, SEL selector, id notification)
    {
        CTextEditBoxBase* box = Find(self);
        if (box != nullptr)
            box->CallDefaultProc(COSXNativeNotificationEvent(self, selector, notification));
        return box;
    }

    static void DidBeginEditing(id self, SEL selector, id notification)
    {
        if (CTextEditBoxBase* box = Notified(self, selector, notification))
            box->OnBeginEditing();
    }

    static void DidChange(id self, SEL selector, id notification)
    {
        if (CTextEditBoxBase* box = Notified(self, selector, notification))
            box->OnTextChanged();
    }

    static void DidEndEditing(id self, SEL selector, id notification)
    {
        if (CTextEditBoxBase* box = Notified(self, selector, notification))
            box->OnEndEditing();
    }

    // The field editor's commands reach the field as its delegate; Escape is the editor's
    // cancelOperation: or complete:, which it handles itself and never passes up to the window.
    static BOOL DoCommand(id self, SEL selector, id textView, SEL command)
    {
        if (command == @selector(cancelOperation:) || command == @selector(complete:))
            if (CTextEditBoxBase* box = Find(self))
                box->m_escapeKey.Notify();
        Class superclass = [NSTextField class];
        if (!class_respondsToSelector(superclass, selector))
            return NO;
        struct objc_super start = {self, superclass};
        IMP inherited = objc_msg_lookup_super(&start, selector);
        return CastObjCFunction<BOOL (*)(id, SEL, id, SEL)>(inherited)(self, selector, textView, command);
    }

    static void AddMembers(Class cls)
    {
        AddObjCMethod(cls, @selector(textDidBeginEditing:), &DidBeginEditing);
        AddObjCMethod(cls, @selector(textDidChange:), &DidChange);
        AddObjCMethod(cls, @selector(textDidEndEditing:), &DidEndEditing);
        AddObjCMethod(cls, @selector(textView:doCommandBySelector:), &DoCommand);
        AddObjCPointerVariable(cls, BoxVariable, "^{CTextEditBoxBase=}");
    }
};

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>* value)
    : m_value(value),
      m_changeListener(new Core::TCommand<CTextEditBoxBase>(this, &CTextEditBoxBase::Invalidate)),
      m_textColor(SystemTextColor(0)),
      m_backgroundColor(SystemTextColor(1)),
      m_editBackgroundColor(SystemTextColor(1))
{
    m_value->GetValueChangedEvent().AddListener(m_changeListener);
    const std::unique_ptr<ICursor> beam(CCursor::CreateStandard(kIBeamCursor));
    SetCursor(beam.get());
    SetSize(Core::C2DPoint(75, 23));
    SetAcceptsFocus(true);
}

CTextEditBoxBase::~CTextEditBoxBase()
{
    m_value->GetValueChangedEvent().RemoveOwnedListener(m_changeListener, true);
    delete m_font;
    if (id view = static_cast<id>(GetNativeHandle()))
        SetObjCPointerVariable(view, BoxVariable, nullptr);
}

void* CTextEditBoxBase::CreateNativeClass(void* superclass, const char* fullName)
{
    Class cls = static_cast<Class>(CWidget::CreateNativeClass(superclass, fullName));
    if (cls != Nil)
        CTextEditBoxMethods::AddMembers(cls);
    return cls;
}

bool CTextEditBoxBase::DoCreateInNativeView(IWidget& parent)
{
    if (!CreateNativeView(parent.GetNativeHandle(), [NSTextField class], "CTextEditBoxBase"))
        return false;
    NSTextField* field = AsTextField(GetNativeHandle());
    SetObjCPointerVariable(field, BoxVariable, this);
    ApplyFont();
    ApplyColor(GetNativeHandle(), @selector(setTextColor:), m_textColor);
    ApplyColor(GetNativeHandle(), @selector(setBackgroundColor:), m_backgroundColor);
    [field setBordered:m_bordered ? YES : NO];
    [[field cell] setScrollable:YES];
    NSString* shown = static_cast<NSString*>(OSXGUIUtils::CreateNSString(m_value->GetValue()));
    [field setStringValue:shown];
    [shown release];
    return true;
}

void CTextEditBoxBase::ApplyFont()
{
    if (m_font != nullptr)
        [AsTextField(GetNativeHandle()) setFont:static_cast<NSFont*>(OSXGUIUtils::GetNSFont(m_font))];
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font)
{
    delete m_font;
    m_font = font.Clone();
    ApplyFont();
}

void CTextEditBoxBase::SetTextColor(const Graphics::CColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    ApplyColor(GetNativeHandle(), @selector(setTextColor:), color);
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    ApplyColor(GetNativeHandle(), @selector(setBackgroundColor:), color);
}

void CTextEditBoxBase::SetEditBackgroundColor(const Graphics::CColor& color)
{
    m_editBackgroundColor = color;
}

void CTextEditBoxBase::SetBordered(bool bordered)
{
    m_bordered = bordered;
    [AsTextField(GetNativeHandle()) setBordered:bordered ? YES : NO];
}

void CTextEditBoxBase::SelectAll()
{
    [AsTextField(GetNativeHandle()) selectText:nil];
}

void CTextEditBoxBase::CancelEditing()
{
    NSTextField* field = AsTextField(GetNativeHandle());
    if (field == nil || [field currentEditor] == nil)
        return;
    // Aborted, the edit sends no end-of-editing notification: nothing is written.
    [field abortEditing];
    m_value->EndCapture();
    NSString* shown = static_cast<NSString*>(OSXGUIUtils::CreateNSString(m_value->GetValue()));
    [field setStringValue:shown];
    [shown release];
}

void CTextEditBoxBase::CommitEditing()
{
    NSTextField* field = AsTextField(GetNativeHandle());
    if (field == nil || [field currentEditor] == nil)
        return;
    // The editor goes without an end-of-editing notification of its own: the field keeps what was
    // typed, and its end of editing is done here once.
    NSString* typed = [[[field currentEditor] string] copy];
    [field abortEditing];
    [field setStringValue:typed];
    [typed release];
    OnEndEditing();
}

void CTextEditBoxBase::Invalidate()
{
    CWidget::Invalidate();
    NSTextField* field = AsTextField(GetNativeHandle());
    if (m_updating || field == nil)
        return;
    m_updating = true;
    const char* shown = FieldText(field);
    const char* text = m_value->GetValue();
    const bool differ = shown == nullptr || text == nullptr ? shown != text : std::strcmp(shown, text) != 0;
    if (differ)
    {
        NSString* native = static_cast<NSString*>(OSXGUIUtils::CreateNSString(text));
        [field setStringValue:native];
        [native release];
    }
    m_updating = false;
}

void CTextEditBoxBase::OnBeginEditing()
{
    m_value->BeginCapture();
}

void CTextEditBoxBase::OnTextChanged()
{
    if (m_changeOnType)
    {
        // The value may answer with a reformatted text (a parameter's value with its unit);
        // written into the field it would replace what the user is typing, so the field keeps its
        // text until editing ends.
        m_updating = true;
        m_value->SetValue(FieldText(AsTextField(GetNativeHandle())));
        m_updating = false;
    }
    m_textChanged.Notify();
}

void CTextEditBoxBase::OnEndEditing()
{
    m_value->SetValue(FieldText(AsTextField(GetNativeHandle())));
    m_value->EndCapture();
    m_editEnded.Notify();
}

void CTextEditBoxBase::ProcessNativeEvent(const COSXNativeNSEvent& native)
{
    CWidget::ProcessNativeEvent(native);
    NSEvent* event = native.GetEvent();
    if (event != nil && [event type] == NSKeyUp && Private::COSXKeyEvent(native).GetKeyCode() == eKeyReturn)
        m_returnKey.Notify();
}

bool CTextEditBoxBase::OnKeyEquivalent(const Private::COSXNativeKeyEquivalentEvent& event)
{
    return PerformCommandKey(event.GetNSEvent());
}

bool CTextEditBoxBase::PerformCommandKey(void* nativeEvent)
{
    NSEvent* event = static_cast<NSEvent*>(CastObjCObject(nativeEvent, [NSEvent class]));
    id view = static_cast<id>(GetNativeHandle());
    if (event == nil || view == nil)
        return false;
    // Command alone: Shift, Control, Option or Caps Lock make it another key.
    if (HasFocus() && ([event modifierFlags] & 0xFFFF0000UL) == NSCommandKeyMask)
    {
        const struct
        {
            NSString* key;
            SEL action;
        } commands[] = {{@"x", @selector(cut:)}, {@"c", @selector(copy:)}, {@"v", @selector(paste:)}, {@"a", @selector(selectAll:)}};
        NSString* key = [event charactersIgnoringModifiers];
        for (const auto& command : commands)
        {
            if (![key isEqualToString:command.key])
                continue;
            // The field editor edits the field; naming it spares the search for the first
            // responder, which starts at the key window.
            id target = [view isKindOfClass:[NSTextView class]] ? view : [static_cast<NSTextField*>(view) currentEditor];
            return [NSApp sendAction:command.action to:target from:target] == YES;
        }
    }
    const SEL selector = @selector(performKeyEquivalent:);
    Class superclass = [NSTextField class];
    if (!class_respondsToSelector(superclass, selector))
        return false;
    struct objc_super start = {view, superclass};
    IMP inherited = objc_msg_lookup_super(&start, selector);
    return CastObjCFunction<BOOL (*)(id, SEL, id)>(inherited)(view, selector, event) == YES;
}

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
