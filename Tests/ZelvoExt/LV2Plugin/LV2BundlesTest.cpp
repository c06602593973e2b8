// The three LV2 bundles as a host loads them: dlopen, lv2_descriptor, instances driven through the
// C interface. Output is compared with tessel-host render of the AAX bundle of the same product.

#include "ZelvoExt/LV2Plugin/LV2TestHost.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's interface (its header is not installed with GCC here).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace LV2BundlesTests {

// What the thread that turned watching on allocates and locks (run() must do neither). Other
// threads (the plug-in model's message loop) are not counted.
thread_local bool watching = false;
std::atomic<long> allocations{0};
std::atomic<long> locks{0};

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every allocation, malloc as well as new, passes its hook.
void OnAllocate(const volatile void*, size_t)
{
    if (watching)
        ++allocations;
}
void OnFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree);
#endif

template <class F>
F Next(std::atomic<F>& next, const char* name)
{
    F function = next.load();
    if (function == nullptr)
    {
        function = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
        next.store(function);
    }
    return function;
}

} // namespace LV2BundlesTests

void* operator new(std::size_t size)
{
#if !defined(__SANITIZE_ADDRESS__)
    if (LV2BundlesTests::watching)
        ++LV2BundlesTests::allocations;
#endif
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The blocking locks, counted on the watched thread and passed on (a try-lock is not counted: it
// never waits).
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    static std::atomic<int (*)(pthread_mutex_t*)> next{nullptr};
    if (LV2BundlesTests::watching)
        ++LV2BundlesTests::locks;
    return LV2BundlesTests::Next(next, "pthread_mutex_lock")(mutex);
}
extern "C" int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    static std::atomic<int (*)(pthread_rwlock_t*)> next{nullptr};
    if (LV2BundlesTests::watching)
        ++LV2BundlesTests::locks;
    return LV2BundlesTests::Next(next, "pthread_rwlock_rdlock")(lock);
}
extern "C" int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    static std::atomic<int (*)(pthread_rwlock_t*)> next{nullptr};
    if (LV2BundlesTests::watching)
        ++LV2BundlesTests::locks;
    return LV2BundlesTests::Next(next, "pthread_rwlock_wrlock")(lock);
}

namespace LV2BundlesTests {

using namespace LV2TestHost;

class LV2BundlesTest : public ::testing::TestWithParam<SVariant>
{
};

INSTANTIATE_TEST_SUITE_P(Variants, LV2BundlesTest, ::testing::ValuesIn(kVariants), VariantName);

TEST_P(LV2BundlesTest, BinaryLinksNoToolkitAndExportsOnlyItsDescriptor)
{
    const std::string libraries = Output(std::string("ldd '") + GetParam().lv2Binary + "'");
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* forbidden : {"gnustep", "objc", "X11", "xcb", "libGL", "cairo"})
        EXPECT_EQ(libraries.find(forbidden), std::string::npos) << forbidden << " in\n" << libraries;
    const std::string symbols = Output(std::string("nm -D --defined-only '") + GetParam().lv2Binary + "' | grep -v ' [wWvV] '");
    EXPECT_EQ(symbols.find("lv2_descriptor"), symbols.rfind("lv2_descriptor"));
    EXPECT_NE(symbols.find(" T lv2_descriptor"), std::string::npos) << symbols;
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), '\n'), 1) << symbols;
}

