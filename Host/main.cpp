// tessel-host: plays the part of an AAX host for a plug-in bundle built on our stand-in of the AAX
// library, so that a plug-in can be described, rendered, saved, restored and validated on Linux.

#include "Host/Commands.h"
#include "Host/GNUstepConfiguration.h"
#include "Host/OutputFile.h"
#include "Host/Session.h"
#include "Host/Texts.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace TesselHost {

void PrintUsage(std::FILE* stream)
{
    std::fputs(
        "Usage: tessel-host COMMAND ...\n"
        "Loads a plug-in bundle through its entry points and drives it as an AAX host does.\n"
        "BUNDLE is the bundle's binary or its .aaxplugin folder (a path, also without a \"/\").\n"
        "\n"
        "  describe BUNDLE [--rate HZ]\n"
        "      Prints the description (names, codes, stem formats, context fields, MIDI nodes)\n"
        "      and, from an instance, the latency, the chunks and every parameter.\n"
        "  render BUNDLE IN.wav OUT.wav [OPTIONS]\n"
        "      Renders IN.wav through the effect into OUT.wav (32-bit float WAV). A mono input\n"
        "      feeds every channel of the effect; an input with more channels than the effect\n"
        "      takes is refused.\n"
        "      -p, --param NAME=VALUE[@SECONDS]     a parameter (identifier such as P3, or name,\n"
        "                                           in any case) from a time on: a number in its\n"
        "                                           units, within its range, or one of its texts\n"
        "      -n, --param-normalized NAME=VALUE[@SECONDS]  the same with a value from 0 to 1\n"
        "      -c, --cc CHANNEL:NUMBER=VALUE[@SECONDS]      a MIDI control change (channel 1-16);\n"
        "                                           the summary says what each one reached\n"
        "      -m, --map-cc NAME=CHANNEL:NUMBER     the parameter follows that control change\n"
        "                                           (through the plug-in's own MIDI settings)\n"
        "      -b, --block FRAMES                   block size, 1 to 8192 (default 512)\n"
        "      -s, --state FILE                     restore a saved state first\n"
        "      --progress, --no-progress            show or hide the progress bar (shown by\n"
        "                                           default for inputs over 10 s on a terminal)\n"
        "  state save BUNDLE FILE [-p NAME=VALUE]... [-n NAME=VALUE]... [--rate HZ]\n"
        "      Saves the state chunks of a new instance, after the given values (their times\n"
        "      are not used), to FILE.\n"
        "  state restore BUNDLE FILE [--rate HZ]\n"
        "      Restores FILE into a new instance and prints the parameters it then holds.\n"
        "  validate BUNDLE [--seconds N] [--seed N]\n"
        "      Runs the bundle through random block sizes, sample rates from 44.1 to 192 kHz,\n"
        "      silence, denormal and non-finite input, parameter changes in every block, state\n"
        "      round trips and hostile chunks, two instances at once; N seconds of audio per\n"
        "      sample rate (default 1, up to 3600), seed 0 to 18446744073709551615. Fails on any\n"
        "      crash, hang, output sample that is not finite where its input sample was, or\n"
        "      misbehaviour the host refuses.\n"
        "  signal OUT.wav [--seconds N] [--rate HZ] [--channels N]\n"
        "      Writes a test signal to render: white noise for the first half, then a sine\n"
        "      sweep from 20 Hz to 20 kHz (default 6 s at 48000 Hz, 1 channel).\n"
        "  editor BUNDLE [-p NAME=VALUE]... [--screenshot FILE.png [--after MS]]\n"
        "         [GESTURE]... [--seconds N]\n"
        "      Opens the effect's editor in a window of its size, titled with the product\n"
        "      name. Without --screenshot, --seconds or a gesture it runs until the window is\n"
        "      closed (or SIGINT or SIGTERM), taking the mouse and the keyboard, and prints\n"
        "      each touch, set-value request and release the host receives as it comes, then\n"
        "      the values of the parameters touched. Once the editor has drawn its first\n"
        "      frame, the gestures are played in order, each followed by the calls it caused\n"
        "      and the new values:\n"
        "      --drag [MODS+]X,Y,DX,DY   the left button pressed at X,Y (pixels from the\n"
        "                                editor's top left), moved by DX,DY, released\n"
        "      --click [MODS+]X,Y, --right-click X,Y, --double-click X,Y\n"
        "                                (a click, or a drag's press, outside the editor is\n"
        "                                a usage error, and no gesture is played)\n"
        "      --key [MODS+]NAME         a key: a character, or Return, Escape, Tab, Space,\n"
        "                                Backspace, Delete, Up, Down, Left, Right, PageUp,\n"
        "                                PageDown, Home, End\n"
        "      --type TEXT               printable text, key by key\n"
        "      (MODS: shift, option or alt, control, joined with +). --seconds renders N\n"
        "      seconds of noise (up to 3600) in real time while the editor is open;\n"
        "      --screenshot draws the editor MS milliseconds after its first frame (default\n"
        "      500), or when the noise ends, writes it as PNG. With any of these it ends once\n"
        "      they are done. Needs an X display (xvfb-run -a gives one).\n"
        "  --help\n"
        "      Prints this text.\n"
        "\n"
        "Outputs are written whole or not at all: an existing file is replaced only once the new\n"
        "one is complete, and only when you may write it; a device or a FIFO is written\n"
        "through; the input, the state file and the bundle are never overwritten. Notes and\n"
        "warnings go to the standard error stream.\n"
        "\n"
        "Exit status: 0 on success, 1 on failure, 2 on a usage error (an unknown option,\n"
        "parameter or value, a value out of its range or not read whole, such as 7abc, or a\n"
        "parameter text that is not UTF-8). A value is a number (a decimal comma is taken where\n"
        "it can be nothing else: 2,5), perhaps with the unit the parameter shows, or one of the\n"
        "parameter's texts.\n",
        stream);
}

