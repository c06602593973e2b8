// tessel-host editor BUNDLE [--param NAME=VALUE]... [--screenshot FILE.png [--after MS]]
//                    [--drag|--click|--right-click|--double-click|--key|--type VALUE]... [--seconds N]
// Opens the effect's editor as a host does: an instance and its editor through the factories, the
// editor's size, an X11 window of that size titled with the bundle's name (placed apart from the
// editor windows of other runs, EditorPlacement.h) whose content view is the view container handed
// to the editor; the window follows the editor's size requests.
//
// The session's loop hands every queued event (the user's mouse and keys, the window manager's
// close request) to the application, renders the noise that is due, grants the values the editor
// asked for and prints each automation call as it arrives. It ends when the window is closed, on
// SIGINT or SIGTERM, or, with a script, once the script is done. The close and the signals are seen
// in any loop the application runs (SessionStops.h): the host takes its view container back there
// and then, so that a menu or a dialog the editor has open ends as a cancel and the session's loop
// gets back to its end. Once the editor has drawn its first frame:
// - the gestures (--drag, --click, --right-click, --double-click, --key, --type) are played in the
//   order given, as a user makes them, through the application's event queue; after each one the
//   host prints the touches, set-value requests and releases it received, then each touched
//   parameter's value. A click or a drag that would press outside the editor is a usage error,
//   found as soon as the editor has given its size, before the window opens;
// - --seconds renders N seconds of noise through the instance, paced as real time, on the GUI
//   thread between its events (the gestures happen during it);
// - --screenshot draws the container offscreen MS milliseconds after the first frame (500 by
//   default), or once the editor has shown the end of the rendering when that comes later, and
//   writes it as PNG. The file is written as every output of the host (OutputFile.h), and opened,
//   with its checks, before the editor: a path it refuses ends the command before any window. A
//   stop that comes before the picture is in place (also while it waits for its time) leaves the
//   file that was there as it was; a signal while the picture waits for room in a pipe ends the
//   process at once.
// With a script or --seconds nobody is taken to watch the display: the editor's alerts are answered
// OK, its file dialogs Cancel (UnattendedDialogs.h) and its menus dismissed (UnattendedMenus.h).
// Then the container goes (the host waits for an editor that closes once its menus and dialogs
// have returned to take its view out), the editor, the instance, in that order; the calls the
// editor makes as it closes (the releases of the gestures it still held open: a value dialog, a key
// held) are printed before the values of the parameters touched.

#include "Host/Application.h"
#include "Host/Commands.h"
#include "Host/EditorGestures.h"
#include "Host/EditorPlacement.h"
#include "Host/OutputFile.h"
#include "Host/ParameterLookup.h"
#include "Host/Session.h"
#include "Host/SessionStops.h"
#include "Host/Texts.h"
#include "Host/UnattendedDialogs.h"
#include "Host/UnattendedMenus.h"

#import <AppKit/AppKit.h>
#import <GNUstepGUI/GSDisplayServer.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace TesselHost {

namespace {

const int DefaultScreenshotDelayMs = 500;
const int MaxScreenshotDelayMs = 600000;
const double MaxSeconds = 3600.0;
// The longest the loop waits for an event before it renders and grants again.
const double LoopWaitSeconds = 0.02;
// The longest the host waits for the editor to leave its window once the session is over.
const double LeaveSeconds = 10.0;
// The time after each event of a gesture, a user's pace.
const double GestureEventPause = 0.02;
// The editor's work is waited for in turns of its timers (see CEditorSession::RunTicks), counted
// in ticks of the shortest period they use: the first frame's, what a gesture posts, and after the
// noise the refreshes that show its last blocks (the values the editor shows follow the plug-in
// every 50 ms).
const double EditorTickSeconds = 0.01;
const int FirstFrameTicks = 10;
const int SettleTicks = 25;
const int CatchUpTicks = 30;
const int NoiseBlockFrames = 512;

struct SEditorOptions
{
    std::string bundlePath;
    std::vector<SParameterChange> changes;
    std::string screenshotPath;
    int afterMs = DefaultScreenshotDelayMs;
    bool afterGiven = false;
    std::vector<SGesture> gestures;
    double seconds = 0.0;

