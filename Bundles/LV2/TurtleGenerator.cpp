// tessel-lv2-turtle-<Variant> URI SYMBOLS OUTPUT_FOLDER [--propose]: writes the LV2 description of
// the product it is built with, from the product's own model: manifest.ttl, <Name>.ttl (the
// plug-in and its ports) and presets.ttl (the factory bank). <Name> is the last part of URI. Port
// symbols come from SYMBOLS, lines "P<n> <symbol>" ("#" starts a comment), frozen from the
// parameters' identifiers (P1 is the DSP's first input, the outputs follow): a parameter without
// a line fails the build, so that a symbol, once shipped, never changes. --propose prints a table
// for a product that has none yet. The factory bank is read from the data folder beside this
// program ("<program> data"), as the plug-in reads its own.

#include "ZelvoExt/LV2Plugin/PluginInstance.h"

#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Zelvo::DataModel::Objects::IConstParamInfo;
using ZelvoExt::LV2Plugin::CLV2PluginInstance;
using ZelvoExt::LV2Plugin::SPortLayout;

// The returned 1 becomes the exit status wherever main ends with "return Fail(...)", which is what
// stops the build.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "tessel-lv2-turtle: %s\n", message.c_str());
    return 1;
}

// Makes a Turtle string literal. An unescaped quote would end the literal early and a raw line
// break is not allowed in this short form, so both are escaped; the saved state documents pass
// through here too. Other bytes, UTF-8 among them, go through unchanged.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    return out + "\"";
}

// Nine significant digits bring a float back exactly. A whole number gets ".0" so that Turtle
// reads a decimal, not an integer: 1 becomes "1.0", while 0.5 and 1e-07 stay as printed. The "n"
// in the search keeps the suffix off "inf" and "nan".
std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    std::string out = text;
    if (out.find_first_of(".eEn") == std::string::npos)
        out += ".0";
    return out;
}

// The converter hands back an array that this function owns, so the text is copied before
// delete[]. A pointer left null gives an empty text.
std::string ValueText(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(text, value);
    const std::string out = text != nullptr ? text : "";
    delete[] text;
    return out;
}

// A symbol proposed from a name: lower case, runs of other characters as one "_".
std::string ProposedSymbol(const std::string& name)
{
    std::string out;
    for (const char c : name)
    {
        // The cast matters: a negative char, such as a byte of a UTF-8 name, is undefined input to
        // the character functions.
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    // Separators at the start were never added because out was still empty; this drops the one
    // that may be left at the end. "M/S Gain (dB)" ends as "m_s_gain_db".
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    // A symbol may not start with a digit or be empty: "3rd Band" becomes "p_3rd_band" and a name
    // without usable characters "p_". Different names can still propose the same symbol, which
    // ReadSymbols refuses when the table is read back.
    if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0])))
        out = "p_" + out;
    return out;
}

// The LV2 rule for port symbols: letters, digits and underscores, with no digit first. Upper case
// is accepted here although ProposedSymbol makes lower case only.
bool ValidSymbol(const std::string& symbol)
{
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0])))
        return false;
    for (const char c : symbol)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Fills symbols with identifier to symbol and stops at the first bad line with error set; entries
// read before that line stay in the map, so the caller must not use it after false. The form
// "P<n>" of an identifier is not checked here: main finds strays by comparing counts.
bool ReadSymbols(const std::string& path, std::map<std::string, std::string>& symbols, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        error = "cannot read the symbol table " + path;
        return false;
    }
    // Hosts address ports by symbol, so two parameters may not share one. The map is keyed by
    // identifier and would not notice, hence the separate set.
    std::set<std::string> used;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        // Without a "#", find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string identifier;
        std::string symbol;
        std::string extra;
        if (!(fields >> identifier))
            continue;
        // The tests run left to right, and the inserts happen only once the line is known to have
        // two fields and a valid symbol. After "P2 gain", the line "P3 gain" fails at used and "P2
        // level" fails at emplace.
        if (!(fields >> symbol) || (fields >> extra) || !ValidSymbol(symbol) || !used.insert(symbol).second
            || !symbols.emplace(identifier, symbol).second)
        {
            error = path + ":" + std::to_string(number) + ": not \"P<n> <symbol>\" with a new identifier and a new symbol";
            return false;
        }
    }
    return true;
}

