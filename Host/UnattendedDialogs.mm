#include "Host/UnattendedDialogs.h"

#include "Host/Session.h"
#include "Host/Texts.h"

#import <AppKit/AppKit.h>

#include <string>
#include <vector>

namespace {

// How often the timer looks for a modal window: a dialog is answered within this time.
const double kLookSeconds = 0.05;
// Characters of a dialog's text shown in the note.
const size_t kShownLength = 120;

// The texts a dialog shows (labels, text views), in view order.
void CollectTexts(NSView* view, std::vector<std::string>& texts)
{
    NSString* text = nil;
    if ([view isKindOfClass:[NSTextField class]])
        text = [(NSTextField*)view stringValue];
    else if ([view isKindOfClass:[NSText class]])
        text = [(NSText*)view string];
    const char* utf8 = text != nil ? [text UTF8String] : nullptr;
    if (utf8 != nullptr && *utf8 != '\0')
        texts.push_back(utf8);
    NSArray* subviews = [view subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i)
        CollectTexts([subviews objectAtIndex:i], texts);
}

// The first line of a text, shortened to kShownLength characters.
std::string FirstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() > kShownLength)
        line = line.substr(0, kShownLength - 3) + "...";
    return line;
}

// An alert by its own title and the first line of its message ("Skin Parsing Error" ("There were
// errors while parsing the skin:")), a file dialog by its title ("Choose global skin").
std::string Describe(NSWindow* window, bool fileDialog)
{
    std::vector<std::string> texts;
    if (fileDialog)
    {
        const char* title = [[window title] UTF8String];
        if (title != nullptr && *title != '\0')
            texts.push_back(title);
    }
    else
        CollectTexts([window contentView], texts);
    if (texts.empty())
        return "without a text";
    std::string description = TesselHost::Quote(FirstLine(texts.front()).c_str());
    if (texts.size() > 1)
        description += " (" + TesselHost::Quote(FirstLine(texts[1]).c_str()) + ")";
    return description;
}

} // namespace

@interface TesselHostDialogAnswerer : NSObject
{
@public
    NSTimer* timer;
    // The modal window last answered, until its run notices the answer; retained for as long as it
    // is compared, so that a dialog made later at the address of a freed one is never taken for it.
    NSWindow* answered;
    int count;
}
- (void)look:(NSTimer*)sender;
@end

@implementation TesselHostDialogAnswerer
- (void)look:(NSTimer*)sender
{
    (void)sender;
    NSWindow* modal = [NSApp modalWindow];
    if (modal == nil)
    {
        [answered release];
        answered = nil;
        return;
    }
    // Open panels derive from save panels: any file dialog is cancelled, any other modal window
    // (an alert) confirmed.
    const bool fileDialog = [modal isKindOfClass:[NSSavePanel class]];
    if (modal != answered)
    {
        [answered release];
        answered = [modal retain];
        ++count;
        TesselHost::ReportNote(std::string(fileDialog ? "answered the file dialog " : "answered the alert ")
                               + Describe(modal, fileDialog) + (fileDialog ? " with Cancel" : " with OK"));
    }
    // Again at each look until the run ends: it may not have seen the answer yet.
    [NSApp stopModalWithCode:fileDialog ? static_cast<NSInteger>(NSCancelButton) : static_cast<NSInteger>(NSAlertFirstButtonReturn)];
    // The run sees the answer at its next event.
    [NSApp postEvent:[NSEvent otherEventWithType:NSApplicationDefined
                                        location:NSMakePoint(0, 0)
                                   modifierFlags:0
                                       timestamp:0
                                    windowNumber:0
                                         context:nil
                                         subtype:0
                                           data1:0
                                           data2:0]
             atStart:NO];
}
@end

namespace TesselHost {

CUnattendedDialogs::CUnattendedDialogs()
{
    TesselHostDialogAnswerer* target = [[TesselHostDialogAnswerer alloc] init];
    target->timer = [[NSTimer alloc] initWithFireDate:[NSDate dateWithTimeIntervalSinceNow:kLookSeconds]
                                             interval:kLookSeconds
                                               target:target
                                             selector:@selector(look:)
                                             userInfo:nil
                                              repeats:YES];
    [[NSRunLoop currentRunLoop] addTimer:target->timer forMode:NSModalPanelRunLoopMode];
    answerer = target;
}

CUnattendedDialogs::~CUnattendedDialogs()
{
    TesselHostDialogAnswerer* target = static_cast<TesselHostDialogAnswerer*>(answerer);
    [target->timer invalidate];
    [target->timer release];
    [target->answered release];
    [target release];
}

int CUnattendedDialogs::AnsweredCount() const
{
    return static_cast<TesselHostDialogAnswerer*>(answerer)->count;
}

} // namespace TesselHost