    bool RunsUntilClosed() const { return screenshotPath.empty() && gestures.empty() && seconds == 0.0; }
};

int ParseEditorOptions(const std::vector<std::string>& arguments, SEditorOptions& options)
{
    CArgumentReader reader(arguments);
    std::vector<std::string> positional;
    while (!reader.AtEnd())
    {
        std::string value;
        std::string error;
        SGesture gesture;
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
                return UsageError("the delay " + QuoteGiven(value) + " is not a number of milliseconds from 0 to 600000");
            options.afterGiven = true;
        }
        else if (error.empty() && reader.TakeOption("--seconds", nullptr, value, error))
        {
            if (!ParseNumber(value, options.seconds) || !(options.seconds > 0.0 && options.seconds <= MaxSeconds))
                return UsageError("the seconds " + QuoteGiven(value) + " are not a number above 0 and up to 3600");
        }
        else if (error.empty() && TakeGesture(reader, gesture, error))
        {
            if (!error.empty())
                return UsageError(error);
            options.gestures.push_back(gesture);
        }
        else if (!error.empty())
            return UsageError(error);
        else if (reader.TakePositional(value))
            positional.push_back(value);
        else
            return UsageError("editor does not know the option " + QuoteGiven(reader.Current()));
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

// Hands an event to the application. GNUstep may queue the press of a quick click behind its
// release (the first click a process receives comes so), and a window drops a release it saw no
// press for: a release goes after the press of the same button and window still queued behind it.
void SendInOrder(NSEvent* event)
{
    const NSEventType type = [event type];
    if (type == NSLeftMouseUp || type == NSRightMouseUp)
    {
        const NSUInteger mask = type == NSLeftMouseUp ? NSLeftMouseDownMask : NSRightMouseDownMask;
        NSEvent* press = [NSApp nextEventMatchingMask:mask untilDate:[NSDate distantPast] inMode:NSDefaultRunLoopMode dequeue:NO];
        if (press != nil && [press windowNumber] == [event windowNumber] && [press timestamp] <= [event timestamp])
            [NSApp sendEvent:[NSApp nextEventMatchingMask:mask
                                                untilDate:[NSDate distantPast]
                                                   inMode:NSDefaultRunLoopMode
                                                  dequeue:YES]];
    }
    [NSApp sendEvent:event];
}

// P5 "B1 Gain"
std::string NameParameter(CHostInstance& instance, const std::string& identifier)
{
    const AAX_IParameter* parameter = instance.Effect().FindParameter(identifier.c_str());
    return identifier + (parameter != nullptr ? " " + Quote(parameter->GetName()) : std::string());
}

// touch P5 "B1 Gain" / set P5 "B1 Gain" to 0.5 ("+0.0 dB") / release P5 "B1 Gain"
std::string DescribeCall(CHostInstance& instance, const SAutomationCall& call)
{
    const std::string name = NameParameter(instance, call.identifier);
    if (call.kind == SAutomationCall::Touch)
        return "touch " + name;
    if (call.kind == SAutomationCall::Release)
        return "release " + name;
    std::string shown;
    AAX_CString text;
    const AAX_IParameter* parameter = instance.Effect().FindParameter(call.identifier.c_str());
    if (parameter != nullptr && parameter->GetValueString(call.normalizedValue, 32, &text))
        shown = " (" + Quote(text.Get()) + ")";
    return "set " + name + " to " + FormatNumber(call.normalizedValue) + shown;
}

// The parameters the editor touched, in the order of their first touch, with their values now.
class CTouchedParameters
{
public:
    void Note(const SAutomationCall& call)
    {
        if (call.kind == SAutomationCall::Touch && std::find(touched.begin(), touched.end(), call.identifier) == touched.end())
            touched.push_back(call.identifier);
    }
    void Print(CHostInstance& instance) const
    {
        for (const std::string& identifier : touched)
            if (const AAX_IParameter* parameter = instance.Effect().FindParameter(identifier.c_str()))
                std::printf("Now %s\n", DescribeValue(*parameter).c_str());
    }

private:
    std::vector<std::string> touched;
};

// The calls of one scripted gesture, counted first, then the values of what it touched.
void PrintGestureCalls(CHostInstance& instance, const std::vector<SAutomationCall>& calls)
{
    if (calls.empty())
    {
        std::printf("The host received no automation calls.\n");
        return;
    }
    std::printf("The host received %zu automation calls:\n", calls.size());
    CTouchedParameters touched;
    for (const SAutomationCall& call : calls)
    {
        std::printf("  %s\n", DescribeCall(instance, call).c_str());
        touched.Note(call);
    }
    touched.Print(instance);
}

// The editor's picture as PNG, or nil with the reason.
NSData* DrawScreenshot(NSView* view, std::string& error)
{
    const NSRect bounds = [view bounds];
    NSBitmapImageRep* bitmap = [view bitmapImageRepForCachingDisplayInRect:bounds];
    if (bitmap == nil)
    {
        error = "could not draw the editor";
        return nil;
    }
    [view cacheDisplayInRect:bounds toBitmapImageRep:bitmap];
    NSData* png = [bitmap representationUsingType:NSPNGFileType properties:[NSDictionary dictionary]];
    if (png == nil)
        error = "could not make a PNG image of the editor";
    return png;
}

// The view container the host hands the editor, taken back once: when the session ends, or as
// soon as a stop comes (the editor then ends the menu or dialog it has open as a cancel).
class CHandedContainer : public IStopListener
{
public:
    explicit CHandedContainer(AAX_IEffectGUI& editor) : editor(editor) {}

    // A stop may come while the editor opens in it (an alert about its skin): it is taken back
    // there.
    void Hand(AAX_IViewContainer& container)
    {
        state = eHanded;
        editor.SetViewContainer(&container);
    }
    void TakeBack()
    {
        if (state != eHanded)
            return;
        state = eTakenBack;
        editor.SetViewContainer(nullptr);
    }

    void OnStopAsked() override
    {
        // A signal while the editor opens before it has a container (an alert about its skin, shown
        // while the host asks for its size): nothing is open that could be lost, and the editor
        // could not be told, so the process ends as the signal ends it.
        if (state == eOpening)
            CSessionStops::EndAsSignalled();
        TakeBack();
    }

private:
    AAX_IEffectGUI& editor;
    enum EState
    {
        eOpening,
        eHanded,
        eTakenBack,
    } state = eOpening;
};

// The open editor and the loop that serves it.
class CEditorSession : public IGestureTarget
{
public:
    CEditorSession(CHostInstance& instance, NSWindow* window, const CSessionStops& stops, CRealTimeNoise* noise)
        : instance(instance), window(window), stops(stops), noise(noise)
    {
        instance.RecordAutomationCalls();
    }
    ~CEditorSession()
    {
        if (pointerDisplay != nullptr)
            XCloseDisplay(pointerDisplay);
    }
    CEditorSession(const CEditorSession&) = delete;
    CEditorSession& operator=(const CEditorSession&) = delete;

    // Whether the window's close or a signal asked to stop.
    bool IsStopAsked() const { return stops.IsCloseAsked() || CSessionStops::Received() != 0; }
    // Whether the user closed the window or a stop was asked for.
    bool IsOver() const { return ![window isVisible] || IsStopAsked(); }

    // One round: the events queued (waiting up to the time for the first), the noise due and the
    // values asked for.
    void RunOnce(double wait)
    {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        NSDate* until = [NSDate dateWithTimeIntervalSinceNow:std::max(0.0, wait)];
        for (NSEvent* event; (event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                         untilDate:until
                                                            inMode:NSDefaultRunLoopMode
                                                           dequeue:YES]) != nil;
             until = [NSDate distantPast])
            SendInOrder(event);
        [pool release];
        if (noise != nullptr)
            noise->RenderDue();
        instance.GrantAutomationRequests();
    }

    void RunFor(double seconds)
    {
        const double end = Now() + seconds;
        do
            RunOnce(std::min(LoopWaitSeconds, end - Now()));
        while (Now() < end && !IsStopAsked());
    }

    // Runs rounds until the editor's timers have had the given number of ticks. A timer fires at
    // most once a round, however late it is: counted the same way, the wait is the same amount of
    // the editor's work whether the machine keeps the loop on time or is too busy to (then each
    // tick takes a round, which takes longer).
    void RunTicks(int ticks)
    {
        double nextTick = Now() + EditorTickSeconds;
        for (int counted = 0; counted < ticks && !IsStopAsked();)
        {
            RunOnce(std::min(LoopWaitSeconds, std::max(0.0, nextTick - Now())));
            const double now = Now();
            if (now >= nextTick)
            {
                ++counted;
                // The ticks it was too late for are skipped, as a timer's are.
                nextTick += EditorTickSeconds * std::floor((now - nextTick) / EditorTickSeconds + 1.0);
            }
        }
    }

    // Until the window is closed or a signal comes, printing each call as it arrives.
    void RunUntilClosed()
    {
        while (!IsOver())
        {
            RunOnce(LoopWaitSeconds);
            PrintArrivedCalls();
        }
    }

    // The calls that arrived since the last round, each on its line.
    void PrintArrivedCalls()
    {
        for (const SAutomationCall& call : instance.TakeAutomationCalls())
        {
            std::printf("  %s\n", DescribeCall(instance, call).c_str());
            touched.Note(call);
        }
        std::fflush(stdout);
    }

    // Once the container is taken back: an editor that had a menu or a dialog open closes once
    // they have returned, at the top level of the loop, and takes its view out of the container
    // then. Rounds run until it has (ten seconds at most: the host ends in any case).
    void WaitForEditorToLeave()
    {
        const double end = Now() + LeaveSeconds;
        while ([[[window contentView] subviews] count] > 0 && Now() < end)
            RunOnce(LoopWaitSeconds);
    }

    // Once the editor is gone: the value of every parameter it touched.
    void PrintTouchedValues() { touched.Print(instance); }

    void Play(const SGesture& gesture)
    {
        // Out before what the gesture leads to is noted on the error stream (an alert answered, a
        // menu dismissed), so that the two streams read in order together.
        std::printf("%s\n", DescribeGesture(gesture).c_str());
        std::fflush(stdout);
        instance.TakeAutomationCalls();
        PlayGesture(gesture, *this);
        // What the gesture posted is handled before its calls are printed.
        RunTicks(SettleTicks);
        PrintGestureCalls(instance, instance.TakeAutomationCalls());
        std::fflush(stdout);
    }

    // IGestureTarget
    NSWindow* GetEditorWindow() override { return window; }
    void Deliver(NSEvent* event) override
    {
        [NSApp postEvent:event atStart:NO];
        // Handled with whatever it caused (redraws, posted work), at a user's pace.
        RunFor(GestureEventPause);
    }
    // The real pointer goes where the gesture starts, so that what asks the window server where the
    // mouse is (a menu opened at the pointer) finds it there.
    void MovePointer(NSPoint inWindow) override
    {
        if (pointerDisplay == nullptr)
            pointerDisplay = XOpenDisplay(nullptr);
        if (pointerDisplay == nullptr)
            return;
        const NSPoint screen = [window convertBaseToScreen:inWindow];
        const NSRect frame = [([window screen] != nil ? [window screen] : [NSScreen mainScreen]) frame];
        XWarpPointer(pointerDisplay, None, DefaultRootWindow(pointerDisplay), 0, 0, 0, 0, static_cast<int>(screen.x),
                     static_cast<int>(NSMaxY(frame) - screen.y));
        XSync(pointerDisplay, False);
    }

private:
    CHostInstance& instance;
    NSWindow* window;
    const CSessionStops& stops;
    CRealTimeNoise* noise;
    CTouchedParameters touched;
    Display* pointerDisplay = nullptr;
};

// The bundle's name, the last part of the effect's identifier ("com.halvardaudio.TesselMixerMono"):
// the same form for every bundle. The effect's names are made for the fixed-width fields of hosts
// and control surfaces and shorten each variant its own way ("... Mixer M", "... Mixer Dual").
std::string WindowTitle(const SEffectDescription& effect)
{
    const std::string& identifier = effect.identifier;
    const std::string::size_type dot = identifier.rfind('.');
    std::string name = dot == std::string::npos ? identifier : identifier.substr(dot + 1);
    if (name.empty())
        name = effect.names.empty() ? std::string("Editor") : effect.names.front();
    return name;
}

// screenshot: the open output of --screenshot, or null.
int ShowEditor(CHostInstance& instance, const SEffectDescription& effect, const SEditorOptions& options, COutputFile* screenshot)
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
    // Nobody watches the display in these modes: the alerts and file dialogs the editor opens
    // (from its first size on) are answered, its menus dismissed.
    std::unique_ptr<CUnattendedDialogs> unattended;
    std::unique_ptr<CUnattendedMenus> unattendedMenus;
    if (!options.RunsUntilClosed())
    {
        unattended.reset(new CUnattendedDialogs);
        unattendedMenus.reset(new CUnattendedMenus);
    }
    CHandedContainer handed(*editor);
    CSessionStops stops(handed);
    AAX_Point size = {0.0f, 0.0f};
    const AAX_Result sized = editor->GetViewSize(&size);
    const int width = ToPixels(size.horz);
    const int height = ToPixels(size.vert);
    if (sized != AAX_SUCCESS)
        ReportWarning("the editor gave no size (result " + std::to_string(sized) + ")");
    // Where the gestures press is checked once the editor's size is known, before any is played:
    // a press beside the editor reaches nothing the user could have meant.
    for (const SGesture& gesture : options.gestures)
    {
        if (sized != AAX_SUCCESS || PressesWithin(gesture, width, height))
            continue;
        delete editor;
        return UsageError(gesture.given + " presses outside the editor, whose " + std::to_string(width) + " x " + std::to_string(height)
                          + " pixels go from 0,0 to " + std::to_string(width - 1) + "," + std::to_string(height - 1)
                          + "; no gesture was played");
    }
    NSWindow* window = stops.MakeWindow(NSMakeRect(80, 80, width, height));
    const std::string title = WindowTitle(effect);
    [window setTitle:[NSString stringWithUTF8String:title.c_str()]];
    // Apart from the editors already open (each run would open at that same place).
    int right = 0;
    int down = 0;
    if (FindEditorPlace(reinterpret_cast<unsigned long>([GSCurrentServer() windowDevice:static_cast<int>([window windowNumber])]), right, down))
        [window setFrameOrigin:NSMakePoint(NSMinX([window frame]) + right, NSMinY([window frame]) - down)];
    CViewContainer container(window);
    handed.Hand(container);
    [window makeKeyAndOrderFront:nil];