// Matches the unit text exactly, case included; a null or different unit gives an empty string and
// the port gets no unit. WriteParameterBody compares the result with "units:hz" to choose the
// logarithmic property, so the two must change together.
std::string Unit(const IConstParamInfo& info)
{
    const std::string unit = info.GetUnit() != nullptr ? info.GetUnit() : "";
    if (unit == "dB")
        return "units:db";
    if (unit == "Hz")
        return "units:hz";
    if (unit == "%")
        return "units:pc";
    return "";
}

// The port properties, range and scale points of a parameter.
void WriteParameterBody(std::ostream& out, const IConstParamInfo& info)
{
    const int type = info.GetType();
    out << "\t\tlv2:default " << Number(info.GetDefault()) << " ;\n";
    out << "\t\tlv2:minimum " << Number(info.GetMin()) << " ;\n";
    out << "\t\tlv2:maximum " << Number(info.GetMax()) << " ;\n";
    const std::string unit = Unit(info);
    if (!unit.empty())
        out << "\t\tunits:unit " << unit << " ;\n";
    if (type == Zelvo::DataModel::Objects::eParamTypeBoolean)
        out << "\t\tlv2:portProperty lv2:toggled ;\n";
    else if (type == Zelvo::DataModel::Objects::eParamTypeTrigger)
        out << "\t\tlv2:portProperty lv2:toggled , pprops:trigger ;\n";
    else if (type == Zelvo::DataModel::Objects::eParamTypeInteger)
    {
        // An integer whose values have texts of their own is an enumeration of them.
        bool named = false;
        std::vector<std::pair<int, std::string>> points;
        // Rounding inwards keeps to whole values inside the range: -0.5 to 3.2 gives 0, 1, 2 and
        // 3. At most 1024 values are looked at, which bounds both the time and the size of the
        // description.
        for (int v = static_cast<int>(std::ceil(info.GetMin())); v <= static_cast<int>(std::floor(info.GetMax())) && points.size() < 1024; ++v)
        {
            const std::string text = ValueText(info, static_cast<float>(v));
            // One text that differs from the plain number is enough. If 0 reads "Off" while 1
            // reads "1", the port becomes an enumeration and both values are written as scale
            // points.
            named = named || text != std::to_string(v);
            points.emplace_back(v, text);
        }
        out << "\t\tlv2:portProperty lv2:integer" << (named ? " , lv2:enumeration" : "") << " ;\n";
        if (named)
            for (const std::pair<int, std::string>& point : points)
                out << "\t\tlv2:scalePoint [ rdfs:label " << Quoted(point.second) << " ; rdf:value " << Number(point.first) << " ] ;\n";
    }
    else if (unit == "units:hz")
        out << "\t\tlv2:portProperty pprops:logarithmic ;\n";
}

// A URID map for the generator's own instance, so that its state can be saved.
struct SURIDs
{
    std::map<std::string, LV2_URID> ids;
    static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri)
    {
        SURIDs& self = *static_cast<SURIDs*>(handle);
        // The new number is worked out before the insertion, so the first URI gets 1; 0 is not a
        // valid URID. For a known URI emplace changes nothing and returns the existing entry, so
        // an id stays the same for the whole run.
        const auto found = self.ids.emplace(uri, static_cast<LV2_URID>(self.ids.size() + 1));
        return found.first->second;
    }
};

// Receives the properties that the instance stores while saving, as an LV2 host would. The values
// are copied, since the pointer need only be good during the call.
struct SSavedState
{
    std::vector<std::pair<LV2_URID, std::string>> properties;
    static LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t)
    {
        const char* text = static_cast<const char*>(value);
        // The size of a string property counts its closing null, which is dropped here. A size of
        // 0 gives an empty text instead of wrapping around.
        static_cast<SSavedState*>(handle)->properties.emplace_back(key, std::string(text, size > 0 ? size - 1 : 0));
        return LV2_STATE_SUCCESS;
    }
};

// Heads each of the three documents, so a prefix used in any of them must be declared here. Those
// a document does not use do no harm.
const char* const kPrefixes = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                              "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                              "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                              "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
                              "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                              "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
                              "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                              "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                              "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                              "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                              "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                              "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                              "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

