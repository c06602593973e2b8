// tessel-host stopped by SIGINT or SIGTERM (or its window's close) wherever it waits, on a display of
// the program's own:
//   - The editor's screenshot waiting for its time (--after, after the gestures or the noise): a
//     stop then leaves the file that was there as it was.

#include "EditorSession.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace EditorStopsTests {

namespace {

using namespace HostTest;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

int TemporaryFiles(const CScratchFolder& scratch)
{
    int found = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path()))
        found += entry.path().filename().string().rfind(".tessel-", 0) == 0 ? 1 : 0;
    return found;
}

const char* SignalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "close";
}

class HostEditorStops : public CHostEditorTest
{
};

// The stop comes once the host says it is past what comes before the picture's wait: the gestures'
// calls printed, or the noise rendered. --after is long enough that the picture is never due first.
TEST_F(HostEditorStops, AStopWhileTheScreenshotWaitsForItsTimeLeavesTheOldFile)
{
    const struct
    {
        const char* what;
        std::vector<std::string> options;
        const char* past; // printed once the host waits for the picture's time
        int signal;       // 0: the window's close
    } cases[] = {
        {"after a gesture", {"--key", "Escape"}, "The host received", SIGTERM},
        {"after a gesture", {"--key", "Escape"}, "The host received", 0},
        {"after the noise", {"--seconds", "0.1"}, "Rendered 0.1 seconds of noise", SIGINT},
    };
    const std::string png = scratch / "editor.png";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + ", " + SignalName(c.signal));
        WriteText(png, "old");
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--screenshot", png, "--after", "600000"});
        CRunningHost host(input, scratch, "waiting", TESSEL_MONO_BUNDLE, {}, options);
        const CDeadline deadline(host.process.Id(), 300);
        ASSERT_TRUE(host.WaitForOutput(c.past)) << host.Output() << host.Errors();
        if (c.signal != 0)
        {
            kill(host.process.Id(), c.signal);
        }
        else
        {
            host.window = input.FindWindow("TesselMixer");
            ASSERT_NE(0ul, host.window);
            input.RequestClose(host.window);
        }
        const SRun run = host.process.Wait();
        EXPECT_EQ(c.signal != 0 ? 128 + c.signal : 0, run.status) << "(137: killed at the deadline) " << run.err;
        EXPECT_EQ(std::string::npos, run.out.find("Wrote the editor")) << run.out;
        EXPECT_EQ("old", ReadText(png).substr(0, 16));
        EXPECT_EQ(0, TemporaryFiles(scratch));
    }
}

} // namespace

} // namespace EditorStopsTests
