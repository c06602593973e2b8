// What a user waits for and what the editor costs while it is open, each deliverable's bundle
// loaded as the host program loads it, its editor opened as a host opens one: through the
// editor factory, in a window of the editor's size on the display (tools/bench.sh starts Xvfb when
// no display is set).
//   EditorOpen/<Mono|Dual|Stereo>/cold
// from the editor factory to the first frame drawn (the window displayed), for the first editor of
// the variant in this process (the application started, the bundle loaded and an instance made
// before, not timed): one opening per run of the program, so run the filter "EditorOpen/.*/cold"
// several times for a median. The cold cases run before anything here opens an editor; the first
// of them also pays for the toolkit's first window and fonts.
//   EditorOpen/<Mono|Dual|Stereo>/warm
// the same, again and again in this process, each editor closed and deleted after its frame: one
// opening per repetition, read the median.
//   EditorRedraw/<Mono|Dual|Stereo>/tick
// the editor open while noise renders in real time (blocks of 256 frames, paced by the clock, as
// tessel-host --seconds does): "gui_ms_per_tick" is the processor time of this thread outside the
// render calls per model tick (the skin model ticks every 50 ms), which is what the meters and the
// analyser cost the GUI thread; one iteration is two seconds.
//   EditorRedraw/<Mono|Dual|Stereo>/frame
// one full frame of the open editor after a second of noise: the whole window marked dirty and
// displayed.
// Goal: opening under 200 ms.

#include "Host/Session.h"

#import <AppKit/AppKit.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <time.h>

namespace {

typedef std::chrono::steady_clock CClock;

const double kRate = 48000.0;
const int kBlock = 256;
const double kModelTickSeconds = 0.05;

struct SVariant
{
    const char* name;
    const char* binary;
};

const SVariant kVariants[] = {
    {"Mono", TESSEL_MONO_BUNDLE},
    {"Dual", TESSEL_DUAL_BUNDLE},
    {"Stereo", TESSEL_STEREO_BUNDLE},
};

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

// GNUstep ends the process when it finds no display: look first.
bool StartApplication()
{
    static const bool started = [] {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return false;
        XCloseDisplay(display);
        [NSApplication sharedApplication];
        return true;
    }();
    return started;
}

class CWindowContainer : public AAX_IViewContainer
{
public:
    explicit CWindowContainer(NSWindow* window) : window(window) {}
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

// A deliverable's instance with its editor open in a window, as a host has it.
class COpenEditor
{
public:
    COpenEditor(const TesselHost::SEffectDescription& effect, TesselHost::CHostInstance& instance)
    {
        window = [[NSWindow alloc] initWithContentRect:NSMakeRect(40, 40, 100, 100)
                                             styleMask:NSTitledWindowMask
                                               backing:NSBackingStoreBuffered
                                                 defer:NO];
        [window setReleasedWhenClosed:NO];
        container.reset(new CWindowContainer(window));
        editor = effect.guiFactory != nullptr ? effect.guiFactory() : nullptr;
        if (editor == nullptr || editor->Initialize(&instance.Effect()) != AAX_SUCCESS)
            return;
        AAX_Point size = {0.0f, 0.0f};
        editor->GetViewSize(&size);
        container->SetViewSize(size);
        editor->SetViewContainer(container.get());
        [window orderFront:nil];
        [window display];
        opened = true;
    }
    ~COpenEditor()
    {
        if (editor != nullptr)
            editor->SetViewContainer(nullptr);
        delete editor;
        [window close];
        [window release];
    }
    COpenEditor(const COpenEditor&) = delete;
    COpenEditor& operator=(const COpenEditor&) = delete;

    NSWindow* window = nil;
    std::unique_ptr<CWindowContainer> container;
    AAX_IEffectGUI* editor = nullptr;
    bool opened = false;
};

// A variant's bundle loaded once in this process, and an instance of its effect.
struct SLoaded
{
    TesselHost::CLoadedBundle bundle;
    const TesselHost::SEffectDescription* effect = nullptr;
    std::unique_ptr<TesselHost::CHostInstance> instance;
    std::string error;
    bool opened = false;
};

SLoaded* Load(const SVariant& variant)
{
    SLoaded* loaded = new SLoaded;
    if (loaded->bundle.Load(variant.binary, loaded->error))
        loaded->effect = TesselHost::FirstEffect(loaded->bundle, loaded->error);
    if (loaded->effect != nullptr)
        loaded->instance = TesselHost::CreateInstance(*loaded->effect, kRate, loaded->error);
    return loaded;
}

// Loaded on first use and kept for the process's life, as a host keeps a bundle.
SLoaded& Loaded(const SVariant& variant)
{
    static SLoaded* loaded[std::size(kVariants)] = {};
    // The benchmark library hands each case a copy of its variant: find it by name.
    size_t index = 0;
    while (index + 1 < std::size(kVariants) && std::strcmp(kVariants[index].name, variant.name) != 0)
        ++index;
    if (loaded[index] == nullptr)
        loaded[index] = Load(variant);
    return *loaded[index];
}

// Noise into the instance in real time: the blocks that are due by the clock are rendered.
class CRealTimeNoise
{
public:
    explicit CRealTimeNoise(TesselHost::CHostInstance& instance) : instance(instance), start(CClock::now()) {}

