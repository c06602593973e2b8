// The message boxes of GUI/MessageBoxes shown as application-modal alerts.

#include "Zelvo/GUI/MessageBoxes.h"

#include "Zelvo/GUI/OSX/CloseButton.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/GUI/OSX/WindowStacking.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/NSAlert.h>
#import <AppKit/NSWindow.h>
#import <Foundation/NSException.h>
#import <Foundation/NSThread.h>

#include <objc/message.h>

namespace Zelvo {
namespace GUI {

namespace {

// GNUstep titles an alert's window after its style ("Critical", "Information", "Warning"): the
// title bar shows the box's own title instead ("Load Preset Error"), given once the kit has made
// the panel (its private _setupPanel, run at the start of each run) and before it is shown. A kit
// without that step keeps its own titles.
void SetUpTitledPanel(id self, SEL selector)
{
    struct objc_super start = {self, [self superclass]};
    if (IMP setUp = objc_msg_lookup_super(&start, selector))
        CastObjCFunction<void (*)(id, SEL)>(setUp)(self, selector);
    NSAlert* alert = static_cast<NSAlert*>(self);
    NSString* title = [alert messageText];
    if ([[alert window] isKindOfClass:[NSWindow class]] && title != nil && [title length] > 0)
        [[alert window] setTitle:title];
}

void AddTitledAlertMembers(Class cls)
{
    const SEL setUp = sel_registerName("_setupPanel");
    if (class_respondsToSelector([NSAlert class], setUp))
        AddObjCMethod(cls, setUp, &SetUpTitledPanel);
}

NSAlert* CreateTitledAlert()
{
    static const Class cls = GetOrCreateObjCClass("CTitledAlert", [NSAlert class], false, &AddTitledAlertMembers);
    return static_cast<NSAlert*>(CreateObjCInstance(cls));
}

NSAlertStyle AlertStyle(EMessageBoxStyle style)
{
    switch (style)
    {
    case eErrorBoxStyle:
        return NSCriticalAlertStyle;
    case eInfoBoxStyle:
        return NSInformationalAlertStyle;
    case eWarningBoxStyle:
        break;
    }
    return NSWarningAlertStyle;
}

// On the main thread: runs the alert until the user closes it; parent: a view or window, or null.
void RunAlert(EMessageBoxStyle style, const char* text, const char* title, void* parent)
{
    if (!OSXGUIUtils::LoadApplicationFramework())
        return; // no display: the box stays recorded only
    System::CAutoreleasePool pool;
    NSAlert* alert = CreateTitledAlert();
    NSString* informative = static_cast<NSString*>(OSXGUIUtils::CreateNSString(text));
    NSString* message = static_cast<NSString*>(OSXGUIUtils::CreateNSString(title));
    [alert setInformativeText:informative];
    [alert setMessageText:message];
    [alert setAlertStyle:AlertStyle(style)];
    {
        // Its close button closes it as OK does.
        const CCloseButtonsOffered closeButtons(alert);
        // Above the window it is about, which takes the keyboard back once it has closed.
        const COpenedOverOwner over(parent, alert);
        const CNestedLoopRecord record;
        // Refused: the box stays recorded only.
        if (!record.IsEnded())
        {
            // An Objective-C exception of GNUstep's is taken by C++'s catch-all (GCC's @catch, which
            // NS_DURING stands for, does not read the GNU runtime's exceptions in Objective-C++).
            try
            {
                [alert runModal];
            }
            catch (...)
            {
            }
        }
    }
    [informative release];
    [message release];
    [alert release];
}

// A box posted from another thread, with its own copies of the texts.
class CPostedBox : public Core::ICommand
{
public:
    CPostedBox(EMessageBoxStyle style, const char* text, const char* title)
        : style(style), text(text), title(title)
    {
    }
    void Execute() override { RunAlert(style, text.GetString(), title.GetString(), nullptr); }

private:
    const EMessageBoxStyle style;
    const Core::CCharString text;
    const Core::CCharString title;
};

class COSXMessageBoxPresenter : public IMessageBoxPresenter
{
public:
    void Present(EMessageBoxStyle style, const char* text, const char* title, void* parent) override
    {
        if ([NSThread isMainThread])
            RunAlert(style, text, title, parent);
        else if (OSXGUIUtils::CanOpenDisplay())
            GetMainThreadInvoker().InvokeAsync(new CPostedBox(style, text, title), true);
    }
};

COSXMessageBoxPresenter presenter;

// Runs at module load, before anything can show a box.
const bool messageBoxesRegistered = (SetMessageBoxPresenter(&presenter), true);

} // namespace

} // namespace GUI
} // namespace Zelvo
