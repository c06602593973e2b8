#include "Zelvo/GUI/OSX/Buttons.h"

#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/NativeFont.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/Graphics/Font.h"

#import <AppKit/AppKit.h>

namespace Zelvo {
namespace GUI {
namespace Widgets {

namespace {

// Cocoa's button types and bezel by number, as the controls use them.
const NSInteger kMomentaryPushButton = 0;
const NSInteger kOnOffButton = 1;
const NSInteger kSwitchButton = 3;
const NSInteger kRoundedBezel = 1;

NSButton* AsButton(void* view)
{
    return static_cast<NSButton*>(CastObjCObject(view, [NSButton class]));
}

NSPopUpButton* AsPopUpButton(void* view)
{
    return static_cast<NSPopUpButton*>(CastObjCObject(view, [NSPopUpButton class]));
}

void SetTitle(void* view, const char* text)
{
    if (NSButton* button = AsButton(view))
    {
        NSString* title = static_cast<NSString*>(OSXGUIUtils::CreateNSString(text));
        [button setTitle:title];
        [title release];
    }
}

// Where the release that ends a list's menu happens: away from every window, so that GNUstep takes
// it for a release beside the menu, not for the end of the click that leaves the menu open.
const CGFloat kBesideEverything = -100000;
// How soon the end is repeated while the menu is still up after it.
const NSTimeInterval kEndRepeatSeconds = 0.2;

} // namespace

// A list's menu open from a press: GNUstep tracks it in a loop of its own until the user chooses
// an item or dismisses the menu, and answers no code meanwhile. Ending it posts a release beside
// the menu, first in the queue, which the loop takes as a dismissal; the item the list showed when
// it was ended is what it shows afterwards, whatever the loop makes of the item under the pointer.
// The release goes again for as long as the loop keeps the menu up: nothing may leave it waiting
// for the user.
class CDropDownListWidgetBase::CMenuOpen : public Core::ICommand
{
public:
    explicit CMenuOpen(NSPopUpButton* button) : button([button retain]), repeat(this, &CMenuOpen::PostRelease) {}
    ~CMenuOpen() override
    {
        [repeating invalidate];
        [repeating release];
        OSXGUIUtils::ReleaseTarget(repeatTarget);
        [button release];
    }
    CMenuOpen(const CMenuOpen&) = delete;
    CMenuOpen& operator=(const CMenuOpen&) = delete;

    bool IsEnded() const { return ended; }
    NSInteger GetShownWhenEnded() const { return shownWhenEnded; }

    // Ends the menu; for the code that runs while its loop waits.
    void Execute() override
    {
        if (ended)
            return;
        ended = true;
        shownWhenEnded = [button indexOfSelectedItem];
        PostRelease();
        repeatTarget = OSXGUIUtils::CreateActionTarget(&repeat);
        repeating = [[NSTimer timerWithTimeInterval:kEndRepeatSeconds
                                             target:static_cast<id>(repeatTarget)
                                           selector:@selector(onAction:)
                                           userInfo:nil
                                            repeats:YES] retain];
        [[NSRunLoop currentRunLoop] addTimer:repeating forMode:NSEventTrackingRunLoopMode];
    }

private:
    void PostRelease()
    {
        // The item under the pointer is not the user's choice.
        [[[button menu] menuRepresentation] setHighlightedItemIndex:-1];
        NSEvent* release = [NSEvent mouseEventWithType:NSLeftMouseUp
                                              location:NSMakePoint(kBesideEverything, kBesideEverything)
                                         modifierFlags:0
                                             timestamp:0
                                          windowNumber:0
                                               context:nil
                                           eventNumber:0
                                            clickCount:1
                                              pressure:0];
        [NSApp postEvent:release atStart:YES];
    }

