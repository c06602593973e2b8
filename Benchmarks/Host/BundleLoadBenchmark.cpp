// What a host waits for before a deliverable can play: the bundle loaded through its entry points
// (binary mapped, library started, description read), then an instance made through its factory
// and initialised at 48 kHz, as the host program does.
//   BundleLoad/<Mono|Dual|Stereo>/cold
// the first load of the bundle in a process: every iteration forks a child of this program, which
// loads the bundle and makes the instance once and reports its times. What this program has mapped
// already (the C++ library, the drawing and XML libraries the framework links) is there for the
// child too; the rest (the bundle, the Objective-C runtime and Foundation with what they bring)
// is loaded afresh. "libraries" counts the shared objects the load added to the process.
//   BundleLoad/<Mono|Dual|Stereo>/warm
// the bundle loaded, started, described, an instance made and initialised, then everything let go,
// again and again in this process: the binary and the libraries it brings stay mapped once loaded.
// Both report the iteration time (load + instance), "load_ms" and "instance_ms" apart and "cpu_ms",
// the processor time of both (on a busy machine the wall-clock times wait for a processor). The cold
// cases run first; they refuse to run once a bundle of theirs is mapped here.

#include "Host/Session.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace BundleLoadBenchmarks {

namespace {

typedef std::chrono::steady_clock CClock;

const double kRate = 48000.0;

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

// One load with an instance: the seconds of each step, or the reason it failed.
struct SLoadTimes
{
    double load = 0;
    double instance = 0;
    double cpu = 0;
    int libraries = 0;
    char problem[256] = {};
};

int CountLoadedObjects()
{
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* data) { ++*static_cast<int*>(data); return 0; }, &count);
    return count;
}

double Seconds(CClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The processor time of this process (every thread), in seconds.
double ProcessSeconds()
{
    timespec time;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
}

SLoadTimes LoadWithInstance(const char* binary)
{
    SLoadTimes times;
    std::string error;
    const int before = CountLoadedObjects();
    const double cpuStart = ProcessSeconds();
    const CClock::time_point start = CClock::now();
    TesselHost::CLoadedBundle bundle;
    const TesselHost::SEffectDescription* effect = nullptr;
    if (bundle.Load(binary, error))
        effect = TesselHost::FirstEffect(bundle, error);
    const CClock::time_point loaded = CClock::now();
    times.libraries = CountLoadedObjects() - before;
    if (effect != nullptr)
    {
        std::unique_ptr<TesselHost::CHostInstance> instance = TesselHost::CreateInstance(*effect, kRate, error);
        const CClock::time_point created = CClock::now();
        if (instance != nullptr)
            error.clear();
        times.load = Seconds(loaded - start);
        times.instance = Seconds(created - loaded);
        times.cpu = ProcessSeconds() - cpuStart;
    }
    if (!error.empty())
        std::strncpy(times.problem, error.c_str(), sizeof(times.problem) - 1);
    return times;
}

// Runs LoadWithInstance in a child process forked from this one and reads its times back.
SLoadTimes LoadWithInstanceInChild(const char* binary)
{
    SLoadTimes times;
    int channel[2];
    if (pipe(channel) != 0)
    {
        std::strncpy(times.problem, "no pipe for the child's report", sizeof(times.problem) - 1);
        return times;
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const SLoadTimes measured = LoadWithInstance(binary);
        const ssize_t written = write(channel[1], &measured, sizeof(measured));
        _exit(written == static_cast<ssize_t>(sizeof(measured)) ? 0 : 1);
    }
    close(channel[1]);
    if (child < 0)
    {
        close(channel[0]);
        std::strncpy(times.problem, "cannot fork a child to load the bundle in", sizeof(times.problem) - 1);
        return times;
    }
    const ssize_t got = read(channel[0], &times, sizeof(times));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof(times)) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        times = SLoadTimes();
        std::strncpy(times.problem, "the child loading the bundle did not report", sizeof(times.problem) - 1);
    }
    return times;
}

bool IsMapped(const char* binary)
{
    void* handle = dlopen(binary, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

// Sums of the iterations' times.
struct STotals
{
    double load = 0;
    double instance = 0;
    double cpu = 0;

    void Add(const SLoadTimes& times)
    {
        load += times.load;
        instance += times.instance;
        cpu += times.cpu;
    }
};

void Report(benchmark::State& state, const STotals& totals, int libraries)
{
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["load_ms"] = 1e3 * totals.load / n;
    state.counters["instance_ms"] = 1e3 * totals.instance / n;
    state.counters["cpu_ms"] = 1e3 * totals.cpu / n;
    state.counters["libraries"] = libraries;
}

void BundleLoadCold(benchmark::State& state, const SBundle& bundle)
{
    if (IsMapped(bundle.binary))
    {
        state.SkipWithError("the bundle is loaded in this process already: run the cold cases first");
        return;
    }
    STotals totals;
    int libraries = 0;
    for (auto _ : state)
    {
        const SLoadTimes times = LoadWithInstanceInChild(bundle.binary);
        if (times.problem[0] != '\0')
        {
            state.SkipWithError(times.problem);
            return;
        }
        state.SetIterationTime(times.load + times.instance);
        totals.Add(times);
        libraries = times.libraries;
    }
    Report(state, totals, libraries);
}

void BundleLoadWarm(benchmark::State& state, const SBundle& bundle)
{
    const SLoadTimes first = LoadWithInstance(bundle.binary);
    if (first.problem[0] != '\0')
    {
        state.SkipWithError(first.problem);
        return;
    }
    STotals totals;
    for (auto _ : state)
    {
        const SLoadTimes times = LoadWithInstance(bundle.binary);
        if (times.problem[0] != '\0')
        {
            state.SkipWithError(times.problem);
            return;
        }
        state.SetIterationTime(times.load + times.instance);
        totals.Add(times);
    }
    Report(state, totals, first.libraries);
}

// Every cold case before the warm ones, which leave their bundles mapped.
const bool registered = [] {
    for (const SBundle& bundle : kBundles)
        benchmark::RegisterBenchmark((std::string("BundleLoad/") + bundle.name + "/cold").c_str(), BundleLoadCold, bundle)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    for (const SBundle& bundle : kBundles)
        benchmark::RegisterBenchmark((std::string("BundleLoad/") + bundle.name + "/warm").c_str(), BundleLoadWarm, bundle)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

} // namespace BundleLoadBenchmarks
