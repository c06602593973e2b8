// tessel-host editor BUNDLE [--param NAME=VALUE]... [--screenshot FILE.png [--after MS]]
//                    [--drag X,Y,DX,DY] [--seconds N]
// Opens the effect's editor as a host does: an instance and its editor through the factories, the
// editor's size, an X11 window of that size titled with the product name whose content view is the
// view container handed to the editor; the window follows the editor's size requests. Once the
// editor has drawn its first frame:
// - --drag sends a press at X,Y (pixels of the editor, from its top left), moves to X+DX,Y+DY and a
//   release to the window, as a user's drag, and prints the touches, set-value requests and
//   releases the host received, in order, then each touched parameter's value;
// - --seconds renders N seconds of noise through the instance, paced as real time, on the GUI
//   thread between its events (the drag happens during it);
// - --screenshot draws the container offscreen MS milliseconds after the first frame (500 by
//   default), or once the editor has shown the end of the rendering when that comes later, and
//   writes it as PNG.
// Without any of them it runs until the window is closed. Then the container goes, the editor,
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
#include <cstdlib>
#include <memory>

namespace TesselHost {

namespace {

const int DefaultScreenshotDelayMs = 500;
const int MaxScreenshotDelayMs = 600000;
const double MaxSeconds = 3600.0;
const int MaxDragPixels = 100000;
// Moves of a drag, and the run-loop time after each event, so that the editor sees a user's pace.
const int DragMoves = 10;
const double DragEventPause = 0.02;
// The editor's work is waited for in turns of its timers (see RunEditorTicks), counted in ticks of
// the shortest period they use: the first frame's, what a drag posts, and after the noise the
// refreshes that show its last blocks (the values the editor shows follow the plug-in every 50 ms).
const double EditorTickSeconds = 0.01;
const int FirstFrameTicks = 10;
const int SettleTicks = 25;
const int CatchUpTicks = 30;
const int NoiseBlockFrames = 512;

struct SDrag
{
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
};

struct SEditorOptions
{
    std::string bundlePath;
    std::vector<SParameterChange> changes;
    std::string screenshotPath;
    int afterMs = DefaultScreenshotDelayMs;
    bool afterGiven = false;
    bool dragGiven = false;
    SDrag drag;
    double seconds = 0.0;

    bool RunsUntilClosed() const { return screenshotPath.empty() && !dragGiven && seconds == 0.0; }
};

// "X,Y,DX,DY": four whole numbers of pixels.
bool ParseDrag(const std::string& text, SDrag& drag)
{
    int* const fields[] = {&drag.x, &drag.y, &drag.dx, &drag.dy};
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    for (size_t i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            if (position == end || *position != ',')
                return false;
            ++position;
        }
        const std::from_chars_result read = std::from_chars(position, end, *fields[i]);
        if (read.ec != std::errc() || std::abs(*fields[i]) > MaxDragPixels)
            return false;
        position = read.ptr;
    }
    return position == end;
}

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
        else if (error.empty() && reader.TakeOption("--drag", nullptr, value, error))
        {
            if (!ParseDrag(value, options.drag))
                return UsageError("the drag " + Quote(value.c_str()) + " is not X,Y,DX,DY in whole pixels");
            options.dragGiven = true;
        }
        else if (error.empty() && reader.TakeOption("--seconds", nullptr, value, error))
        {
            if (!ParseNumber(value, options.seconds) || !(options.seconds > 0.0 && options.seconds <= MaxSeconds))
                return UsageError("the seconds " + Quote(value.c_str()) + " are not a number above 0 and up to 3600");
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

double Now()
{
    return [NSDate timeIntervalSinceReferenceDate];
}

// Noise at about -10 dBFS through the instance, block by block, as fast as real time goes.
class CRealTimeNoise
{
public:
    CRealTimeNoise(CHostInstance& instance, double seconds)
        : instance(instance), total(static_cast<long long>(std::llround(seconds * instance.SampleRate())))
    {
    }

    void Start() { startTime = Now(); }
    bool IsDone() const { return rendered >= total; }
    double SecondsLeft() const { return static_cast<double>(total - rendered) / instance.SampleRate(); }

    // Renders the blocks whose time has come.
    void RenderDue()
    {
        if (startTime < 0.0)
            return;
        const long long due = std::min(total, static_cast<long long>((Now() - startTime) * instance.SampleRate()));
        CHostInstance* instances[] = {&instance};
        while (rendered < due)
        {
            const int32_t frames = static_cast<int32_t>(std::min<long long>(NoiseBlockFrames, total - rendered));
            for (int32_t c = 0; c < instance.InputChannelCount(); ++c)
            {
                float* channel = instance.InputChannel(c);
                for (int32_t i = 0; i < frames; ++i)
                {
                    seed = seed * 1664525u + 1013904223u;
                    channel[i] = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 0.6f;
                }
            }
            RenderBlock(instances, 1, frames);
            rendered += frames;
        }
    }

private:
    CHostInstance& instance;
    const long long total;
    long long rendered = 0;
    double startTime = -1.0;
    uint32_t seed = 1;
};

// Runs the GUI's run loop once, renders what is due and grants the values the editor asked for.
void RunOnce(CHostInstance& instance, CRealTimeNoise* noise)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.005]];
    [pool release];
    if (noise != nullptr)
        noise->RenderDue();
    instance.GrantAutomationRequests();
}

// Runs the GUI's run loop for the time.
void RunFor(double seconds, CHostInstance& instance, CRealTimeNoise* noise)
{
    const double end = Now() + seconds;
    do
    {
        RunOnce(instance, noise);
    } while (Now() < end);
}

