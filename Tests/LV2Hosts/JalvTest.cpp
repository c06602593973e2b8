// jalv, the console LV2 host, on a JACK server of the test's own that runs on its dummy driver: a
// control set from jalv's console, a meter output that follows a click played into the plug-in,
// and a factory preset listed and loaded (jalv loads a preset only once "presets" has listed them).

#include "LV2HostRun.h"

#include <regex>
#include <set>

namespace JalvTests {

using namespace LV2HostTest;

// A JACK server on the dummy driver, named after the test and this process, ended by its id.
class CJackServer
{
public:
    CJackServer(const CScratch& scratch, const std::string& jackd, const std::string& name)
        : name(name), environment(scratch.HostEnvironment(CScratch::ESanitizers::none))
    {
        environment.push_back("JACK_DEFAULT_SERVER=" + name);
        environment.push_back("JACK_NO_AUDIO_RESERVATION=1");
        CProcess::SOptions options;
        options.environment = environment;
        server = std::make_unique<CProcess>(
            std::vector<std::string>{jackd, "-n", name, "-r", "-d", "dummy", "-r", "48000", "-p", "512"},
            scratch / "jackd", options);
    }
    // Its clients' environment.
    const std::vector<std::string>& Environment() const { return environment; }
    CProcess& Process() { return *server; }

private:
    std::string name;
    std::vector<std::string> environment;
    std::unique_ptr<CProcess> server;
};

// The values a listing of jalv's ("controls", "monitors") gives, the last of each symbol.
std::map<std::string, double> Values(const std::string& text)
{
    std::map<std::string, double> values;
    static const std::regex line(R"(([A-Za-z_][A-Za-z0-9_]*) = (-?[0-9.]+(e[-+]?[0-9]+)?|-?inf|nan))");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), line); match != std::sregex_iterator(); ++match)
        values[(*match)[1]] = std::strtod((*match)[2].str().c_str(), nullptr);
    return values;
}

// The port values of each preset the bundle's files state: preset URI -> symbol -> value, read
// through serdi as N-Triples.
std::map<std::string, std::map<std::string, double>> PresetValues(const fs::path& bundle, const std::string& serdi,
                                                                  const CScratch& scratch)
{
    std::map<std::string, std::string> symbolOf; // port node -> symbol
    std::map<std::string, double> valueOf;       // port node -> value
    std::vector<std::pair<std::string, std::string>> portsOf; // preset -> port node
    std::set<std::string> isPreset;
    static const std::regex triple(R"(^(\S+) <([^>]*)> (.*) \.$)");
    for (const auto& entry : fs::directory_iterator(bundle))
    {
        if (entry.path().extension() != ".ttl")
            continue;
        const SRun converted = Run({serdi, "-i", "turtle", "-o", "ntriples", entry.path().string()}, scratch / "serdi");
        std::istringstream lines(converted.out);
        std::string text;
        while (std::getline(lines, text))
        {
            std::smatch match;
            if (!std::regex_match(text, match, triple))
                continue;
            // serdi numbers the blank nodes of each file from 1: they are told apart by file.
            auto node = [&](const std::string& term) {
                return term.compare(0, 2, "_:") == 0 ? entry.path().filename().string() + term : term;
            };
            const std::string subject = node(match[1]), predicate = match[2], object = node(match[3]);
            if (predicate == "http://lv2plug.in/ns/lv2core#symbol")
                symbolOf[subject] = object.substr(1, object.find('"', 1) - 1);
            else if (predicate == "http://lv2plug.in/ns/ext/presets#value")
                valueOf[subject] = std::strtod(object.c_str() + (object[0] == '"' ? 1 : 0), nullptr);
            else if (predicate == "http://lv2plug.in/ns/lv2core#port")
                portsOf.emplace_back(subject, object);
            else if (predicate == "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"
                     && object == "<http://lv2plug.in/ns/ext/presets#Preset>")
                isPreset.insert(subject);
        }
    }
    std::map<std::string, std::map<std::string, double>> presets;
    for (const auto& [preset, port] : portsOf)
        if (isPreset.count(preset) != 0 && valueOf.count(port) != 0 && symbolOf.count(port) != 0)
            presets[preset.substr(1, preset.size() - 2)][symbolOf[port]] = valueOf[port];
    return presets;
}

