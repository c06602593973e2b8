#pragma once

// What the LV2 host tests share: the three bundles and where they are, a scratch folder per test
// with a home folder of its own, outside programs (lv2apply, jalv, jackd, ardour7-lua ...) run as
// child processes without a shell, each in a process group of its own that the test ends by its id,
// conditions waited for with a deadline, the ports a bundle declares as lilv reads them, and WAV
// files read and written through libsndfile.
//
// The bundles under test are built with the test build's sanitizers, and the hosts are not: every
// host that loads one is started with the sanitizers' run-time libraries preloaded
// (TESSEL_SANITIZER_PRELOAD), AddressSanitizer's leak check off (the hosts keep what they allocate
// until they exit, and Ardour's export tool may abort at exit) and any report ending the process.

#include "Support/ChildEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace LV2HostTest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous for two busy cores running sanitized code: a deadline only ends a hang.
constexpr double kStartSeconds = 120.0;

struct SVariant
{
    const char* name;      // "Mono"
    const char* aaxBinary; // the AAX bundle's binary, for tessel-host
    int channels;          // audio inputs (and outputs)
};

inline const SVariant kMono = {"Mono", TESSEL_MONO_BUNDLE, 1};
inline const SVariant kDual = {"Dual", TESSEL_DUAL_BUNDLE, 2};
inline const SVariant kStereo = {"Stereo", TESSEL_STEREO_BUNDLE, 2};

inline std::string BundleName(const SVariant& variant) { return std::string("TesselMixer") + variant.name; }
inline std::string PluginUri(const SVariant& variant)
{
    return "https://www.halvard-audio.example/lv2/" + BundleName(variant);
}
inline fs::path BundleFolder(const SVariant& variant)
{
    return fs::path(TESSEL_LV2_FOLDER) / (BundleName(variant) + ".lv2");
}

inline std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// A program found through PATH, as a user's shell finds it; empty when it is not installed.
inline std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
    {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::string();
}

// The tools are installed by tools/setup.sh: a missing one fails the test, naming its package.
#define LV2_REQUIRE_PROGRAM(variable, name, package)                                                           \
    const std::string variable = ::LV2HostTest::FindProgram(name);                                              \
    ASSERT_FALSE(variable.empty()) << "\"" << name << "\" is not installed (Debian package " << package         \
                                   << "; tools/setup.sh installs it)"

// A folder of its own for each test (removed afterwards unless TESSEL_KEEP_SCRATCH is set), with a
// home folder inside it and an LV2 path that holds the three bundles and nothing else.
class CScratch
{
public:
    explicit CScratch(const std::string& name)
    {
        std::string pattern = std::string(TESSEL_TEST_OUTPUT) + "/" + name + ".XXXXXX";
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
        fs::create_directories(Home());
        fs::create_directories(LV2Path());
        for (const SVariant* variant : {&kMono, &kDual, &kStereo})
        {
            std::error_code ignored;
            fs::create_directory_symlink(BundleFolder(*variant), LV2Path() / BundleFolder(*variant).filename(), ignored);
        }
    }
    ~CScratch()
    {
        if (std::getenv("TESSEL_KEEP_SCRATCH") != nullptr || path.empty())
            return;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path operator/(const std::string& name) const { return path / name; }
    const fs::path& Path() const { return path; }
    fs::path Home() const { return path / "home"; }
    fs::path LV2Path() const { return path / "lv2"; }

    // How a host meets the sanitizers' run-time libraries the bundles need.
    enum class ESanitizers
    {
        none,      // the host loads no bundle
        preloaded, // preloaded before the host starts, AddressSanitizer's first: all of it works
        // loaded with the bundle, as its dependencies: Ardour's start hangs with AddressSanitizer
        // preloaded (in the C library's message-catalogue lock, as Ardour sets its text domain),
        // so there its heap checks are off (the host's allocator is the C library's) while the
        // checks compiled into the bundle (stack, globals, undefined behaviour) stay on
        withBundle,
    };

    // The environment of a host: this process's, with a home of the test's own, the bundles on the
    // LV2 path and no display; for a host that loads a bundle, the sanitizers' settings.
    std::vector<std::string> HostEnvironment(ESanitizers sanitizers = ESanitizers::preloaded) const
    {
        std::vector<std::string> variables = {
            "HOME=" + Home().string(),
            "LV2_PATH=" + LV2Path().string(),
            "XDG_CONFIG_HOME=" + (Home() / ".config").string(),
            "XDG_CACHE_HOME=" + (Home() / ".cache").string(),
            "XDG_DATA_HOME=" + (Home() / ".local/share").string(),
            "XDG_RUNTIME_DIR=" + Home().string(),
            "DISPLAY=",
            "WAYLAND_DISPLAY=",
        };
        const std::string preload = TESSEL_SANITIZER_PRELOAD;
        if (sanitizers == ESanitizers::none || preload.empty())
            return variables;
        if (sanitizers == ESanitizers::preloaded)
            variables.push_back("LD_PRELOAD=" + preload);
        variables.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:alloc_dealloc_mismatch=0:"
                            "new_delete_type_mismatch=0:detect_odr_violation=0:verify_asan_link_order=0");
        variables.push_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1");
        return variables;
    }

private:
    fs::path path;
};

