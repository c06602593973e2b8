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
// one frame of the whole editor, every view marked dirty and drawn.
// The goal for opening is under 200 ms.

#include "Host/Session.h"

#import <AppKit/AppKit.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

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
};

const SBundle kBundles[] = {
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
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildOption) == 0)
        return OpenInChild(argv[2]);
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    RegisterCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    [pool release];
    return 0;
}
