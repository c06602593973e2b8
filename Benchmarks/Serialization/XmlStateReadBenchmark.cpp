// Reading a state text as a restore reads the host's chunk: the well-formed parse, then every entry
// read by name, a level of counted entries one entry after another ("param0", "param1" ...).
// XmlStateRead/Largest is the largest state of the product (a Dual instance whose MIDI and
// automation settings are all its own); the other cases are texts at the bounds of what a text may
// hold (XmlTextWalk.h), each of which a restore must read in well under a second, and one beyond
// them, which it must refuse at once: "ms" per reading.

#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/Serialization/XmlTextWalk.h"

#include <benchmark/benchmark.h>

#include <string>

// A namespace of its own: the benchmarks are compiled in unity batches.
namespace XmlStateReadBenchmarks {

using namespace Zelvo::Serialization;

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";

std::string Entry(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + value + "</" + name + ">";
}

// A counted list as the state writes one: prefix + "Count", then prefix + i holding fields.
std::string Counted(const std::string& prefix, int count, const std::string& fields)
{
    std::string text = Entry(prefix + "Count", std::to_string(count));
    for (int i = 0; i < count; ++i)
        text += Entry(prefix + std::to_string(i), fields);
    return text;
}

std::string LargestState()
{
    const std::string midi = Entry("channel", "16") + Entry("version", "1") + Entry("number", "127") + Entry("enabled", "1")
                             + Entry("curve", "logarithmic") + Entry("min", "0.12345678901") + Entry("max", "0.98765432109");
    const std::string automation = Entry("version", "1") + Entry("enabled", "0");
    std::string params = Entry("paramCount", "92");
    for (int i = 0; i < 92; ++i)
        params += Entry("param" + std::to_string(i), "-12.345678901");
    return std::string(kDeclaration) + "<Preset>" + Entry("version", "2") + Entry("progName", "User") + Entry("bypass", "0")
           + Entry("inputParams", params) + Entry("MIDIInputDefault", "0")
           + Entry("MIDIInputSettings", Counted("setting", 93, midi)) + Entry("MIDIOutputDefault", "0")
           + Entry("MIDIOutputSettings", Counted("setting", 48, midi)) + Entry("AutomationOutputDefault", "0")
           + Entry("AutomationOutputSettings", Counted("setting", 48, automation)) + "</Preset>";
}

// One level of entries up to the bound on elements.
std::string MostElements()
{
    return std::string(kDeclaration) + "<Preset>" + Counted("param", kMaxXmlElements - 2, "1") + "</Preset>";
}

// Elements of the most attributes each, up to the bound on attributes, with names that share a
// long start: the costliest text for TinyXML's check of each attribute against those before it.
std::string MostAttributes()
{
    const std::string start(230, 'a');
    std::string element = "<e";
    for (int i = 0; i < kMaxXmlElementAttributes; ++i)
        element += " " + start + std::to_string(1000 + i) + "=\"1\"";
    element += "/>";
    std::string text = std::string(kDeclaration) + "<Preset>";
    for (int i = 0; i < kMaxXmlAttributes / kMaxXmlElementAttributes; ++i)
        text += element;
    return text + "</Preset>";
}

// Nearly the most nodes besides elements (the declaration is one): a text and a comment after each
// element.
std::string MostOtherNodes()
{
    std::string text = std::string(kDeclaration) + "<Preset>";
    for (int i = 0; i < (kMaxXmlOtherNodes - 1) / 2; ++i)
        text += "<e/>1<!-- -->";
    return text + "</Preset>";
}

// A text of empty comments up to the size bound: refused once it holds more than the bound.
std::string CommentsRefused()
{
    const std::string head = std::string(kDeclaration) + "<Preset>";
    std::string text = head;
    while (text.size() + 7 + 9 <= kMaxXmlTextSize)
        text += "<!---->";
    return text + "</Preset>";
}

std::string LongestText()
{
    const std::string head = std::string(kDeclaration) + "<Preset><progName>";
    const std::string tail = "</progName></Preset>";
    return head + std::string(kMaxXmlTextSize - head.size() - tail.size(), 'x') + tail;
}

std::string MillionAttributes()
{
    std::string text = std::string(kDeclaration) + "<Preset";
    for (int i = 0; i < 1000000; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    return text + "/>";
}

// Every entry of a level read by name, depth first, as the state's readers read them.
class CLevelReader : public IDeSerialize
{
public:
    bool DeSerialize(const IReadDataStream& stream) override { return ReadLevel(stream); }

    static bool ReadLevel(const IReadDataStream& stream)
    {
        bool read = true;
        for (const char* list : {"param", "setting"})
        {
            int count = 0;
            if (!stream.ReadInt((std::string(list) + "Count").c_str(), count))
                continue;
            for (int i = 0; i < count; ++i)
            {
                CLevelReader item;
                read = stream.ReadObject((list + std::to_string(i)).c_str(), item) && read;
            }
        }
        for (const char* name : {"version", "progName", "bypass", "MIDIInputDefault", "channel", "number", "min", "max"})
        {
            float value = 0.0f;
            read = stream.ReadFloat(name, value) && read;
        }
        for (const char* child : {"inputParams", "MIDIInputSettings", "MIDIOutputSettings", "AutomationOutputSettings"})
        {
            CLevelReader nested;
            read = stream.ReadObject(child, nested) && read;
        }
        return read;
    }
};

void Read(benchmark::State& state, const std::string& text, bool taken)
{
    for (auto _ : state)
    {
        CXmlDataObject document("Preset", kXmlElements);
        const bool parsed = document.ParseWellFormed(text.data(), static_cast<int>(text.size()));
        if (parsed != taken)
        {
            state.SkipWithError(("unexpected: " + document.GetParseError()).c_str());
            return;
        }
        if (parsed)
            benchmark::DoNotOptimize(CLevelReader::ReadLevel(document));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void XmlStateRead(benchmark::State& state, std::string (*make)(), bool taken)
{
    Read(state, make(), taken);
}

} // namespace

BENCHMARK_CAPTURE(XmlStateRead, Largest, LargestState, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XmlStateRead, MostElements, MostElements, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XmlStateRead, MostAttributes, MostAttributes, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XmlStateRead, MostOtherNodes, MostOtherNodes, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XmlStateRead, LongestText, LongestText, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XmlStateRead, CommentsRefused, CommentsRefused, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(XmlStateRead, MillionAttributesRefused, MillionAttributes, false)->Unit(benchmark::kMillisecond);

} // namespace XmlStateReadBenchmarks
