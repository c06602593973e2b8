// The deliverables' editors as a host shows them, in a program of their own (it opens windows, so
// it needs an X display; tools/bench.sh starts Xvfb when none is set):
//   EditorOpen/<Variant>/cold
// from the editor factory to the first frame drawn, the first time in a process: each iteration
// starts this program again as a child, which loads the bundle, makes an instance and reports
// the time its editor takes to open (the editor object made and initialised, the window, the view
// container handed over, the window drawn once);
//   EditorOpen/<Variant>/warm
// the same again and again in this process, the editor closed between openings;
//   EditorTick/<Variant>
// the GUI thread's processor time per tick of the skin model (50 ms) while another thread renders
// noise in real time, so that meters and analyser update: "gui_ms_per_tick";
//   EditorFullFrame/<Variant>
// one frame of the whole editor, every view marked dirty and drawn;
//   EditorInput/<Variant>/key and /click
// how fast the user's input reaches the screen: real input through the X server's test extension
// (Up and Down in turn with the pointer on band 1's gain knob; a click on band 1's Mute, on and off
// in turn), from the moment the server has taken it to the moment the server shows the control
// drawn anew, this program running the editor's loop as a host does meanwhile.
// The goal for opening is under 200 ms.

#include "Host/Application.h"
#include "Host/Session.h"
#include "Support/FilmStrip.h"
#include "Support/XTestCocoa.h"
#include "Support/XTestInput.h"

#import <AppKit/AppKit.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

typedef std::chrono::steady_clock CClock;

const double kRate = 48000.0;
const int kBlock = 512;
const double kModelTickSeconds = 0.05;
const char* const kChildOption = "--open-editor-child";

struct SBundle
{
    const char* name;
    const char* binary;
    const char* gainKnob; // band 1's first gain knob's film strip
};

const SBundle kBundles[] = {
    {"Mono", TESSEL_MONO_BUNDLE, "knob_gain.png"},
    {"Dual", TESSEL_DUAL_BUNDLE, "knob_small_bipolar.png"},
    {"Stereo", TESSEL_STEREO_BUNDLE, "knob_gain.png"},
};
// The frames of the gain knobs (one per decibel from -60 dB: a new editor's knob shows 0 dB) and of
// the buttons (off, on).
const int kKnobFrames = 121;
const int kKnobAtZeroFrame = 60;
const int kButtonFrames = 2;
// The longest an input may take to show before the case gives up: a hang.
const double kInputShownLimitSeconds = 30.0;

double Seconds(CClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

double ThreadSeconds()
{
    timespec time;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
}

void RunLoopFor(double seconds)
{
    NSDate* limit = [NSDate dateWithTimeIntervalSinceNow:seconds];
    while ([limit timeIntervalSinceNow] > 0)
    {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:limit];
        [pool release];
    }
}

class CContainer : public AAX_IViewContainer
{
public:
    explicit CContainer(NSWindow* window) : window(window) {}
    int32_t GetType() const override { return AAX_eViewContainer_Cocoa; }
    void* GetPtr() const override { return [window contentView]; }
    AAX_Result SetViewSize(const AAX_Point& size) override
    {
        [window setContentSize:NSMakeSize(std::max(1.0f, size.horz), std::max(1.0f, size.vert))];
        return AAX_SUCCESS;
    }

private:
    NSWindow* window;
};

// A bundle loaded with one instance, and its editor while it is open.
class CEditorRig
{
public:
    explicit CEditorRig(const char* binary)
    {
        [NSApplication sharedApplication];
        if (bundle.Load(binary, error) && (effect = TesselHost::FirstEffect(bundle, error)) != nullptr)
            instance = TesselHost::CreateInstance(*effect, kRate, error);
        if (instance != nullptr && effect->guiFactory == nullptr)
            error = "the effect has no editor";
    }
    ~CEditorRig() { Close(); }

    bool IsReady() const { return instance != nullptr && error.empty(); }
    const std::string& Error() const { return error; }
    TesselHost::CHostInstance& Instance() { return *instance; }
    NSView* Content() { return [window contentView]; }
    NSWindow* Window() { return window; }