void CheckControlMeterPreset(const SVariant& variant)
{
    LV2_REQUIRE_PROGRAM(jalv, "jalv", "jalv");
    LV2_REQUIRE_PROGRAM(jackd, "jackd", "jackd2");
    LV2_REQUIRE_PROGRAM(jackWait, "jack_wait", "jackd2");
    LV2_REQUIRE_PROGRAM(jackMetro, "jack_metro", "jackd2");
    LV2_REQUIRE_PROGRAM(jackConnect, "jack_connect", "jackd2");
    LV2_REQUIRE_PROGRAM(lv2info, "lv2info", "lilv-utils");
    LV2_REQUIRE_PROGRAM(serdi, "serdi", "serdi");
    LV2_REQUIRE_PROGRAM(stdbuf, "stdbuf", "coreutils");
    CScratch scratch(std::string("Jalv") + variant.name);

    const SRun info = Run({lv2info, PluginUri(variant)}, scratch / "lv2info", scratch.HostEnvironment(CScratch::ESanitizers::none));
    ASSERT_EQ(info.status, 0) << info.out << info.err;
    const std::vector<SPort> ports = ParsePorts(info.out);
    const SPort* gain = ControlNamed(ports, std::string(variant.name) == "Dual" ? "Gain Ch1" : "Gain");
    ASSERT_NE(gain, nullptr) << info.out;
    // The master's peak meter (of its first channel): the click is a 1 kHz tone, which band 1 (below
    // 80 Hz) barely hears.
    const SPort* meter = nullptr;
    for (const SPort& port : ports)
        if (port.control && !port.input
            && (port.symbol == "peak" || port.symbol == "peak_l" || port.symbol == "peak_ch1"))
            meter = &port;
    ASSERT_NE(meter, nullptr) << info.out;

    const std::string serverName = "tessel-jalv-" + std::to_string(getpid()) + "-" + variant.name;
    CJackServer server(scratch, jackd, serverName);
    ASSERT_TRUE(server.Process().Started());
    const SRun waited = Run({jackWait, "-w", "-t", "120"}, scratch / "jack_wait", server.Environment());
    ASSERT_EQ(waited.status, 0) << waited.out << waited.err << server.Process().Log();

    std::vector<std::string> jalvEnvironment = scratch.HostEnvironment();
    jalvEnvironment.push_back("JACK_DEFAULT_SERVER=" + serverName);
    CProcess::SOptions options;
    options.environment = jalvEnvironment;
    options.input = true;
    options.readOutput = true;
    // jalv writes its console through the C library's buffers, which a pipe would fill before
    // anything reached the test: unbuffered, it answers each command as a terminal shows it.
    CProcess host({stdbuf, "-o0", jalv, "-x", "-n", "tessel", PluginUri(variant)}, scratch / "jalv", options);
    ASSERT_TRUE(host.Started());
    // Ready once it has listed its controls and prompts.
    ASSERT_TRUE(CProcess::WaitUntil([&] { return host.Output().find("> ") != std::string::npos || host.HasEnded(); },
                                    kStartSeconds))
        << host.Log();
    ASSERT_FALSE(host.HasEnded()) << host.Log();

    // What jalv says after a command, up to its next prompt.
    size_t heard = host.Output().size();
    auto command = [&](const std::string& text) {
        host.Send(text + "\n");
        std::string answer;
        CProcess::WaitUntil([&] {
            const std::string& output = host.Output();
            const size_t prompt = output.find("> ", heard);
            if (prompt == std::string::npos)
                return host.HasEnded();
            answer = output.substr(heard, prompt - heard);
            heard = prompt + 2;
            return true;
        }, kStartSeconds);
        return answer;
    };

    // A control set from the console is what the plug-in then holds.
    command("set " + gain->symbol + " -6");
    EXPECT_DOUBLE_EQ(Values(command("controls"))[gain->symbol], -6.0) << host.Log();

    // A click into the plug-in moves the master's meter off its floor.
    const std::map<std::string, double> silent = Values(command("monitors"));
    ASSERT_EQ(silent.count(meter->symbol), 1u) << host.Log();
    const double floor = silent.at(meter->symbol);
    CProcess::SOptions metroOptions;
    metroOptions.environment = server.Environment();
    CProcess metro({jackMetro, "-n", "metro", "-b", "600", "-f", "1000", "-A", "0.5", "-D", "50"}, scratch / "metro",
                   metroOptions);
    const std::vector<std::string> inputs = [&] {
        std::vector<std::string> symbols;
        for (const SPort& port : ports)
            if (port.audio && port.input)
                symbols.push_back(port.symbol);
        return symbols;
    }();
    ASSERT_EQ(int(inputs.size()), variant.channels) << info.out;
    for (const std::string& input : inputs)
    {
        const bool connected = CProcess::WaitUntil([&] {
            return Run({jackConnect, "metro:600_bpm", "tessel:" + input}, scratch / "jack_connect", server.Environment(), 30)
                       .status == 0
                || metro.HasEnded();
        }, kStartSeconds) && !metro.HasEnded();
        ASSERT_TRUE(connected) << metro.Log();
    }
    double level = floor;
    const bool moved = CProcess::WaitUntil([&] {
        const std::map<std::string, double> values = Values(command("monitors"));
        level = values.count(meter->symbol) != 0 ? values.at(meter->symbol) : floor;
        return level > floor + 12.0 || host.HasEnded();
    }, kStartSeconds);
    EXPECT_TRUE(moved && !host.HasEnded()) << "\"" << meter->name << "\" stayed at " << level << " from " << floor
                                           << "\n" << host.Log();
    metro.Stop();

    // The factory presets are listed, and one loaded sets the controls it names.
    const std::string listing = command("presets");
    const std::map<std::string, std::map<std::string, double>> presets = PresetValues(BundleFolder(variant), serdi, scratch);
    ASSERT_FALSE(presets.empty()) << "no preset in " << BundleFolder(variant);
    std::string chosen;
    for (const auto& [uri, values] : presets)
    {
        EXPECT_NE(listing.find(uri), std::string::npos) << uri << " not listed:\n" << listing;
        // A preset that sets the master gain away from what the console set.
        if (chosen.empty() && values.count(gain->symbol) != 0 && values.at(gain->symbol) != -6.0)
            chosen = uri;
    }
    ASSERT_FALSE(chosen.empty()) << listing;
    command("preset " + chosen);
    const std::map<std::string, double> loaded = Values(command("controls"));
    for (const auto& [symbol, value] : presets.at(chosen))
    {
        if (symbol == "enabled")
            continue;
        EXPECT_NEAR(loaded.count(symbol) ? loaded.at(symbol) : NAN, value, 1e-4 * std::max(1.0, std::fabs(value)))
            << symbol << " after " << chosen;
    }

    host.CloseInput();
    EXPECT_EQ(host.Wait(kStartSeconds), 0) << host.Log();
}

TEST(Jalv, MonoControlMeterPreset) { CheckControlMeterPreset(kMono); }
TEST(Jalv, DualControlMeterPreset) { CheckControlMeterPreset(kDual); }
TEST(Jalv, StereoControlMeterPreset) { CheckControlMeterPreset(kStereo); }

} // namespace JalvTests
