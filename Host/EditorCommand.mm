// tessel-host editor BUNDLE [--param NAME=VALUE]... [--screenshot FILE.png [--after MS]]
// Opens the effect's editor as a host does: an instance and its editor through the factories, the
// editor's size, an X11 window of that size titled with the product name whose content view is the
// view container handed to the editor; the window follows the editor's size requests. It runs
// until the window is closed, or, with --screenshot, draws the container offscreen after MS
// milliseconds (500 by default), writes it as PNG and ends. Then the container goes, the editor,
// the instance, in that order.

#include "Host/Commands.h"
#include "Host/ParameterLookup.h"
#include "Host/Session.h"
#include "Host/Texts.h"

#import <AppKit/AppKit.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace TesselHost {

namespace {

const int DefaultScreenshotDelayMs = 500;
const int MaxScreenshotDelayMs = 600000;

struct SEditorOptions
{
    std::string bundlePath;
    std::vector<SParameterChange> changes;
    std::string screenshotPath;
    int afterMs = DefaultScreenshotDelayMs;
    bool afterGiven = false;
};

int ParseEditorOptions(const std::vector<std::string>& arguments, SEditorOptions& options)
{
    CArgumentReader reader(arguments);
    std::vector<std::string> positional;
    while (!reader.AtEnd())
    {
        std::string value;
        std::string error;
        if (reader.TakeParameterChange(options.changes, error))
        {
            if (!error.empty())
                return UsageError(error);
        }
        else if (reader.TakeOption("--screenshot", nullptr, value, error))
        {
            options.screenshotPath = value;
        }
        else if (error.empty() && reader.TakeOption("--after", nullptr, value, error))
        {
            const std::from_chars_result read = std::from_chars(value.data(), value.data() + value.size(), options.afterMs);
            if (read.ec != std::errc() || read.ptr != value.data() + value.size() || options.afterMs < 0
                || options.afterMs > MaxScreenshotDelayMs)
                return UsageError("the delay " + Quote(value.c_str()) + " is not a number of milliseconds from 0 to 600000");
            options.afterGiven = true;
        }
        else if (!error.empty())
            return UsageError(error);
        else if (reader.TakePositional(value))
            positional.push_back(value);
        else
            return UsageError("editor does not know the option " + Quote(reader.Current().c_str()));
    }
    if (positional.size() != 1)
        return UsageError("editor needs one bundle");
    if (options.afterGiven && options.screenshotPath.empty())
        return UsageError("--after needs --screenshot");
    options.bundlePath = positional[0];
    return ExitSuccess;
}

// GNUstep ends the process when it opens no display: look first.
bool CanOpenDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

int ToPixels(float value)
{
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, 1.0f, 16384.0f)) : 1;
}

// The host's Cocoa view container: the window's content view, resized with the window.
class CViewContainer : public AAX_IViewContainer
{
public:
    explicit CViewContainer(NSWindow* window) : window(window) {}
    int32_t GetType() const override { return AAX_eViewContainer_Cocoa; }
    void* GetPtr() const override { return [window contentView]; }
    AAX_Result SetViewSize(const AAX_Point& size) override
    {
        [window setContentSize:NSMakeSize(ToPixels(size.horz), ToPixels(size.vert))];
        return AAX_SUCCESS;
    }

private:
    NSWindow* window;
};

void RunLoopFor(double seconds)
{
    NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:seconds];
    while ([limit timeIntervalSinceNow] > 0)
    {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.02]];
        [pool release];
    }
}

bool WriteScreenshot(NSView* view, const std::string& path, std::string& error)
{
    const NSRect bounds = [view bounds];
    NSBitmapImageRep* bitmap = [view bitmapImageRepForCachingDisplayInRect:bounds];
    if (bitmap == nil)
    {
        error = "could not draw the editor";
        return false;
    }
    [view cacheDisplayInRect:bounds toBitmapImageRep:bitmap];
    NSData* png = [bitmap representationUsingType:NSPNGFileType properties:[NSDictionary dictionary]];
    if (png == nil || ![png writeToFile:[NSString stringWithUTF8String:path.c_str()] atomically:YES])
    {
        error = "could not write " + Quote(path.c_str());
        return false;
    }
    return true;
}

int ShowEditor(CHostInstance& instance, const SEffectDescription& effect, const SEditorOptions& options)
{
    if (effect.guiFactory == nullptr)
    {
        ReportError("the effect has no editor");
        return ExitFailure;
    }
    AAX_IEffectGUI* editor = effect.guiFactory();
    if (editor == nullptr || editor->Initialize(&instance.Effect()) != AAX_SUCCESS)
    {
        delete editor;
        ReportError("the effect's editor could not be made");
        return ExitFailure;
    }
    AAX_Point size = {0.0f, 0.0f};
    const AAX_Result sized = editor->GetViewSize(&size);
    if (sized != AAX_SUCCESS)
        ReportWarning("the editor gave no size (result " + std::to_string(sized) + ")");
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(80, 80, ToPixels(size.horz), ToPixels(size.vert))
                                                   styleMask:NSTitledWindowMask | NSClosableWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window setReleasedWhenClosed:NO];
    const std::string title = effect.names.empty() ? std::string("Editor") : effect.names.front();
    [window setTitle:[NSString stringWithUTF8String:title.c_str()]];
    CViewContainer container(window);
    editor->SetViewContainer(&container);
    [window orderFront:nil];

    int status = ExitSuccess;
    if (!options.screenshotPath.empty())
    {
        RunLoopFor(options.afterMs / 1000.0);
        std::string error;
        if (!WriteScreenshot([window contentView], options.screenshotPath, error))
        {
            ReportError(error);
            status = ExitFailure;
        }
        else
        {
            std::printf("Wrote the editor (%d x %d) to %s\n", ToPixels(size.horz), ToPixels(size.vert),
                        options.screenshotPath.c_str());
        }
    }
    else
    {
        while ([window isVisible])
            RunLoopFor(0.1);
    }
    editor->SetViewContainer(nullptr);
    delete editor;
    [window close];
    [window release];
    return status;
}

} // namespace

int RunEditor(const std::vector<std::string>& arguments)
{
    SEditorOptions options;
    const int parsed = ParseEditorOptions(arguments, options);
    if (parsed != ExitSuccess)
        return parsed;
    if (!CanOpenDisplay())
    {
        ReportError("editor needs an X display (set DISPLAY, or run it under xvfb-run -a)");
        return ExitFailure;
    }
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    std::string error;
    CLoadedBundle bundle;
    const SEffectDescription* effect = nullptr;
    std::unique_ptr<CHostInstance> instance;
    int status = ExitFailure;
    if (!bundle.Load(options.bundlePath, error) || (effect = FirstEffect(bundle, error)) == nullptr
        || (instance = CreateInstance(*effect, 48000.0, error)) == nullptr)
    {
        ReportError(error);
    }
    else if (!ResolveParameterChanges(*instance, options.changes, error))
    {
        ReportError(error);
        status = ExitUsage;
    }
    else
    {
        status = ExitSuccess;
        for (const SParameterChange& change : options.changes)
            if (status == ExitSuccess && !ApplyParameterChange(*instance, change, error))
            {
                ReportError(error);
                status = ExitFailure;
            }
        if (status == ExitSuccess)
            status = ShowEditor(*instance, *effect, options);
        for (const std::string& problem : instance->Problems().Kept())
            ReportWarning("the plug-in " + problem);
    }
    instance.reset();
    [pool release];
    return status;
}

} // namespace TesselHost