    // From the factory to the first frame drawn; the seconds it took, negative on failure.
    double Open()
    {
        const CClock::time_point start = CClock::now();
        editor.reset(effect->guiFactory());
        if (editor == nullptr || editor->Initialize(&instance->Effect()) != AAX_SUCCESS)
            return -1.0;
        AAX_Point size = {1.0f, 1.0f};
        editor->GetViewSize(&size);
        window = [[NSWindow alloc] initWithContentRect:NSMakeRect(40, 40, std::max(1.0f, size.horz), std::max(1.0f, size.vert))
                                             styleMask:NSTitledWindowMask
                                               backing:NSBackingStoreBuffered
                                                 defer:NO];
        [window setReleasedWhenClosed:NO];
        container.reset(new CContainer(window));
        editor->SetViewContainer(container.get());
        [window orderFront:nil];
        [window display];
        return Seconds(CClock::now() - start);
    }

    void Close()
    {
        if (editor != nullptr)
            editor->SetViewContainer(nullptr);
        editor.reset();
        container.reset();
        if (window != nil)
        {
            [window close];
            [window release];
            window = nil;
        }
    }

private:
    std::string error;
    TesselHost::CLoadedBundle bundle;
    const TesselHost::SEffectDescription* effect = nullptr;
    std::unique_ptr<TesselHost::CHostInstance> instance;
    std::unique_ptr<AAX_IEffectGUI> editor;
    std::unique_ptr<CContainer> container;
    NSWindow* window = nil;
};