bool WriteFile(const std::string& path, const std::string& text)
{
    // Replaced whole: a temporary file, then a rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        // The flush brings out a write error, such as a full disk, that would otherwise stay
        // hidden in the buffer until the stream closes. The block closes the stream before the
        // rename.
        if (!(file << text) || !file.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// One channel gives "in", two give "in_1" and "in_2". These symbols are not in the table, but
// hosts rely on them in the same way.
std::string AudioSymbol(const char* direction, uint32_t channel, uint32_t channels)
{
    return channels == 1 ? std::string(direction) : std::string(direction) + "_" + std::to_string(channel + 1);
}

} // namespace

// Checks the arguments and the whole symbol table first, then builds all three documents in memory
// and writes them at the very end. A failure before that point leaves the files of an earlier run
// as they were.
int main(int argc, char** argv)
{
    // The option counts only as the fourth argument. SYMBOLS and OUTPUT_FOLDER must still be given
    // with it, though neither is read or written then.
    const bool propose = argc == 5 && std::string(argv[4]) == "--propose";
    if (argc != 4 && !propose)
        return Fail("usage: tessel-lv2-turtle URI SYMBOLS OUTPUT_FOLDER [--propose]");
    const std::string uri = argv[1];
    // A URI ending in "/TesselMixerMono" gives "TesselMixerMono". Without a slash, npos + 1 wraps
    // to 0 and the whole URI is the name.
    const std::string name = uri.substr(uri.find_last_of('/') + 1);
    const std::string output = argv[3];

    // Declared before the instance so that the map and its ids outlive it; locals are destroyed in
    // reverse order.
    SURIDs urids;
    LV2_URID_Map map = {&urids, SURIDs::Map};
    const LV2_Feature mapFeature = {LV2_URID__map, &map};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    std::unique_ptr<CLV2PluginInstance> instance(CLV2PluginInstance::Create(48000.0, features));
    if (!instance)
        return Fail("no instance of the product");
    const SPortLayout& layout = instance->GetLayout();
    Zelvo::Audio::Plugin::CAudioPluginInternals& internals = instance->GetInternals();
    auto& inputs = internals.GetInputParamsInfo();
    auto& outputs = internals.GetOutputParamsInfo();

    if (propose)
    {
        for (uint32_t i = 0; i < layout.parameters + layout.meters; ++i)
        {
            // Input 0 is the switch behind the "enabled" port and has no P number, so P1 is input
            // 1. The outputs count from 0: with 40 parameters, i = 40 is output 0 and prints as
            // P41.
            const IConstParamInfo& info = i < layout.parameters ? inputs.GetAt(static_cast<int>(i) + 1)
                                                                : outputs.GetAt(static_cast<int>(i - layout.parameters));
            std::printf("P%u %s  # %s\n", i + 1, ProposedSymbol(info.GetName()).c_str(), info.GetName());
        }
        return 0;
    }
    std::map<std::string, std::string> symbols;
    std::string error;
    if (!ReadSymbols(argv[2], symbols, error))
        return Fail(error);
    const auto symbolOf = [&](uint32_t i, std::string& symbol) {
        const auto found = symbols.find("P" + std::to_string(i + 1));
        if (found == symbols.end())
            return false;
        symbol = found->second;
        return true;
    };
    std::vector<std::string> parameterSymbols;
    for (uint32_t i = 0; i < layout.parameters + layout.meters; ++i)
    {
        std::string symbol;
        if (!symbolOf(i, symbol))
            return Fail(std::string(argv[2]) + " gives no symbol for P" + std::to_string(i + 1) + " (\""
                        + (i < layout.parameters ? inputs.GetAt(static_cast<int>(i) + 1) : outputs.GetAt(static_cast<int>(i - layout.parameters))).GetName()
                        + "\"): add one; a shipped symbol never changes");
        // Kept in port order, parameters first and then meters, so that meter i is found at
        // layout.parameters + i.
        parameterSymbols.push_back(symbol);
    }
    // Every P number has found its line by now, so a different count can only mean extra lines,
    // such as a number past the last output or a misspelt identifier.
    if (symbols.size() != parameterSymbols.size())
        return Fail(std::string(argv[2]) + " names parameters the product does not have");

    std::ostringstream plugin;
    plugin << kPrefixes;
    // The state's properties, described for the hosts and validators that read them.
    plugin << "<" << ZelvoExt::LV2Plugin::kStateDocumentURI << ">\n\ta rdf:Property ;\n\trdfs:label \"state document\" ;\n"
              "\trdfs:comment \"The plug-in's state as the XML text of a Preset document.\" ;\n\trdfs:range atom:String .\n\n";
    plugin << "<" << ZelvoExt::LV2Plugin::kStateHeldPortsURI << ">\n\ta rdf:Property ;\n\trdfs:label \"held parameters\" ;\n"
              "\trdfs:comment \"The parameters whose value the plug-in holds against its port, each with the port value it overrides.\" ;\n"
              "\trdfs:range atom:String .\n\n";
    plugin << "<" << uri << ">\n\ta lv2:Plugin , lv2:MixerPlugin ;\n";
    plugin << "\tdoap:name " << Quoted(internals.GetProductInfo().GetName()) << " ;\n";
    plugin << "\tlv2:minorVersion 0 ;\n\tlv2:microVersion 0 ;\n";
    // run() allocates, locks and waits on nothing (the work buffers grow at activation), as the
    // bundles' test of run() counts over every kind of cycle.
    plugin << "\tlv2:optionalFeature urid:map , log:log , lv2:hardRTCapable ;\n";
    plugin << "\tlv2:extensionData state:interface ;\n";
    // The host connects ports by this number, so the order of the beginPort calls below must agree
    // with the port order of the plug-in's own layout. Moving a block renumbers the ports after
    // it.
    uint32_t index = 0;
    // Opens a port and leaves it open: the caller adds its own properties and the closing bracket.
    // The first port starts the lv2:port list and the later ones continue it with a comma.
    const auto beginPort = [&](const char* classes, const std::string& symbol, const std::string& portName) {
        plugin << (index == 0 ? "\tlv2:port [\n" : " , [\n");
        plugin << "\t\ta " << classes << " ;\n\t\tlv2:index " << index++ << " ;\n";
        plugin << "\t\tlv2:symbol " << Quoted(symbol) << " ;\n\t\tlv2:name " << Quoted(portName) << " ;\n";
    };
    for (uint32_t c = 0; c < layout.audioInputs; ++c)
    {
        beginPort("lv2:InputPort , lv2:AudioPort", AudioSymbol("in", c, layout.audioInputs),
                  layout.audioInputs == 1 ? "Input" : "Input " + std::to_string(c + 1));
        plugin << "\t]";
    }
    for (uint32_t c = 0; c < layout.audioOutputs; ++c)
    {
        beginPort("lv2:OutputPort , lv2:AudioPort", AudioSymbol("out", c, layout.audioOutputs),
                  layout.audioOutputs == 1 ? "Output" : "Output " + std::to_string(c + 1));
        plugin << "\t]";
    }
    for (uint32_t i = 0; i < layout.parameters; ++i)
    {
        const IConstParamInfo& info = inputs.GetAt(static_cast<int>(i) + 1);
        beginPort("lv2:InputPort , lv2:ControlPort", parameterSymbols[i], info.GetName());
        WriteParameterBody(plugin, info);
        plugin << "\t]";
    }
    // LV2 wants the opposite sense of input 0: 1 here means the plug-in is working, where input 0
    // is off.
    beginPort("lv2:InputPort , lv2:ControlPort", "enabled", "Enabled");
    plugin << "\t\tlv2:designation lv2:enabled ;\n\t\tlv2:default 1 ;\n\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 1 ;\n"
              "\t\tlv2:portProperty lv2:toggled ;\n\t]";
    for (uint32_t i = 0; i < layout.meters; ++i)
    {
        const IConstParamInfo& info = outputs.GetAt(static_cast<int>(i));
        beginPort("lv2:OutputPort , lv2:ControlPort", parameterSymbols[layout.parameters + i], info.GetName());
        plugin << "\t\tlv2:minimum " << Number(info.GetMin()) << " ;\n\t\tlv2:maximum " << Number(info.GetMax()) << " ;\n";
        const std::string unit = Unit(info);
        if (!unit.empty())
            plugin << "\t\tunits:unit " << unit << " ;\n";
        plugin << "\t]";
    }
    beginPort("lv2:OutputPort , lv2:ControlPort", "latency", "Latency");
    plugin << "\t\tlv2:designation lv2:latency ;\n\t\tlv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
              "\t\tlv2:minimum 0 ;\n\t\tlv2:maximum 192000 ;\n\t\tunits:unit units:frame ;\n\t]";
    // Must stay the last port, because its closing "] ." ends the whole statement about the
    // plug-in. A host may leave it unconnected.
    beginPort("lv2:InputPort , atom:AtomPort", "midi_in", "MIDI In");
    plugin << "\t\tatom:bufferType atom:Sequence ;\n\t\tatom:supports midi:MidiEvent ;\n"
              "\t\tlv2:designation lv2:control ;\n\t\tlv2:portProperty lv2:connectionOptional ;\n\t] .\n";

    // The factory presets: each applied to the instance, then its port values and its state.
    std::ostringstream presets;
    std::ostringstream manifestPresets;
    presets << kPrefixes;
    auto& bank = internals.GetPresets();
    std::set<std::string> presetURIs;
    for (int p = 0; p < bank.GetCount(); ++p)
    {
        Zelvo::Audio::Plugin::IPreset& preset = bank.GetAt(p);
        std::string reason;
        if (!preset.IsOfThisProduct(reason))
            return Fail("factory preset " + std::to_string(p) + " is not this product's: " + reason);
        // Has to come before Save and before the adapters are read, as both take their values from
        // the instance.
        preset.Apply();
        std::string presetURI = uri + "#preset-" + ProposedSymbol(preset.GetName());
        // Presets whose names reduce to the same symbol are kept apart by underscores: "Warm Mix"
        // and "Warm-Mix" give "preset-warm_mix" and "preset-warm_mix_". Which one gets the longer
        // URI depends on their order in the bank.
        while (!presetURIs.insert(presetURI).second)
            presetURI += "_";
        SSavedState saved;
        if (instance->Save(SSavedState::Store, &saved) != LV2_STATE_SUCCESS)
            return Fail("the state of factory preset " + std::to_string(p) + " could not be written");
        presets << "<" << presetURI << ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" << uri << "> ;\n";
        presets << "\trdfs:label " << Quoted(preset.GetName()) << " ;\n";
        auto& adapters = instance->GetInputAdapters();
        for (uint32_t i = 0; i < layout.parameters; ++i)
            presets << (i == 0 ? "\tlv2:port [\n" : " , [\n") << "\t\tlv2:symbol " << Quoted(parameterSymbols[i])
                    << " ;\n\t\tpset:value " << Number(adapters.GetAdapter(static_cast<int>(i) + 1).GetValue()) << "\n\t]";
        // Input 0 is turned round to suit the port: switch on gives 0.0, switch off 1.0. The
        // leading comma continues the list that the parameters above began.
        presets << " , [\n\t\tlv2:symbol \"enabled\" ;\n\t\tpset:value "
                << Number(Zelvo::DataModel::Objects::IsSwitchOn(adapters.GetAdapter(0).GetValue()) ? 0.0 : 1.0) << "\n\t] ;\n";
        presets << "\tstate:state [\n";
        for (size_t s = 0; s < saved.properties.size(); ++s)
        {
            std::string key;
            // The saved keys are numbers valid only in this run, so each is turned back into its
            // URI for the file. Ids are unique, so at most one entry matches.
            for (const auto& entry : urids.ids)
                if (entry.second == saved.properties[s].first)
                    key = entry.first;
            presets << "\t\t<" << key << "> " << Quoted(saved.properties[s].second)
                    << (s + 1 < saved.properties.size() ? " ;\n" : "\n");
        }
        presets << "\t] .\n\n";
        // The manifest only names the preset and points to presets.ttl, so a host can list it
        // without reading the values. Both entries must carry the same URI.
        manifestPresets << "<" << presetURI << ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" << uri
                        << "> ;\n\trdfs:seeAlso <presets.ttl> .\n\n";
    }

    std::ostringstream manifest;
    manifest << kPrefixes;
    // The binary must lie beside the manifest as <name>.so, and the description must be written
    // below under this same name.
    manifest << "<" << uri << ">\n\ta lv2:Plugin ;\n\tlv2:binary <" << name << ".so> ;\n\trdfs:seeAlso <" << name
             << ".ttl> .\n\n";
    manifest << manifestPresets.str();

    // Written in turn, stopping at the first that fails; each file is replaced on its own, not the
    // three together.
    if (!WriteFile(output + "/manifest.ttl", manifest.str()) || !WriteFile(output + "/" + name + ".ttl", plugin.str())
        || !WriteFile(output + "/presets.ttl", presets.str()))
        return Fail("cannot write the description into " + output);
    return 0;
}