namespace {

// The commands that open no window keep the plug-ins they load off the X display. A plug-in makes
// its editor's objects with each instance, and with a display to reach they start GNUstep's back
// end, which talks to the display for nothing, logs its notes about the window frames a missing
// window manager gives it none to measure of, and would show a message box of the plug-in as an
// alert that holds a render until someone clicks it. Without a display the plug-in writes its
// boxes to the standard error stream.
void KeepPlugInsOffTheDisplay()
{
    unsetenv("DISPLAY");
}

// Every command ends on SIGINT and SIGTERM, whatever its parent left them as: a shell starts a
// script's background job with SIGINT ignored, and a launcher may leave both ignored or held back,
// yet the user's Ctrl-C or kill is to end the command, as it ends an editor session (whose handlers
// take their place). SIGHUP stays as it came, so that a command started by nohup outlives its
// terminal.
void TakeBackStopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM})
    {
        sigaddset(&stops, signal);
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        {
            struct sigaction standard = {};
            standard.sa_handler = SIG_DFL;
            sigemptyset(&standard.sa_mask);
            sigaction(signal, &standard, nullptr);
        }
    }
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

} // namespace

} // namespace TesselHost

int main(int argc, char** argv)
{
    using namespace TesselHost;
    // Before anything opens a descriptor of its own: an output may name only those the command
    // was given.
    NoteGivenDescriptors();
    TakeBackStopSignals();
    if (argc < 2)
    {
        PrintUsage(stderr);
        return ExitUsage;
    }
    const std::string command = argv[1];
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "help")
    {
        PrintUsage(stdout);
        return ExitSuccess;
    }
    // A bundle and the editor start GNUstep, which cannot read every configuration it is given.
    if (command == "describe" || command == "render" || command == "state" || command == "validate" || command == "editor")
    {
        if (command != "editor")
            KeepPlugInsOffTheDisplay();
        std::string problem;
        if (!CheckGNUstepConfiguration(problem))
        {
            ReportError(problem);
            return ExitFailure;
        }
    }
    if (command == "describe")
        return RunDescribe(arguments);
    if (command == "render")
        return RunRender(arguments);
    if (command == "state")
        return RunState(arguments);
    if (command == "validate")
        return RunValidate(arguments);
    if (command == "signal")
        return RunSignal(arguments);
    if (command == "editor")
        return RunEditor(arguments);
    const std::string quoted = QuoteGiven(command);
    return UsageError("there is no command " + (quoted == "\"" + command + "\"" ? command : quoted));
}