    // Renders what is due; returns the processor time the render calls took.
    double RenderDue()
    {
        const double due = Seconds(CClock::now() - start) * kRate;
        const double before = ThreadSeconds();
        TesselHost::CHostInstance* instances[] = {&instance};
        while (rendered + kBlock <= due)
        {
            for (int32_t c = 0; c < instance.InputChannelCount(); ++c)
            {
                float* channel = instance.InputChannel(c);
                for (int i = 0; i < kBlock; ++i)
                    channel[i] = noise(random);
            }
            TesselHost::RenderBlock(instances, 1, kBlock);
            instance.GrantAutomationRequests();
            rendered += kBlock;
        }
        return ThreadSeconds() - before;
    }

    // Runs the run loop for seconds, rendering between its events; the render's processor time.
    double RunFor(double seconds)
    {
        double renderSeconds = 0.0;
        const CClock::time_point end = CClock::now() + std::chrono::duration_cast<CClock::duration>(std::chrono::duration<double>(seconds));
        while (CClock::now() < end)
        {
            NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
            [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.002]];
            [pool release];
            renderSeconds += RenderDue();
        }
        return renderSeconds;
    }

private:
    TesselHost::CHostInstance& instance;
    CClock::time_point start;
    double rendered = 0.0;
    std::mt19937 random{11};
    std::uniform_real_distribution<float> noise{-0.3f, 0.3f};
};

// Seconds from the factory to the first frame, or a negative number (with error) on failure.
double TimeOpening(SLoaded& loaded, std::string& error)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    const CClock::time_point start = CClock::now();
    double seconds = -1.0;
    {
        COpenEditor open(*loaded.effect, *loaded.instance);
        loaded.opened = true;
        if (open.opened)
            seconds = Seconds(CClock::now() - start);
        else
            error = "the editor did not open";
    }
    [pool release];
    return seconds;
}

bool Ready(benchmark::State& state, const SVariant& variant, SLoaded*& loaded)
{
    if (!StartApplication())
    {
        state.SkipWithError("no display (tools/bench.sh starts Xvfb)");
        return false;
    }
    loaded = &Loaded(variant);
    if (loaded->instance == nullptr)
    {
        state.SkipWithError(loaded->error.c_str());
        return false;
    }
    return true;
}

// One opening per iteration; a warm case opens (and drops) the process's first editor of the
// variant before it measures, a cold one refuses to measure any other.
void EditorOpen(benchmark::State& state, const SVariant& variant, bool cold)
{
    SLoaded* loaded = nullptr;
    if (!Ready(state, variant, loaded))
        return;
    std::string error;
    if (cold && loaded->opened)
    {
        state.SkipWithError("an editor of this variant was opened before in this process");
        return;
    }
    if (!cold && !loaded->opened && TimeOpening(*loaded, error) < 0.0)
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
    {
        const double seconds = TimeOpening(*loaded, error);
        if (seconds < 0.0)
        {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// The editor open while noise renders: frame measures one full frame after a second of noise,
// otherwise the GUI thread's time per model tick.
void EditorRedraw(benchmark::State& state, const SVariant& variant, bool frame)
{
    SLoaded* loaded = nullptr;
    if (!Ready(state, variant, loaded))
        return;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    {
        COpenEditor open(*loaded->effect, *loaded->instance);
        CRealTimeNoise noise(*loaded->instance);
        noise.RunFor(frame ? 1.0 : 0.5); // meters and analyser moving before the measure
        if (frame)
        {
            NSView* content = [open.window contentView];
            for (auto _ : state)
            {
                [content setNeedsDisplay:YES];
                [open.window display];
            }
        }
        else
        {
            const double seconds = 2.0;
            double guiSeconds = 0.0;
            int64_t iterations = 0;
            for (auto _ : state)
            {
                const double before = ThreadSeconds();
                const double renderSeconds = noise.RunFor(seconds);
                guiSeconds += ThreadSeconds() - before - renderSeconds;
                ++iterations;
            }
            state.counters["gui_ms_per_tick"] =
                1000.0 * guiSeconds / (static_cast<double>(iterations) * seconds / kModelTickSeconds);
        }
    }
    [pool release];
}

// The cold cases first: each is the first editor of its variant in the process.
const bool kRegistered = [] {
    for (const SVariant& variant : kVariants)
        benchmark::RegisterBenchmark((std::string("EditorOpen/") + variant.name + "/cold").c_str(), EditorOpen, variant, true)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const SVariant& variant : kVariants)
    {
        benchmark::RegisterBenchmark((std::string("EditorOpen/") + variant.name + "/warm").c_str(), EditorOpen, variant, false)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("EditorRedraw/") + variant.name + "/tick").c_str(), EditorRedraw, variant, false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("EditorRedraw/") + variant.name + "/frame").c_str(), EditorRedraw, variant, true)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
