#pragma once

// What the host's end-to-end tests share: a scratch folder per test, tessel-host run as a child
// process without a shell (waited for at once, or started and waited for later; with environment
// variables of its own when asked; its peak memory noted; killed at a deadline when asked), and
// small WAV files written and read through libsndfile.

#include "Support/ChildEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace HostTest {

namespace fs = std::filesystem;

struct SRun
{
    int status = -1;
    std::string out;
    std::string err;
    // The child's peak resident memory and the processor time it took.
    long peakKilobytes = 0;
    double processorSeconds = 0.0;
};

inline std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A folder of its own for each test, removed afterwards.
class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string pattern = std::string(TESSEL_TEST_OUTPUT) + "/HostTest.XXXXXX";
        path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

// The host program and the Mono bundle the tests run: those built beside the tests, unless the
// environment names others, both at once (TESSEL_TEST_HOST, TESSEL_TEST_MONO_BUNDLE): the test
// command runs the tests that call these again on a host and bundle built without sanitizers, whose
// memory is used again as a release build's is, where AddressSanitizer's quarantine would hide a
// freed object taken for a new one.
inline const char* TestedHost()
{
    const char* other = std::getenv("TESSEL_TEST_HOST");
    return other != nullptr && *other != '\0' ? other : TESSEL_HOST;
}
inline const char* TestedMonoBundle()
{
    const char* other = std::getenv("TESSEL_TEST_MONO_BUNDLE");
    return other != nullptr && *other != '\0' ? other : TESSEL_MONO_BUNDLE;
}

// tessel-host followed by the arguments.
inline std::vector<std::string> HostCommandLine(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {TestedHost()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// What exec takes of the words: a pointer to each, then null. The words must outlive it.
inline std::vector<char*> ArgumentVector(std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// tessel-host as a child process, its output caught in files of the scratch folder (named after
// the run, so that runs side by side keep theirs apart).
class CHostProcess
{
public:
    // environment: "NAME=VALUE" entries that replace or add to this process's own.
    CHostProcess(const std::vector<std::string>& arguments, const CScratchFolder& scratch, const std::string& name = "run",
                 const std::string& folder = std::string(), const std::vector<std::string>& environment = {})
        : outPath(scratch / (name + ".out")), errPath(scratch / (name + ".err"))
    {
        std::vector<std::string> words = HostCommandLine(arguments);
        std::vector<char*> argv = ArgumentVector(words);
        const TestSupport::CChildEnvironment childEnvironment(environment);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (posix_spawn(&child, TestedHost(), &actions, nullptr, argv.data(), childEnvironment.Get()) != 0)
            child = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A process not waited for (a test that stopped early) is killed, so that no test hangs on it.
    ~CHostProcess()
    {
        if (child > 0)
            kill(child, SIGKILL);
        Wait();
    }

    pid_t Id() const { return child; }

    // The exit status, or 128 + the signal that ended the process.
    SRun Wait()
    {
        Reap(0);
        return run;
    }
    // Whether the process has ended; Wait then answers at once.
    bool HasEnded() { return Reap(WNOHANG); }

private:
    // Waits for the process as the options say; true once it has ended (and its run is noted).
    bool Reap(int options)
    {
        if (child <= 0)
            return true;
        int status = 0;
        rusage usage = {};
        pid_t reaped = 0;
        while ((reaped = wait4(child, &status, options, &usage)) < 0 && errno == EINTR)
            ;
        if (reaped != child)
            return false;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.peakKilobytes = usage.ru_maxrss;
        run.processorSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        run.out = ReadText(outPath);
        run.err = ReadText(errPath);
        child = 0;
        return true;
    }

    std::string outPath;
    std::string errPath;
    pid_t child = 0;
    SRun run;
};

// Kills a process that has not ended by its deadline.
class CDeadline
{
public:
    CDeadline(pid_t child, double seconds) : watchdog(&CDeadline::Watch, this, child, seconds) {}
    ~CDeadline()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_one();
        watchdog.join();
    }

private:
    void Watch(pid_t child, double seconds)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!ended.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return done; }) && child > 0)
            kill(child, SIGKILL);
    }

    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watchdog;
};

// A Mono bundle of the test's own below folder, for a test that puts files of its own into its data
// folder: the binary linked (or copied), the named parts of the data folder linked, the others
// left for the test to make. Returns the binary's path.
inline std::string OwnMonoBundle(const fs::path& folder, const std::vector<std::string>& linkedParts)
{
    const fs::path binary(TestedMonoBundle());
    const fs::path data = binary.parent_path() / (binary.filename().string() + " data");
    const fs::path binaryFolder = folder / "TesselMixerMono.aaxplugin/Contents/Linux";
    const fs::path ownData = binaryFolder / data.filename();
    fs::create_directories(ownData);
    std::error_code linked;
    fs::create_hard_link(binary, binaryFolder / binary.filename(), linked);
    if (linked)
        fs::copy_file(binary, binaryFolder / binary.filename());
    for (const std::string& part : linkedParts)
        fs::create_directory_symlink(data / part, ownData / part);
    return (binaryFolder / binary.filename()).string();
}

inline SRun RunHost(const std::vector<std::string>& arguments, const CScratchFolder& scratch, const std::string& folder = std::string())
{
    return CHostProcess(arguments, scratch, "run", folder).Wait();
}

// Interleaved samples of channels channels.
inline void WriteWav(const std::string& path, const std::vector<float>& samples, int rate, int channels = 1)
{
    SF_INFO info = {};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    ASSERT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
}

// Interleaved samples; channels and rate as the file has them.
inline std::vector<float> ReadWav(const std::string& path, int& rate, int* channels = nullptr)
{
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return {};
    std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    rate = info.samplerate;
    if (channels != nullptr)
        *channels = info.channels;
    return samples;
}

} // namespace HostTest
