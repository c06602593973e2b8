// Ardour 7 without a display: ardour7-lua makes a session on its Dummy backend with a track of the
// bundle's width, records a take of the backend's noise, puts the plug-in on the track, loads a
// user preset whose state alone holds a MIDI mapping and exclusive solo, sets parameters through
// the ports and saves; a second run loads the session again and saves its state as a snapshot of
// its own; ardour7-export then renders the session. The export must equal tessel-host's render of
// the take with the same parameters (through Ardour's panner: a mono track reaches the stereo
// master at -3 dB on each side, a stereo track unchanged), the parameters must read back after
// the reload, and the state the reloaded instance saves must still hold the mapping and the solo
// setting.

#include "LV2HostRun.h"

#include <regex>

namespace ArdourTests {

using namespace LV2HostTest;

struct SCase
{
    const SVariant* variant;
    std::vector<std::pair<std::string, std::string>> settings; // name as the ports give it, value
    std::string mappedParameter; // followed through the state's MIDI settings
};

SCase CaseOf(const SVariant& variant)
{
    if (std::string(variant.name) == "Dual")
        return {&variant, {{"Bands", "3"}, {"M/S", "1"}, {"B1 Gain Ch2", "-12"}, {"Gain Ch1", "-3"}}, "Gain Ch1"};
    if (std::string(variant.name) == "Stereo")
        return {&variant, {{"Bands", "3"}, {"B1 Spread", "-100"}, {"B3 Gain", "6"}, {"Gain", "-3"}}, "Gain"};
    return {&variant, {{"Bands", "3"}, {"B1 Gain", "-12"}, {"B3 Gain", "6"}, {"Gain", "-3"}}, "Gain"};
}

std::string ProductName(const SVariant& variant)
{
    return std::string("Halvard's Tessel Mixer (") + variant.name + ")";
}

// The product's state document for the settings, as tessel-host saves it, with the product named,
// one parameter following control change 7 on channel 1 and exclusive solo on.
std::string StateDocument(const SCase& testCase, const CScratch& scratch, int mappedIndex)
{
    std::vector<std::string> arguments = {"state", "save", testCase.variant->aaxBinary, (scratch / "state.bin").string()};
    for (const auto& [name, value] : testCase.settings)
        arguments.insert(arguments.end(), {"-p", name + "=" + value});
    const SRun saved = RunTesselHost(arguments, scratch, "state-save");
    if (saved.status != 0)
        return std::string();
    const std::string chunks = ReadText(scratch / "state.bin");
    const size_t start = chunks.find("<?xml");
    const size_t end = chunks.find("</Preset>", start);
    if (start == std::string::npos || end == std::string::npos)
        return std::string();
    std::string document = chunks.substr(start, end + 9 - start);
    const std::regex count("<paramCount>([0-9]+)</paramCount>");
    std::smatch match;
    if (!std::regex_search(document, match, count))
        return std::string();
    const int parameters = std::stoi(match[1]);
    std::string settings = "<MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings><settingCount>"
                           + std::to_string(parameters) + "</settingCount>";
    for (int index = 0; index < parameters; ++index)
        settings += "<setting" + std::to_string(index) + "><channel>" + (index == mappedIndex ? "1" : "16")
                    + "</channel><version>1</version><number>" + (index == mappedIndex ? "7" : "127")
                    + "</number><enabled>" + (index == mappedIndex ? "1" : "0")
                    + "</enabled><curve>Linear</curve><min>0</min><max>1</max></setting" + std::to_string(index) + ">";
    settings += "</MIDIInputSettings>";
    const std::string followsDefault = "<MIDIInputDefault>1</MIDIInputDefault>";
    const std::string soloOff = "<name>exclusive_solo</name><value>0</value>";
    const size_t follows = document.find(followsDefault);
    const size_t solo = document.find(soloOff);
    if (follows == std::string::npos || solo == std::string::npos)
        return std::string();
    document.replace(solo, soloOff.size(), "<name>exclusive_solo</name><value>1</value>");
    document.replace(document.find(followsDefault), followsDefault.size(), settings);
    document.insert(document.find("<Preset>") + 8, "<product>" + ProductName(*testCase.variant) + "</product>");
    return document;
}

// A user preset of the test's own on the LV2 path: the state document alone, no port values.
void WriteStatePreset(const CScratch& scratch, const SVariant& variant, const std::string& document)
{
    const fs::path bundle = scratch.LV2Path() / "tessel-test-state.lv2";
    fs::create_directories(bundle);
    const std::string prefixes = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                 "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                 "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                 "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";
    WriteText(bundle / "manifest.ttl", prefixes + "<urn:tessel-test:state> a pset:Preset ;\n  lv2:appliesTo <"
                                           + PluginUri(variant) + "> ;\n  rdfs:seeAlso <state.ttl> .\n");
    std::string escaped;
    for (char c : document)
    {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    WriteText(bundle / "state.ttl", prefixes + "<urn:tessel-test:state> a pset:Preset ;\n  lv2:appliesTo <"
                                        + PluginUri(variant) + "> ;\n  rdfs:label \"Tessel Test State\" ;\n  state:state [\n"
                                        + "    <https://www.halvard-audio.example/lv2/state#document> \"" + escaped
                                        + "\"\n  ] .\n");
}

// The "tessel: KEY VALUE" lines the session script printed (Ardour's print joins its words with a
// tab or a space).
std::vector<std::string> Said(const std::string& output, const std::string& key)
{
    std::vector<std::string> values;
    std::istringstream lines(output);
    std::string line;
    const std::regex said("^tessel:[ \\t]+" + key + "(?:[ \\t]+(.*))?$");
    while (std::getline(lines, line))
    {
        std::smatch match;
        if (std::regex_match(line, match, said))
            values.push_back(match[1]);
    }
    return values;
}

// The newest state file Ardour wrote for the plug-in below the session's "plugins" folder.
std::string NewestPluginState(const fs::path& session)
{
    fs::path newest;
    fs::file_time_type newestTime;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(session / "plugins", error); entry != fs::recursive_directory_iterator();
         entry.increment(error))
        if (entry->is_regular_file() && entry->path().extension() == ".ttl" && entry->path().filename() != "manifest.ttl"
            && (newest.empty() || entry->last_write_time() >= newestTime))
        {
            newest = entry->path();
            newestTime = entry->last_write_time();
        }
    return newest.empty() ? std::string() : ReadText(newest);
}

void CheckSessionRoundTrip(const SVariant& variant)
{
    LV2_REQUIRE_PROGRAM(ardourLua, "ardour7-lua", "ardour");
    LV2_REQUIRE_PROGRAM(ardourExport, "ardour7-export", "ardour");
    LV2_REQUIRE_PROGRAM(lv2info, "lv2info", "lilv-utils");
    CScratch scratch(std::string("Ardour") + variant.name);
    SCase testCase = CaseOf(variant);

    const SRun info = Run({lv2info, PluginUri(variant)}, scratch / "lv2info", scratch.HostEnvironment(CScratch::ESanitizers::none));
    ASSERT_EQ(info.status, 0) << info.out << info.err;
    const std::vector<SPort> ports = ParsePorts(info.out);
    int firstParameter = -1;
    for (const SPort& port : ports)
        if (port.control && port.input && firstParameter < 0)
            firstParameter = port.index;
    const SPort* mapped = ControlNamed(ports, testCase.mappedParameter);
    ASSERT_NE(mapped, nullptr) << info.out;
    const std::string document = StateDocument(testCase, scratch, mapped->index - firstParameter);
    ASSERT_FALSE(document.empty()) << "tessel-host saved no state document";
    WriteStatePreset(scratch, variant, document);

    const fs::path session = scratch / "session";
    std::string parameters;
    for (const auto& [name, value] : testCase.settings)
        parameters += name + "=" + value + "\n";
    std::vector<std::string> environment = scratch.HostEnvironment(CScratch::ESanitizers::withBundle);
    environment.insert(environment.end(), {"TESSEL_SESSION_DIR=" + session.string(), "TESSEL_SESSION_NAME=tessel",
                                           "TESSEL_URI=" + PluginUri(variant),
                                           "TESSEL_CHANNELS=" + std::to_string(variant.channels),
                                           "TESSEL_PARAMETERS=" + parameters, "TESSEL_PRESET=Tessel Test State"});
    std::vector<std::string> createEnvironment = environment;
    createEnvironment.push_back("TESSEL_MODE=create");
    const SRun created = Run({ardourLua, TESSEL_ARDOUR_SCRIPT}, scratch / "ardour-create", createEnvironment, 600);
    ASSERT_EQ(created.status, 0) << created.out << created.err;
    ASSERT_EQ(Said(created.out, "saved").size(), 1u) << created.out << created.err;
    const std::vector<std::string> sources = Said(created.out, "source");
    ASSERT_EQ(int(sources.size()), variant.channels) << created.out;

    std::vector<std::string> reloadEnvironment = environment;
    reloadEnvironment.push_back("TESSEL_MODE=reload");
    const SRun reloaded = Run({ardourLua, TESSEL_ARDOUR_SCRIPT}, scratch / "ardour-reload", reloadEnvironment, 600);
    ASSERT_EQ(reloaded.status, 0) << reloaded.out << reloaded.err;
    ASSERT_EQ(Said(reloaded.out, "saved").size(), 1u) << reloaded.out << reloaded.err;

    // The ports give back what was set.
    const std::vector<std::string> values = Said(reloaded.out, "parameter");
    for (const auto& [name, value] : testCase.settings)
        EXPECT_NE(std::find_if(values.begin(), values.end(),
                               [&](const std::string& said) {
                                   return said.compare(0, name.size() + 1, name + "=") == 0
                                       && std::fabs(std::stod(said.substr(name.size() + 1)) - std::stod(value)) < 1e-4;
                               }),
                  values.end())
            << name << "=" << value << " not read back:\n" << reloaded.out;
    // The state the reloaded instance saves holds what only the state carries.
    const std::string state = NewestPluginState(session);
    EXPECT_NE(state.find("exclusive_solo</name><value>1</value>"), std::string::npos) << state;
    EXPECT_NE(state.find("<MIDIInputDefault>0</MIDIInputDefault>"), std::string::npos) << state;
    const std::string mapping = "<setting" + std::to_string(mapped->index - firstParameter)
                                + "><channel>1</channel><version>1</version><number>7</number><enabled>1</enabled>";
    EXPECT_NE(state.find(mapping), std::string::npos) << mapping << "\n" << state;

    // The export: the session range (the take) through the master bus. The export tool may abort
    // as it exits after writing its file: the file is what counts. Now and then it stalls before
    // its first block, with the WAV header alone written (its main thread waits for the butler
    // thread, which waits in its transport work: Ardour's own), under load more often: an export
    // whose file has not grown past its header in a minute and a half is ended and tried again.
    const fs::path exported = scratch / "export.wav";
    SRun exportRun;
    SAudio got;
    for (int attempt = 0; attempt < 3 && got.Frames() == 0; ++attempt)
    {
        std::error_code ignored;
        fs::remove(exported, ignored);
        CProcess::SOptions options;
        options.environment = environment;
        CProcess exporting({ardourExport, "-b", "float", "-s", "48000", "-o", exported.string(), session.string(), "tessel"},
                           scratch / ("ardour-export-" + std::to_string(attempt)), options);
        ASSERT_TRUE(exporting.Started());
        const bool begun = CProcess::WaitUntil([&] {
            std::error_code error;
            return exporting.HasEnded() || fs::file_size(exported, error) > 4096;
        }, 90);
        exportRun.status = begun ? exporting.Wait(kStartSeconds * 3) : (exporting.Stop(), -1);
        exportRun.out = exporting.Output();
        exportRun.err = exporting.Errors();
        got = ReadWav(exported);
    }
    ASSERT_EQ(got.channels, 2) << exportRun.out << exportRun.err;

    // The take as one WAV file, rendered by tessel-host with the same parameters.
    std::vector<SAudio> takes;
    for (const std::string& source : sources)
        takes.push_back(ReadWav(source));
    SAudio take;
    take.rate = takes.front().rate;
    take.channels = variant.channels;
    for (size_t frame = 0; frame < takes.front().Frames(); ++frame)
        for (const SAudio& channel : takes)
            take.samples.push_back(channel.At(frame, 0));
    ASSERT_TRUE(WriteWav(scratch / "take.wav", take.samples, take.rate, take.channels));
    std::vector<std::string> arguments = {"render", variant.aaxBinary, (scratch / "take.wav").string(),
                                          (scratch / "host.wav").string()};
    for (const auto& [name, value] : testCase.settings)
        arguments.insert(arguments.end(), {"-p", name + "=" + value});
    const SRun rendered = RunTesselHost(arguments, scratch, "render");
    ASSERT_EQ(rendered.status, 0) << rendered.out << rendered.err;
    SAudio expected = ReadWav(scratch / "host.wav");
    // Ardour aligns what it exports for the plug-in's latency; tessel-host does not.
    const std::vector<std::string> latencies = Said(reloaded.out, "latency");
    const size_t latency = latencies.empty() ? 0 : size_t(std::stoul(latencies.front()));
    expected.samples.erase(expected.samples.begin(), expected.samples.begin() + ptrdiff_t(latency * size_t(expected.channels)));
    ASSERT_GE(got.Frames() + 64, take.Frames()) << "the export is shorter than the take";

    // Ardour's default panner: equal power, -3 dB at the centre for a mono track; a stereo track's
    // channels go to their own sides whole.
    const double pan = variant.channels == 1 ? std::pow(10.0, -3.0 / 20.0) : 1.0;
    const SDifference difference = Compare(got, expected, pan);
    EXPECT_GT(difference.peak, 0.01) << "the export is silent";
    // Single-precision gains in Ardour's panner and faders: a few rounding steps (up to 7e-6 seen on
    // a mono track, now and then); a parameter the session lost would differ by hundredths or more.
    EXPECT_LT(difference.largest, 2e-5) << difference.Describe();
}

TEST(Ardour, MonoSessionRoundTrip) { CheckSessionRoundTrip(kMono); }
TEST(Ardour, DualSessionRoundTrip) { CheckSessionRoundTrip(kDual); }
TEST(Ardour, StereoSessionRoundTrip) { CheckSessionRoundTrip(kStereo); }

} // namespace ArdourTests