// The same input and parameters give tessel-host render's samples, bit for bit, at every rate the
// product takes, whatever the cycle length and whether the buffers are shared. Every cycle length
// at 48 kHz; at the other rates a cycle shorter than the host's block and one longer than a piece.
TEST_P(LV2BundlesTest, RenderEqualsHostRender)
{
    const SVariant& variant = GetParam();
    struct SCase
    {
        double rate;
        std::vector<uint32_t> blocks;
    };
    const SCase cases[] = {{44100.0, {7, 5000}}, {48000.0, {1, 7, 512, 5000}}, {88200.0, {7, 5000}},
                           {96000.0, {7, 5000}}, {192000.0, {7, 5000}}};
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    std::string options;
    for (const SSetting& setting : Settings(variant))
        options += std::string(" -p '") + setting.hostName + "=" + std::to_string(static_cast<int>(setting.value)) + "'";
    for (const SCase& test : cases)
    {
        const std::string rate = std::to_string(static_cast<int>(test.rate));
        const std::string input = ::testing::TempDir() + "lv2-" + variant.name + "-" + rate + "-in.wav";
        const std::string expected = ::testing::TempDir() + "lv2-" + variant.name + "-" + rate + "-host.wav";
        ASSERT_TRUE(RunHost("signal '" + input + "' --seconds 1 --rate " + rate + " --channels " + std::to_string(variant.channels)));
        ASSERT_TRUE(RunHost(std::string("render '") + variant.aaxBinary + "' '" + input + "' '" + expected + "'" + options));
        int channels = 0;
        const std::vector<std::vector<float>> source = Planar(ReadWav(input, channels), variant.channels);
        ASSERT_EQ(channels, variant.channels);
        const std::vector<std::vector<float>> reference = Planar(ReadWav(expected, channels), variant.channels);
        ASSERT_EQ(reference[0].size(), source[0].size());
        ASSERT_EQ(source[0].size(), static_cast<size_t>(test.rate));

        SHost host;
        for (const uint32_t block : test.blocks)
            for (const bool inPlace : {false, true})
            {
                CInstance instance(descriptor, variant, test.rate, host.features);
                ASSERT_TRUE(instance.Valid());
                for (const SSetting& setting : Settings(variant))
                    instance.Set(setting.parameter, setting.value);
                std::vector<std::vector<float>> in = source, out(source.size());
                instance.Render(in, out, block, inPlace);
                EXPECT_EQ(Differing(out, reference), 0u) << rate << " Hz, block " << block << (inPlace ? " in place" : "");
            }
        EXPECT_TRUE(host.messages.empty()) << rate << " Hz: " << host.messages[0];
    }
}

// Rates the product does not take are refused with a message; a host without features gets an
// instance that renders; 0-frame cycles, unconnected ports and bad control values are harmless.
TEST_P(LV2BundlesTest, BadInputIsRefusedOrHarmless)
{
    const SVariant& variant = GetParam();
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    for (const double rate : {8000.0, 768000.0, 0.0, -48000.0})
    {
        SHost host;
        EXPECT_EQ(descriptor->instantiate(descriptor, rate, "", host.features), nullptr) << rate;
        ASSERT_EQ(host.messages.size(), 1u) << rate;
        EXPECT_NE(host.messages[0].find("sample rate"), std::string::npos) << host.messages[0];
    }
    for (const double rate : {44100.0, 96000.0, 192000.0})
    {
        const LV2_Feature* none[] = {nullptr};
        CInstance instance(descriptor, variant, rate, none);
        ASSERT_TRUE(instance.Valid()) << rate;
        std::vector<std::vector<float>> in(variant.channels, std::vector<float>(700, 0.25f)), out(variant.channels);
        instance.Render(in, out, 0 + 700, false);
        descriptor->run(instance.Handle(), 0);
        // NaN, infinities and values beyond the range never reach the DSP.
        const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
        for (const float value : bad)
        {
            for (float& control : instance.controls)
                control = value;
            instance.Render(in, out, 64, false);
            for (const std::vector<float>& channel : out)
                for (const float sample : channel)
                    ASSERT_TRUE(std::isfinite(sample)) << value;
        }
        // Audio ports left unconnected: inputs read silence, outputs are not written.
        for (int c = 0; c < 2 * variant.channels; ++c)
            descriptor->connect_port(instance.Handle(), c, nullptr);
        descriptor->run(instance.Handle(), 128);
        // Without urid:map there is no state.
        SStore store;
        EXPECT_EQ(instance.State()->save(instance.Handle(), SStore::Store, &store, 0, nullptr), LV2_STATE_ERR_NO_FEATURE);
    }
}