    std::unique_ptr<CRealTimeNoise> noise;
    if (options.seconds > 0.0)
        noise.reset(new CRealTimeNoise(instance, options.seconds));
    CEditorSession session(instance, window, stops, noise.get());
    int status = ExitSuccess;
    if (options.RunsUntilClosed())
    {
        std::printf("The editor takes the mouse and the keyboard until its window is closed:\n");
        std::fflush(stdout);
        session.RunUntilClosed();
    }
    else
    {
        // The first frame, then the noise starts.
        [window display];
        const double opened = Now();
        session.RunTicks(FirstFrameTicks);
        if (noise != nullptr)
            noise->Start();
        for (const SGesture& gesture : options.gestures)
            if (!session.IsOver())
                session.Play(gesture);
        if (noise != nullptr)
        {
            while (!noise->IsDone() && !session.IsOver())
                session.RunFor(std::min(0.1, noise->SecondsLeft()));
            if (noise->IsDone())
            {
                std::printf("Rendered %s seconds of noise with the editor open\n", FormatNumber(options.seconds).c_str());
                std::fflush(stdout);
            }
        }
        if (screenshot != nullptr && !session.IsOver())
        {
            // The blocks rendered last reach the picture: all of the noise shows, however late
            // the editor's timers ran while it played.
            if (noise != nullptr)
                session.RunTicks(CatchUpTicks);
            const double shotTime = opened + options.afterMs / 1000.0;
            if (Now() < shotTime)
                session.RunFor(shotTime - Now());
        }
        // A stop while the picture waited for its time leaves the file as it was.
        if (screenshot != nullptr && !session.IsOver())
        {
            std::string error;
            NSData* png = DrawScreenshot([window contentView], error);
            bool written = false;
            if (png != nil)
            {
                // The write may wait for ever on a pipe nobody reads, where no loop hears a stop:
                // one ends the process at once, the old file left as it was. One that came while
                // the editor was drawn leaves it too.
                const CSessionStops::CEndsAtOnce atOnce;
                written = !session.IsStopAsked() && screenshot->Write([png bytes], [png length], error)
                          && screenshot->Commit(error);
            }
            if (written)
            {
                std::printf("Wrote the editor (%d x %d) to %s\n", width, height, options.screenshotPath.c_str());
            }
            else if (!error.empty())
            {
                ReportError(error);
                status = ExitFailure;
            }
        }
    }
    // Closing ends the gestures the editor still held open (a value dialog, a key held): their
    // releases are the host's last calls.
    handed.TakeBack();
    session.WaitForEditorToLeave();
    delete editor;
    if (options.RunsUntilClosed())
    {
        session.PrintArrivedCalls();
        session.PrintTouchedValues();
    }
    else
    {
        const std::vector<SAutomationCall> closing = instance.TakeAutomationCalls();
        if (!closing.empty())
        {
            std::printf("As the editor closed:\n");
            PrintGestureCalls(instance, closing);
        }
    }
    [window close];
    [window release];
    if (const int signal = CSessionStops::Received())
        ReportNote(std::string("the editor was closed on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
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
    FinishLaunching();
    std::string error;
    SOpenedEffect opened;
    const std::unique_ptr<CHostInstance>& instance = opened.instance;
    int status = ExitFailure;
    if (!opened.Open(options.bundlePath, 48000.0, error))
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
        // The picture's file is checked and opened before the editor, as a render's output is
        // before the rendering: a path it refuses costs no session.
        COutputFile screenshot;
        if (status == ExitSuccess && !options.screenshotPath.empty()
            && !screenshot.Open(options.screenshotPath, {SReadFile{opened.bundle.BinaryPath(), "the bundle's binary"}}, error))
        {
            ReportError(error);
            status = ExitFailure;
        }
        if (status == ExitSuccess)
            status = ShowEditor(*instance, *opened.effect, options, options.screenshotPath.empty() ? nullptr : &screenshot);
        for (const std::string& problem : instance->Problems().Kept())
            ReportWarning("the plug-in " + problem);
    }
    opened.instance.reset();
    [pool release];
    // A signal that ended the session ends the process as it would have, once all is closed.
    CSessionStops::EndAsSignalled();
    return status;
}

} // namespace TesselHost
