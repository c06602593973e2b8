// The message boxes of GUI/MessageBoxes shown as application-modal alerts.

#include "Zelvo/GUI/MessageBoxes.h"

#include "Zelvo/GUI/OSX/CloseButton.h"
#include "Zelvo/GUI/OSX/NestedLoops.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/NSAlert.h>
#import <Foundation/NSException.h>
#import <Foundation/NSThread.h>

namespace Zelvo {
namespace GUI {

namespace {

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

// On the main thread: runs the alert until the user closes it.
void RunAlert(EMessageBoxStyle style, const char* text, const char* title)
{
    if (!OSXGUIUtils::LoadApplicationFramework())
        return; // no display: the box stays recorded only
    System::CAutoreleasePool pool;
    NSAlert* alert = [[NSAlert alloc] init];
    NSString* informative = static_cast<NSString*>(OSXGUIUtils::CreateNSString(text));
    NSString* message = static_cast<NSString*>(OSXGUIUtils::CreateNSString(title));
    [alert setInformativeText:informative];
    [alert setMessageText:message];
    [alert setAlertStyle:AlertStyle(style)];
    {
        // Its close button closes it as OK does.
        const CCloseButtonsOffered closeButtons(alert);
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
    void Execute() override { RunAlert(style, text.GetString(), title.GetString()); }

private:
    const EMessageBoxStyle style;
    const Core::CCharString text;
    const Core::CCharString title;
};

class COSXMessageBoxPresenter : public IMessageBoxPresenter
{
public:
    void Present(EMessageBoxStyle style, const char* text, const char* title) override
    {
        if ([NSThread isMainThread])
            RunAlert(style, text, title);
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