// A child process started without a shell in a process group of its own, its standard output and
// error caught in files (or its output read as it comes, through a pipe), its input a pipe when
// asked. Ended by its id (its group: a host's helpers too) when the test leaves it running.
class CProcess
{
public:
    struct SOptions
    {
        std::vector<std::string> environment; // NAME=VALUE, replacing or adding to this process's
        fs::path folder;                      // working folder
        bool input = false;                   // a pipe to its standard input
        bool readOutput = false;              // its standard output read as it comes
    };

    CProcess(std::vector<std::string> words, const fs::path& logStem, const SOptions& options)
        : outPath(logStem.string() + ".out"), errPath(logStem.string() + ".err"), command(words.front())
    {
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const TestSupport::CChildEnvironment environment(options.environment);

        int inputPipe[2] = {-1, -1};
        int outputPipe[2] = {-1, -1};
        if (options.input && pipe2(inputPipe, O_CLOEXEC) != 0)
            return;
        if (options.readOutput && pipe2(outputPipe, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (options.input)
            posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (options.readOutput)
            posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!options.folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawn(&child, words.front().c_str(), &actions, &attributes, argv.data(), environment.Get()) != 0)
            child = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (options.input)
        {
            close(inputPipe[0]);
            input = inputPipe[1];
        }
        if (options.readOutput)
        {
            close(outputPipe[1]);
            output = outputPipe[0];
            fcntl(output, F_SETFL, O_NONBLOCK);
        }
    }
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    // A process the test leaves running is ended with its group: SIGTERM, then SIGKILL.
    ~CProcess() { Stop(); }

    bool Started() const { return child > 0; }
    pid_t Id() const { return child; }

    // Ends the process (and the group it leads) unless it has ended, and collects it.
    void Stop(double graceSeconds = 10.0)
    {
        CloseInput();
        if (child <= 0 || HasEnded())
            return;
        kill(-child, SIGTERM);
        if (!WaitUntil([&] { return HasEnded(); }, graceSeconds))
        {
            kill(-child, SIGKILL);
            Reap(0);
        }
        if (output >= 0)
            close(output);
        output = -1;
    }

    // Whether it has ended; its status is then known.
    bool HasEnded() { return Reap(WNOHANG); }

    // Waits until it ends, at most the given time (then ends it): the exit status, or 128 + the
    // signal that ended it, or -1 when it had to be ended.
    int Wait(double seconds)
    {
        if (!WaitUntil([&] { return HasEnded(); }, seconds))
        {
            Stop(2.0);
            return -1;
        }
        return status;
    }

    void Send(const std::string& text)
    {
        if (input >= 0 && write(input, text.data(), text.size()) != ssize_t(text.size()))
            CloseInput();
    }
    void CloseInput()
    {
        if (input >= 0)
            close(input);
        input = -1;
    }

    // What its standard output has said so far (through the pipe) or has written to its file.
    const std::string& Output()
    {
        if (output >= 0)
        {
            char buffer[4096];
            ssize_t count = 0;
            while ((count = read(output, buffer, sizeof buffer)) > 0)
                said.append(buffer, size_t(count));
        }
        else
            said = ReadText(outPath);
        return said;
    }
    std::string Errors() const { return ReadText(errPath); }
    // Both streams, for a failure's message.
    std::string Log() { return "[" + command + " output]\n" + Output() + "\n[" + command + " errors]\n" + Errors(); }

    // Polls the condition until it holds or the time is up; true when it held.
    static bool WaitUntil(const std::function<bool()>& condition, double seconds)
    {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (!condition())
        {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    bool Reap(int options)
    {
        if (child <= 0)
            return true;
        if (ended)
            return true;
        int raw = 0;
        pid_t reaped = 0;
        while ((reaped = waitpid(child, &raw, options)) < 0 && errno == EINTR)
            ;
        if (reaped != child)
            return false;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        ended = true;
        // What the group's other members (a host's helpers) left running ends with it.
        kill(-child, SIGKILL);
        return true;
    }

    std::string outPath;
    std::string errPath;
    std::string command;
    pid_t child = -1;
    bool ended = false;
    int status = -1;
    int input = -1;
    int output = -1;
    std::string said;
};

// A program run to its end (at most the given time): its status and streams.
struct SRun
{
    int status = -1;
    std::string out;
    std::string err;
};

inline SRun Run(const std::vector<std::string>& words, const fs::path& logStem,
                const std::vector<std::string>& environment = {}, double seconds = kStartSeconds * 3,
                const fs::path& folder = fs::path())
{
    CProcess::SOptions options;
    options.environment = environment;
    options.folder = folder;
    CProcess process(words, logStem, options);
    SRun run;
    if (!process.Started())
        return run;
    run.status = process.Wait(seconds);
    run.out = process.Output();
    run.err = process.Errors();
    return run;
}

// tessel-host followed by the arguments.
inline SRun RunTesselHost(const std::vector<std::string>& arguments, const CScratch& scratch, const std::string& name)
{
    std::vector<std::string> words = {TESSEL_HOST};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The host keeps GNUstep's user folders in the test's home; it loads the AAX bundle itself, built
    // as it is.
    return Run(words, scratch / name, {"HOME=" + scratch.Home().string(), "DISPLAY="});
}

// One port of a plug-in as lilv reads the bundle (lv2info).
struct SPort
{
    int index = -1;
    std::string symbol;
    std::string name;
    bool input = false;
    bool control = false;
    bool audio = false;
    bool atom = false;
    std::optional<double> minimum, maximum, fallback;
    std::vector<std::string> properties;
    std::string designation;
};

// The ports lv2info lists for the plug-in, in order.
inline std::vector<SPort> ParsePorts(const std::string& listing)
{
    std::vector<SPort> ports;
    std::istringstream lines(listing);
    std::string line;
    bool inProperties = false;
    while (std::getline(lines, line))
    {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        const std::string text = line.substr(start);
        int index = 0;
        if (sscanf(text.c_str(), "Port %d:", &index) == 1 && text.back() == ':')
        {
            ports.push_back(SPort());
            ports.back().index = index;
            inProperties = false;
            continue;
        }
        if (ports.empty())
            continue;
        SPort& port = ports.back();
        const size_t colon = text.find(':');
        std::string key = colon == std::string::npos ? std::string() : text.substr(0, colon);
        std::string value = colon == std::string::npos ? text : text.substr(colon + 1);
        // A key is a word of letters and spaces; a URI line continues the list above it.
        const bool isKey = !key.empty() && key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ") == std::string::npos
                           && text.compare(0, 5, "http:") != 0 && text.compare(0, 6, "https:") != 0;
        if (!isKey)
        {
            key.clear();
            value = text;
        }
        value.erase(0, value.find_first_not_of(" \t"));
        if (key == "Type" || (key.empty() && !inProperties))
        {
            inProperties = false;
            if (value.find("#InputPort") != std::string::npos)
                port.input = true;
            if (value.find("#ControlPort") != std::string::npos)
                port.control = true;
            if (value.find("#AudioPort") != std::string::npos)
                port.audio = true;
            if (value.find("#AtomPort") != std::string::npos)
                port.atom = true;
        }
        else if (key == "Symbol")
            port.symbol = value;
        else if (key == "Name")
            port.name = value;
        else if (key == "Designation")
            port.designation = value;
        else if (key == "Minimum")
            port.minimum = std::stod(value);
        else if (key == "Maximum")
            port.maximum = std::stod(value);
        else if (key == "Default")
            port.fallback = std::stod(value);
        else if (key == "Properties" || (key.empty() && inProperties))
        {
            inProperties = true;
            port.properties.push_back(value);
        }
        else if (!key.empty())
            inProperties = false;
    }
    return ports;
}

// The control input named as tessel-host describe names the parameter; null when none is.
inline const SPort* ControlNamed(const std::vector<SPort>& ports, const std::string& name)
{
    for (const SPort& port : ports)
        if (port.control && port.input && port.name == name)
            return &port;
    return nullptr;
}

// Interleaved samples of channels channels, as a 32-bit float WAV file.
inline bool WriteWav(const fs::path& path, const std::vector<float>& samples, int rate, int channels)
{
    SF_INFO info = {};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return written;
}

struct SAudio
{
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    float At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
};

inline SAudio ReadWav(const fs::path& path)
{
    SAudio audio;
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return audio;
    audio.samples.resize(static_cast<size_t>(info.frames) * size_t(info.channels));
    sf_readf_float(file, audio.samples.data(), info.frames);
    sf_close(file);
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    return audio;
}

// Seeded white noise, at about -10 dBFS peak.
inline std::vector<float> Noise(size_t count, unsigned seed)
{
    std::vector<float> samples(count);
    uint32_t state = seed * 2654435761u + 1u;
    for (float& sample : samples)
    {
        state = state * 1664525u + 1013904223u;
        sample = (float(state >> 8) / float(1u << 24) * 2.0f - 1.0f) * 0.3f;
    }
    return samples;
}

// How far two renders lie apart: the largest difference, where it is, and the larger peak.
struct SDifference
{
    double largest = 0.0;
    size_t frame = 0;
    int channel = 0;
    double peak = 0.0;
    std::string Describe() const
    {
        std::ostringstream text;
        text << "largest difference " << largest << " at frame " << frame << ", channel " << channel << " (peak "
             << peak << ")";
        return text.str();
    }
};

// Compares got[frame + offset] * 1 with expected[frame] * scale over the frames from first on.
inline SDifference Compare(const SAudio& got, const SAudio& expected, double scale, size_t first = 0,
                           const std::vector<int>& channelOfExpected = {})
{
    SDifference difference;
    const size_t frames = std::min(got.Frames(), expected.Frames());
    for (size_t frame = first; frame < frames; ++frame)
        for (int channel = 0; channel < got.channels; ++channel)
        {
            const int source = channelOfExpected.empty() ? std::min(channel, expected.channels - 1)
                                                         : channelOfExpected[size_t(channel)];
            const double want = double(expected.At(frame, source)) * scale;
            const double distance = std::fabs(double(got.At(frame, channel)) - want);
            difference.peak = std::max(difference.peak, std::fabs(want));
            if (distance > difference.largest || std::isnan(distance))
            {
                difference.largest = std::isnan(distance) ? INFINITY : distance;
                difference.frame = frame;
                difference.channel = channel;
            }
        }
    return difference;
}

} // namespace LV2HostTest