// Runs the GUI's run loop until the editor's timers have had the given number of ticks. A timer
// fires at most once each time the loop runs, however late it is: counted the same way, the wait
// is the same amount of the editor's work whether the machine keeps the loop on time or is too
// busy to (then each tick takes a run of the loop, which takes longer).
void RunEditorTicks(int ticks, CHostInstance& instance, CRealTimeNoise* noise)
{
    double nextTick = Now() + EditorTickSeconds;
    for (int counted = 0; counted < ticks;)
    {
        RunOnce(instance, noise);
        const double now = Now();
        if (now >= nextTick)
        {
            ++counted;
            // The ticks it was too late for are skipped, as a timer's are.
            nextTick += EditorTickSeconds * std::floor((now - nextTick) / EditorTickSeconds + 1.0);
        }
    }
}

NSEvent* MouseEvent(NSWindow* window, NSEventType type, int x, int y)
{
    const NSRect content = [[window contentView] frame];
    return [NSEvent mouseEventWithType:type
                              location:NSMakePoint(x + 0.5, NSHeight(content) - 1 - y + 0.5)
                         modifierFlags:0
                             timestamp:0
                          windowNumber:[window windowNumber]
                               context:nil
                           eventNumber:0
                            clickCount:1
                              pressure:type == NSLeftMouseUp ? 0.0f : 1.0f];
}

void Drag(NSWindow* window, const SDrag& drag, CHostInstance& instance, CRealTimeNoise* noise)
{
    [window sendEvent:MouseEvent(window, NSLeftMouseDown, drag.x, drag.y)];
    RunFor(DragEventPause, instance, noise);
    for (int step = 1; step <= DragMoves; ++step)
    {
        [window sendEvent:MouseEvent(window, NSLeftMouseDragged, drag.x + drag.dx * step / DragMoves,
                                     drag.y + drag.dy * step / DragMoves)];
        RunFor(DragEventPause, instance, noise);
    }
    [window sendEvent:MouseEvent(window, NSLeftMouseUp, drag.x + drag.dx, drag.y + drag.dy)];
    RunEditorTicks(SettleTicks, instance, noise);
}

// P5 "B1 Gain"
std::string NameParameter(CHostInstance& instance, const std::string& identifier)
{
    const AAX_IParameter* parameter = instance.Effect().FindParameter(identifier.c_str());
    return identifier + (parameter != nullptr ? " " + Quote(parameter->GetName()) : std::string());
}

void PrintAutomationCalls(CHostInstance& instance)
{
    const std::vector<SAutomationCall>& calls = instance.AutomationCalls();
    if (calls.empty())
    {
        std::printf("The host received no automation calls.\n");
        return;
    }
    std::printf("The host received %zu automation calls:\n", calls.size());
    std::vector<std::string> touched;
    for (const SAutomationCall& call : calls)
    {
        const std::string name = NameParameter(instance, call.identifier);
        if (call.kind == SAutomationCall::Touch)
        {
            std::printf("  touch %s\n", name.c_str());
            if (std::find(touched.begin(), touched.end(), call.identifier) == touched.end())
                touched.push_back(call.identifier);
        }
        else if (call.kind == SAutomationCall::Release)
            std::printf("  release %s\n", name.c_str());
        else
        {
            std::string shown;
            AAX_CString text;
            const AAX_IParameter* parameter = instance.Effect().FindParameter(call.identifier.c_str());
            if (parameter != nullptr && parameter->GetValueString(call.normalizedValue, 32, &text))
                shown = " (" + Quote(text.Get()) + ")";
            std::printf("  set %s to %s%s\n", name.c_str(), FormatNumber(call.normalizedValue).c_str(), shown.c_str());
        }
    }
    for (const std::string& identifier : touched)
        if (const AAX_IParameter* parameter = instance.Effect().FindParameter(identifier.c_str()))
            std::printf("Now %s\n", DescribeValue(*parameter).c_str());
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

    std::unique_ptr<CRealTimeNoise> noise;
    if (options.seconds > 0.0)
        noise.reset(new CRealTimeNoise(instance, options.seconds));
    int status = ExitSuccess;
    if (options.RunsUntilClosed())
    {
        while ([window isVisible])
            RunFor(0.1, instance, nullptr);
    }
    else
    {
        // The first frame, then the noise starts.
        [window display];
        const double opened = Now();
        RunEditorTicks(FirstFrameTicks, instance, nullptr);
        if (noise != nullptr)
            noise->Start();
        if (options.dragGiven)
        {
            instance.RecordAutomationCalls();
            Drag(window, options.drag, instance, noise.get());
            PrintAutomationCalls(instance);
        }
        if (noise != nullptr)
        {
            while (!noise->IsDone())
                RunFor(std::min(0.1, noise->SecondsLeft()), instance, noise.get());
            std::printf("Rendered %s seconds of noise with the editor open\n", FormatNumber(options.seconds).c_str());
        }
        if (!options.screenshotPath.empty())
        {
            // The blocks rendered last reach the picture: all of the noise shows, however late
            // the editor's timers ran while it played.
            if (noise != nullptr)
                RunEditorTicks(CatchUpTicks, instance, nullptr);
            const double shotTime = opened + options.afterMs / 1000.0;
            if (Now() < shotTime)
                RunFor(shotTime - Now(), instance, nullptr);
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
    // The host is the active application while its user works in the editor. (GNUstep orders an
    // inactive application's windows relative to a window that does not exist when the display
    // has no window manager: an X error.)
    [NSApp activateIgnoringOtherApps:YES];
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