// Noise through the instance on a thread of its own, paced as real time, until stopped.
class CRealTimeNoise
{
public:
    explicit CRealTimeNoise(TesselHost::CHostInstance& instance) : instance(instance), thread([this] { Run(); }) {}
    ~CRealTimeNoise()
    {
        stop = true;
        thread.join();
    }

private:
    void Run()
    {
        TesselHost::CHostInstance* instances[] = {&instance};
        uint32_t seed = 1;
        CClock::time_point next = CClock::now();
        while (!stop)
        {
            for (int32_t c = 0; c < instance.InputChannelCount(); ++c)
                for (int i = 0; i < kBlock; ++i)
                {
                    seed = seed * 1664525u + 1013904223u;
                    instance.InputChannel(c)[i] = (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 0.6f;
                }
            TesselHost::RenderBlock(instances, 1, kBlock);
            next += std::chrono::duration_cast<CClock::duration>(std::chrono::duration<double>(kBlock / kRate));
            std::this_thread::sleep_until(next);
        }
    }

    TesselHost::CHostInstance& instance;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// The child's part of a cold opening: prints the seconds, or nothing on failure.
int OpenInChild(const char* binary)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    int status = 1;
    {
        CEditorRig rig(binary);
        const double seconds = rig.IsReady() ? rig.Open() : -1.0;
        if (seconds >= 0.0)
        {
            std::printf("%.9f\n", seconds);
            status = 0;
        }
    }
    [pool release];
    return status;
}

// Starts this program as a child that opens the bundle's editor once; its seconds, or negative.
double OpenInNewProcess(const char* binary)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    char self[] = "/proc/self/exe";
    char option[64];
    std::strncpy(option, kChildOption, sizeof(option) - 1);
    option[sizeof(option) - 1] = '\0';
    std::string path(binary);
    char* arguments[] = {self, option, &path[0], nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    char text[64] = {};
    ssize_t got = 0;
    if (spawned == 0)
    {
        for (ssize_t n; got < static_cast<ssize_t>(sizeof(text) - 1) && (n = read(channel[0], text + got, sizeof(text) - 1 - got)) > 0;)
            got += n;
    }
    close(channel[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(child, &status, 0);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got == 0)
        return -1.0;
    return std::atof(text);
}

void EditorOpenCold(benchmark::State& state, const char* binary)
{
    for (auto _ : state)
    {
        const double seconds = OpenInNewProcess(binary);
        if (seconds < 0.0)
        {
            state.SkipWithError("the child could not open the editor");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void EditorOpenWarm(benchmark::State& state, const char* binary)
{
    CEditorRig rig(binary);
    if (!rig.IsReady() || rig.Open() < 0.0)
    {
        state.SkipWithError(("the editor did not open: " + rig.Error()).c_str());
        return;
    }
    rig.Close();
    for (auto _ : state)
    {
        const double seconds = rig.Open();
        if (seconds < 0.0)
        {
            state.SkipWithError("the editor did not open");
            break;
        }
        state.SetIterationTime(seconds);
        state.PauseTiming();
        rig.Close();
        state.ResumeTiming();
    }
}

void EditorTick(benchmark::State& state, const char* binary)
{
    CEditorRig rig(binary);
    if (!rig.IsReady() || rig.Open() < 0.0)
    {
        state.SkipWithError(("the editor did not open: " + rig.Error()).c_str());
        return;
    }
    CRealTimeNoise noise(rig.Instance());
    RunLoopFor(0.5);
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state)
    {
        const double cpuStart = ThreadSeconds();
        const CClock::time_point start = CClock::now();
        RunLoopFor(1.0);
        const double used = ThreadSeconds() - cpuStart;
        cpu += used;
        wall += Seconds(CClock::now() - start);
        state.SetIterationTime(used);
    }
    state.counters["gui_ms_per_tick"] = wall > 0.0 ? 1000.0 * cpu / (wall / kModelTickSeconds) : 0.0;
    state.counters["gui_load_percent"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
}

void EditorFullFrame(benchmark::State& state, const char* binary)
{
    CEditorRig rig(binary);
    if (!rig.IsReady() || rig.Open() < 0.0)
    {
        state.SkipWithError(("the editor did not open: " + rig.Error()).c_str());
        return;
    }
    NSView* content = rig.Content();
    for (auto _ : state)
    {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        const CClock::time_point start = CClock::now();
        [content setNeedsDisplay:YES];
        [content display];
        state.SetIterationTime(Seconds(CClock::now() - start));
        [pool release];
    }
}

// Runs the editor's loop as a host does: the events that came, the host granting each value the
// editor asks for, then a wait of at most the time given for the next.
void RunHostLoopOnce(TesselHost::CHostInstance& instance, double waitSeconds)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSDate* until = [NSDate dateWithTimeIntervalSinceNow:waitSeconds];
    for (NSEvent* event; (event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                     untilDate:until
                                                        inMode:NSDefaultRunLoopMode
                                                       dequeue:YES]) != nil;
         until = [NSDate distantPast])
    {
        [NSApp sendEvent:event];
        instance.GrantAutomationRequests();
    }
    [pool release];
}

// A control of the editor as the screen shows it: its film strip and the frame it shows at first.
struct SControl
{
    const char* strip;
    int frames;
    int frame;
};

// The editor open and key, controls of it found on the screen, and real input given to them.
class CInputRig
{
public:
    CInputRig(CEditorRig& editor, const char* bundle, const std::vector<SControl>& controls) : editor(editor)
    {
        if (!input.IsAvailable())
        {
            error = "the display has no XTest extension";
            return;
        }
        [editor.Window() makeKeyAndOrderFront:nil];
        for (const SControl& control : controls)
        {
            SPlaced placed;
            if (!XTest::LoadStrip(bundle, control.strip, control.frames, placed.strip))
            {
                error = std::string("no film strip ") + control.strip;
                return;
            }
            // Once the screen shows the editor drawn, the control in that frame.
            XTest::SImage picture;
            int left = 0;
            int top = 0;
            const CClock::time_point limit = CClock::now() + std::chrono::seconds(30);
            bool found = false;
            while (!found && CClock::now() < limit)
            {
                RunHostLoopOnce(editor.Instance(), 0.01);
                found = XTest::CaptureContent(input, editor.Window(), picture)
                        && XTest::Locate(picture, placed.strip, control.frame, left, top);
            }
            if (!found || !XTest::ViewToRoot(editor.Content(), left, top, placed.rootLeft, placed.rootTop))
            {
                error = std::string("no ") + control.strip + " on the screen";
                return;
            }
            this->controls.push_back(placed);
        }
    }

    const std::string& Error() const { return error; }
    XTest::CXTestInput& Input() { return input; }

    // The pointer from the screen's corner (off the editor) onto the control's middle, so that it
    // enters the control whatever it rested on before, once the editor has taken the moves.
    void PointAt(size_t index)
    {
        input.MoveTo(0, 0);
        input.Sync();
        RunHostLoopOnce(editor.Instance(), 0.05);
        const SPlaced& control = controls[index];
        for (int off = 1; off >= 0; --off)
            input.MoveTo(control.rootLeft + control.strip.image.width / 2 + off, control.rootTop + control.strip.FrameHeight() / 2);
        input.Sync();
        RunHostLoopOnce(editor.Instance(), 0.05);
    }

    // The press of a click, handled by the editor before the release comes, as a hand is slower.
    void PressAndLetTheEditorTakeIt()
    {
        input.Press(XTest::eLeftButton);
        XTest::HandleInjectedInput(input, [this] { editor.Instance().GrantAutomationRequests(); });
    }

    // Gives the input and runs the editor's loop until the screen shows the control otherwise;
    // the seconds from the server's taking the input to that, negative when it never showed.
    double TimeToScreen(size_t index, const std::function<void()>& give)
    {
        XTest::SImage before;
        XTest::SImage now;
        if (!Capture(index, before))
            return -1.0;
        give();
        input.Sync();
        const CClock::time_point taken = CClock::now();
        while (Seconds(CClock::now() - taken) < kInputShownLimitSeconds)
        {
            RunHostLoopOnce(editor.Instance(), 0.0005);
            if (Capture(index, now) && now.rgba != before.rgba)
                return Seconds(CClock::now() - taken);
        }
        return -1.0;
    }

private:
    struct SPlaced
    {
        XTest::SStrip strip;
        int rootLeft = 0;
        int rootTop = 0;
    };

    bool Capture(size_t index, XTest::SImage& picture)
    {
        const SPlaced& control = controls[index];
        return input.Capture(control.rootLeft, control.rootTop, control.strip.image.width, control.strip.FrameHeight(), picture);
    }

    CEditorRig& editor;
    XTest::CXTestInput input;
    std::vector<SPlaced> controls;
    std::string error;
};

// Keys: Up and Down in turn on band 1's gain knob. Clicks: band 1's Mute and Solo in turn, each on
// and off (two clicks on one button in a row would make a double click).
void EditorInput(benchmark::State& state, const SBundle* bundle, bool click)
{
    CEditorRig rig(bundle->binary);
    if (!rig.IsReady() || rig.Open() < 0.0)
    {
        state.SkipWithError(("the editor did not open: " + rig.Error()).c_str());
        return;
    }
    const std::vector<SControl> controls = click
        ? std::vector<SControl>{{"button_mute.png", kButtonFrames, 0}, {"button_solo.png", kButtonFrames, 0}}
        : std::vector<SControl>{{bundle->gainKnob, kKnobFrames, kKnobAtZeroFrame}};
    CInputRig user(rig, bundle->binary, controls);
    if (!user.Error().empty())
    {
        state.SkipWithError(user.Error().c_str());
        return;
    }
    XTest::CXTestInput& input = user.Input();
    size_t turn = 0;
    for (auto _ : state)
    {
        const size_t control = turn % controls.size();
        state.PauseTiming();
        if (click || turn == 0)
            user.PointAt(control);
        // A click counts from its release, which turns the button on or off.
        if (click)
            user.PressAndLetTheEditorTakeIt();
        state.ResumeTiming();
        const double seconds = user.TimeToScreen(control, [&] {
            if (click)
                input.Release(XTest::eLeftButton);
            else
                input.Key(turn % 2 == 0 ? "Up" : "Down");
        });
        ++turn;
        if (seconds < 0.0)
        {
            state.SkipWithError("the input never showed on the screen");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void RegisterCases()
{
    for (const SBundle& bundle : kBundles)
    {
        const std::string name(bundle.name);
        benchmark::RegisterBenchmark(("EditorOpen/" + name + "/cold").c_str(), EditorOpenCold, bundle.binary)
            ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("EditorOpen/" + name + "/warm").c_str(), EditorOpenWarm, bundle.binary)
            ->UseManualTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("EditorTick/" + name).c_str(), EditorTick, bundle.binary)
            ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("EditorFullFrame/" + name).c_str(), EditorFullFrame, bundle.binary)
            ->UseManualTime()->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
        for (const bool click : {false, true})
            benchmark::RegisterBenchmark(("EditorInput/" + name + (click ? "/click" : "/key")).c_str(), EditorInput, &bundle, click)
                ->UseManualTime()->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildOption) == 0)
        return OpenInChild(argv[2]);
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    // The application launched and active, as a host's is: its windows take the user's input.
    TesselHost::FinishLaunching();
    RegisterCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    [pool release];
    return 0;
}