    NSPopUpButton* const button;
    Core::TCommand<CMenuOpen> repeat;
    void* repeatTarget = nullptr; // owned
    NSTimer* repeating = nil;
    bool ended = false;
    NSInteger shownWhenEnded = -1;
};

CButton::CButton() : m_clickCommand(this, &CButton::OnAction)
{
    m_actionTarget = OSXGUIUtils::CreateActionTarget(&m_clickCommand);
    SetSize(Core::C2DPoint(80, 25));
    SetAcceptsFocus(true);
}

CButton::~CButton()
{
    OSXGUIUtils::ReleaseTarget(m_actionTarget);
}

bool CButton::DoCreateInNativeView(IWidget& parent)
{
    if (!CreateNativeView(parent.GetNativeHandle(), [NSButton class], "CButton"))
        return false;
    NSButton* button = AsButton(GetNativeHandle());
    [button setAllowsMixedState:NO];
    [button setButtonType:static_cast<NSButtonType>(kMomentaryPushButton)];
    [button setAction:@selector(onAction:)];
    [button setTarget:static_cast<id>(m_actionTarget)];
    [button setBezelStyle:static_cast<NSBezelStyle>(kRoundedBezel)];
    return true;
}

void CButton::SetText(const char* text)
{
    m_caption.Assign(text);
    SetTitle(GetNativeHandle(), text);
}

void CButton::SetDefault(bool isDefault)
{
    NSButton* button = AsButton(GetNativeHandle());
    NSWindow* window = [button window];
    if (window == nil)
        return;
    NSButtonCell* current = [window defaultButtonCell];
    if (!isDefault && current != [button cell])
        return;
    // GNUstep gives the default cell Return as its key equivalent and leaves it there when the
    // default changes, so the former default would still answer Return.
    if ([[current keyEquivalent] isEqualToString:@"\r"])
        [current setKeyEquivalent:@""];
    [window setDefaultButtonCell:isDefault ? [button cell] : nil];
}

void CButton::Click()
{
    [AsButton(GetNativeHandle()) performClick:nil];
}

void CButton::OnAction()
{
    m_clicked.Notify();
}

CCheckBoxBase::CCheckBoxBase() : m_clickCommand(this, &CCheckBoxBase::OnAction)
{
    m_actionTarget = OSXGUIUtils::CreateActionTarget(&m_clickCommand);
    SetSize(Core::C2DPoint(18, 18));
    SetAcceptsFocus(true);
}

CCheckBoxBase::~CCheckBoxBase()
{
    OSXGUIUtils::ReleaseTarget(m_actionTarget);
}

bool CCheckBoxBase::DoCreateInNativeView(IWidget& parent)
{
    if (!CreateNativeView(parent.GetNativeHandle(), [NSButton class], "CCheckBoxBase"))
        return false;
    NSButton* button = AsButton(GetNativeHandle());
    [button setAllowsMixedState:NO];
    ApplyButtonType();
    [button setAction:@selector(onAction:)];
    [button setTarget:static_cast<id>(m_actionTarget)];
    Invalidate();
    return true;
}

void CCheckBoxBase::SetText(const char* text)
{
    m_caption.Assign(text);
    SetTitle(GetNativeHandle(), text);
}

void CCheckBoxBase::SetPushLike(bool pushLike)
{
    m_pushLike = pushLike;
    ApplyButtonType();
}

void CCheckBoxBase::ApplyButtonType()
{
    NSButton* button = AsButton(GetNativeHandle());
    if (button == nil)
        return;
    if (m_pushLike)
    {
        [button setButtonType:static_cast<NSButtonType>(kOnOffButton)];
        [button setBezelStyle:static_cast<NSBezelStyle>(kRoundedBezel)];
        // GNUstep keeps the switch's images and borderless look when the type changes.
        [button setImage:nil];
        [button setAlternateImage:nil];
        [button setBordered:YES];
    }
    else
    {
        [button setButtonType:static_cast<NSButtonType>(kSwitchButton)];
    }
}

void CCheckBoxBase::SetChecked(bool checked)
{
    [AsButton(GetNativeHandle()) setState:checked ? 1 : 0];
}

bool CCheckBoxBase::IsChecked()
{
    NSButton* button = AsButton(GetNativeHandle());
    return button != nil && [button state] == 1;
}

void CCheckBoxBase::OnAction()
{
    // Cocoa has already toggled the state.
    GetEventsHandler().OnClick();
    m_clicked.Notify();
}

CDropDownListWidgetBase::CDropDownListWidgetBase()
    : m_selectionCommand(this, &CDropDownListWidgetBase::OnItemSelected)
{
    m_itemTarget = OSXGUIUtils::CreateMenuItemTarget(&m_selectionCommand, nullptr);
    SetSize(Core::C2DPoint(80, 25));
    SetAcceptsFocus(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
    delete m_font;
    OSXGUIUtils::ReleaseTarget(m_itemTarget);
}

bool CDropDownListWidgetBase::DoCreateInNativeView(IWidget& parent)
{
    if (!CreateNativeView(parent.GetNativeHandle(), [NSPopUpButton class], "CDropDownListWidgetBase"))
        return false;
    NSPopUpButton* button = AsPopUpButton(GetNativeHandle());
    [button setPullsDown:NO];
    [button setAutoenablesItems:NO];
    if (m_font != nullptr)
        [button setFont:static_cast<NSFont*>(OSXGUIUtils::GetNSFont(m_font))];
    // Chosen items report their index in the button's own menu.
    OSXGUIUtils::SetMenuItemTargetMenu(m_itemTarget, [button menu]);
    return true;
}

int CDropDownListWidgetBase::AddItem(const char* text)
{
    NSPopUpButton* button = AsPopUpButton(GetNativeHandle());
    if (button == nil)
        return 0;
    const int index = static_cast<int>([button numberOfItems]);
    NSString* title = static_cast<NSString*>(OSXGUIUtils::CreateNSString(text));
    [button addItemWithTitle:title];
    [title release];
    NSMenuItem* item = [button itemAtIndex:index];
    [item setTarget:static_cast<id>(m_itemTarget)];
    [item setAction:@selector(menuItemSelected:)];
    return index;
}

int CDropDownListWidgetBase::GetItemCount()
{
    NSPopUpButton* button = AsPopUpButton(GetNativeHandle());
    return button != nil ? static_cast<int>([button numberOfItems]) : 0;
}

void CDropDownListWidgetBase::SelectItem(int index)
{
    [AsPopUpButton(GetNativeHandle()) selectItemAtIndex:index];
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font)
{
    delete m_font;
    m_font = font.Clone();
    [AsPopUpButton(GetNativeHandle()) setFont:static_cast<NSFont*>(OSXGUIUtils::GetNSFont(m_font))];
}

void CDropDownListWidgetBase::ProcessNativeEvent(const Private::COSXNativeNSEvent& event)
{
    NSEvent* native = event.GetEvent();
    NSPopUpButton* button = AsPopUpButton(event.GetObject());
    // A press opens the menu, and returns once it is closed.
    if (native == nil || [native type] != NSLeftMouseDown || button == nil || m_menuOpen != nullptr)
    {
        CWidget::ProcessNativeEvent(event);
        return;
    }
    CMenuOpen menuOpen(button);
    const CNestedLoopRecord record(&menuOpen);
    // Refused (code waits for this thread and no user may keep it waiting): the menu does not open.
    if (record.IsEnded())
        return;
    m_menuOpen = &menuOpen;
    CWidget::ProcessNativeEvent(event);
    // What the choice did may have taken the list away with its view.
    if (dynamic_cast<CDropDownListWidgetBase*>(OSXGUIUtils::GetWidgetFromView(button)) != this)
        return;
    m_menuOpen = nullptr;
    if (menuOpen.IsEnded())
        [button selectItemAtIndex:menuOpen.GetShownWhenEnded()];
}

void CDropDownListWidgetBase::OnItemSelected(int index)
{
    // Ended menus choose nothing.
    if (m_menuOpen != nullptr && m_menuOpen->IsEnded())
        return;
    NSPopUpButton* button = AsPopUpButton(GetNativeHandle());
    [button setObjectValue:[NSNumber numberWithInt:index]];
    [button synchronizeTitleAndSelectedItem];
    GetEventsHandler().OnBeginSelection();
    GetEventsHandler().OnSelection(index);
    GetEventsHandler().OnEndSelection();
}

} // namespace Widgets
} // namespace GUI
} // namespace Zelvo