// Saved state restores into a new instance; a damaged, empty or other product's state is refused
// with a message and changes nothing.
TEST_P(LV2BundlesTest, StateRoundTripAndRefusals)
{
    const SVariant& variant = GetParam();
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    CInstance first(descriptor, variant, 48000.0, host.features);
    const SSetting gain = Settings(variant)[1];
    first.Set(gain.parameter, gain.value);
    std::vector<std::vector<float>> in(variant.channels, std::vector<float>(256, 0.1f)), out(variant.channels);
    first.Render(in, out, 256, false);
    SStore saved;
    ASSERT_EQ(first.State()->save(first.Handle(), SStore::Store, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    const LV2_URID document = SHost::Map(&host, "https://www.halvard-audio.example/lv2/state#document");
    ASSERT_EQ(saved.values.count(document), 1u);
    EXPECT_NE(saved.values[document].second.find("<product>"), std::string::npos);

    CInstance second(descriptor, variant, 48000.0, host.features);
    ASSERT_EQ(second.State()->restore(second.Handle(), SStore::Retrieve, &saved, 0, nullptr), LV2_STATE_SUCCESS);
    SStore again;
    ASSERT_EQ(second.State()->save(second.Handle(), SStore::Store, &again, 0, nullptr), LV2_STATE_SUCCESS);
    EXPECT_EQ(again.values[document], saved.values[document]);

    // Refusals: each leaves the instance's state as it was.
    const SVariant& other = std::string(variant.name) == "Mono" ? kVariants[1] : kVariants[0];
    const LV2_Descriptor* otherDescriptor = Load(other);
    CInstance foreign(otherDescriptor, other, 48000.0, host.features);
    SStore foreignState;
    ASSERT_EQ(foreign.State()->save(foreign.Handle(), SStore::Store, &foreignState, 0, nullptr), LV2_STATE_SUCCESS);
    const std::string text = saved.values[document].second;
    const std::vector<std::string> damaged = {std::string(1, '\0'), "", "<Preset><inputParams>", text.substr(0, text.size() / 2),
                                              "<Other/>", foreignState.values[document].second};
    for (const std::string& bad : damaged)
    {
        SStore store;
        store.values[document] = {SHost::Map(&host, LV2_ATOM__String), bad};
        host.messages.clear();
        EXPECT_NE(second.State()->restore(second.Handle(), SStore::Retrieve, &store, 0, nullptr), LV2_STATE_SUCCESS)
            << bad.substr(0, 40);
        EXPECT_EQ(host.messages.size(), 1u) << bad.substr(0, 40);
        SStore after;
        ASSERT_EQ(second.State()->save(second.Handle(), SStore::Store, &after, 0, nullptr), LV2_STATE_SUCCESS);
        EXPECT_EQ(after.values[document], saved.values[document]);
    }

    // A state without the document: with none of the plug-in's entries (a host restoring what the
    // plug-in's description alone says) it is taken quietly and changes nothing; with the held
    // parameters alone it is refused.
    const LV2_URID held = SHost::Map(&host, "https://www.halvard-audio.example/lv2/state#heldPorts");
    SStore portsOnly;
    SStore heldOnly;
    heldOnly.values[held] = {SHost::Map(&host, LV2_ATOM__String), "param1 0"};
    for (SStore* store : {&portsOnly, &heldOnly})
    {
        const bool ours = store == &heldOnly;
        host.messages.clear();
        EXPECT_EQ(second.State()->restore(second.Handle(), SStore::Retrieve, store, 0, nullptr) == LV2_STATE_SUCCESS, !ours);
        EXPECT_EQ(host.messages.size(), ours ? 1u : 0u);
        SStore after;
        ASSERT_EQ(second.State()->save(second.Handle(), SStore::Store, &after, 0, nullptr), LV2_STATE_SUCCESS);
        EXPECT_EQ(after.values[document], saved.values[document]);
    }
}

// run() allocates and locks nothing, from the first cycle after activation on, over many cycles of
// every length (1 frame, a host's usual blocks, longer than a piece) while the host moves
// parameters, mapped control changes arrive, a band is soloed and unsoloed with exclusive solo
// on (the plug-in model answers on its own thread) and the meters move: the bundles claim
// lv2:hardRTCapable, and only on this showing.
TEST_P(LV2BundlesTest, RunAllocatesAndLocksNothing)
{
    const SVariant& variant = GetParam();
    const LV2_Descriptor* descriptor = Load(variant);
    ASSERT_NE(descriptor, nullptr);
    SHost host;
    CInstance instance(descriptor, variant, 48000.0, host.features);
    ASSERT_TRUE(instance.Valid());
    const SSetting gain = Settings(variant)[1];
    const int solo = ParameterIndex(variant, "B2 Solo");
    const int otherSolo = ParameterIndex(variant, "B1 Solo");
    ASSERT_GE(solo, 0);
    ASSERT_GE(otherSolo, 0);
    ASSERT_TRUE(MapControlChange(instance, host, gain.parameter, 1, 20));
    ASSERT_TRUE(SetExclusiveSolo(instance, host, true));
    CMIDIInput midi(host);
    instance.ConnectMIDI(midi);

    const uint32_t kLengths[] = {1, 64, 256, 512, 1000, 4097, 9000};
    std::vector<std::vector<float>> in(variant.channels, std::vector<float>(9000)), out(variant.channels, std::vector<float>(9000));
    float lowest = 0.0f;
    float highest = -1000.0f;
    const auto cycles = [&](bool watch) {
        for (int cycle = 0; cycle < 700; ++cycle)
        {
            const uint32_t n = kLengths[cycle % 7];
            // A tone whose level moves from cycle to cycle, so that the meters do.
            const double level = 0.05 + 0.9 * std::fabs(std::sin(0.05 * cycle));
            for (std::vector<float>& channel : in)
                for (uint32_t i = 0; i < n; ++i)
                    channel[i] = static_cast<float>(level * std::sin(0.03 * (cycle * 9000.0 + i)));
            instance.Set(gain.parameter, static_cast<float>(-24.0 + (cycle % 48)));
            // Two solos that overlap: the model releases one, and run() reads the value it holds.
            instance.Set(static_cast<uint32_t>(solo), (cycle / 100) % 2 == 1 ? 1.0f : 0.0f);
            instance.Set(static_cast<uint32_t>(otherSolo), ((cycle + 50) / 100) % 2 == 1 ? 1.0f : 0.0f);
            midi.Clear();
            if (cycle % 3 == 0)
            {
                midi.AddControlChange(0, 1, 20, cycle % 128);
                midi.AddControlChange(n / 2, 1, 20, (cycle * 7) % 128);
                midi.AddControlChange(n / 2, 2, 21, 64);
            }
            watching = watch;
            instance.RunCycle(in, out, 0, n);
            watching = false;
            lowest = std::min(lowest, instance.meters[0]);
            highest = std::max(highest, instance.meters[0]);
        }
    };
    allocations = 0;
    locks = 0;
    cycles(true);
    // The first band is soloed; the host solos the second: the model releases the first (a value
    // the plug-in then holds against its port), and the cycles that take the port and read the
    // held value are watched like the others. The save between them has the model answer.
    const auto watchedCycle = [&] {
        watching = true;
        instance.RunCycle(in, out, 0, 512);
        watching = false;
    };
    // The model hears of the first solo before the second comes (two in one of its ticks are
    // answered in band order): a save has it answer.
    instance.Set(static_cast<uint32_t>(otherSolo), 1.0f);
    instance.Set(static_cast<uint32_t>(solo), 0.0f);
    watchedCycle();
    ASSERT_EQ(StateValue(instance, host, static_cast<uint32_t>(otherSolo)), 1.0f);
    instance.Set(static_cast<uint32_t>(solo), 1.0f);
    watchedCycle();
    const float released = StateValue(instance, host, static_cast<uint32_t>(otherSolo));
    watchedCycle();
    EXPECT_EQ(released, 0.0f) << "the model did not answer the second solo";
    const long allocated = allocations;
    const long locked = locks;
    EXPECT_EQ(allocated, 0);
    EXPECT_EQ(locked, 0);
    EXPECT_LT(lowest, highest) << "the first meter did not move";
    // The count reaches the plug-in's allocations and locks: the same watch catches those of the
    // state's save, which makes a document.
    watching = true;
    SStore store;
    instance.Save(store);
    watching = false;
    EXPECT_GT(allocations.load(), allocated);

    std::string binary = variant.lv2Binary;
    std::ifstream description(binary.substr(0, binary.size() - 3) + ".ttl");
    const std::string text((std::istreambuf_iterator<char>(description)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("lv2:Plugin"), std::string::npos);
    EXPECT_EQ(text.find("lv2:hardRTCapable") != std::string::npos, allocated == 0 && locked == 0);
}

} // namespace LV2BundlesTests
