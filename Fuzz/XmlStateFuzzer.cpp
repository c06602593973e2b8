// Feeds arbitrary bytes to the XML data object as a host chunk or preset file
// would arrive, then reads a memory data object (the GUI and model state)
// from it and writes what was read back out. The first byte picks the layout.
//
// The bounds on what a text may hold (XmlTextWalk.h) lie beyond the input
// lengths a fuzzer works with, so an input may ask for a long text in a few
// bytes: "prefix \xFF n middle \xFF suffix" stands for the prefix, the middle
// repeated (n + 1) * 256 times and the suffix, at most 1 MiB in all. Bytes
// 0xFF are no UTF-8 and appear in no text worth reading otherwise.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/XmlDataObject.h"

using namespace Zelvo::Serialization;

namespace {

const size_t kMaxAmplifiedText = 1 << 20;

void ReadEveryKind(const IReadDataStream& stream, const char* name)
{
    bool b = false;
    int i = 0;
    float f = 0.0f;
    double d = 0.0;
    stream.ReadBool(name, b);
    stream.ReadInt(name, i);
    stream.ReadFloat(name, f);
    stream.ReadDouble(name, d);
    char* text = nullptr;
    if (stream.ReadString(name, text))
        delete[] text;
    void* data = nullptr;
    int size = 0;
    if (stream.ReadBinary(name, data, size))
        delete[] static_cast<unsigned char*>(data);
}

// The text an input stands for (see the top of the file).
std::string Expand(const char* bytes, size_t size)
{
    const std::string input(bytes, size);
    const size_t open = input.find('\xFF');
    const size_t close = open != std::string::npos && open + 2 < input.size() ? input.find('\xFF', open + 2) : std::string::npos;
    if (close == std::string::npos)
        return input;
    const std::string middle = input.substr(open + 2, close - open - 2);
    const std::string suffix = input.substr(close + 1);
    size_t repeats = (static_cast<unsigned char>(input[open + 1]) + 1u) * 256u;
    if (!middle.empty())
        repeats = std::min(repeats, (kMaxAmplifiedText - std::min(kMaxAmplifiedText, open + suffix.size())) / middle.size());
    std::string text = input.substr(0, open);
    text.reserve(open + repeats * middle.size() + suffix.size());
    for (size_t i = 0; i < repeats && !middle.empty(); ++i)
        text += middle;
    return text + suffix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > INT_MAX)
        return 0;
    const EXmlLayout layout = static_cast<EXmlLayout>(data[0] % 3);
    const std::string text = Expand(reinterpret_cast<const char*>(data + 1), size - 1);
    const int length = static_cast<int>(text.size());

    // The host chunk's reading: what it takes, the lenient reading takes too.
    CXmlDataObject strict("Preset", layout);
    const bool wellFormed = strict.ParseWellFormed(text.data(), length);
    CXmlDataObject xml("placeholder", layout);
    if (!xml.Parse(text.data(), length))
    {
        if (wellFormed)
            __builtin_trap();
        return 0;
    }

    // The root itself and its child "gui" as memory objects.
    CMemDataObject root;
    root.DeSerialize(xml);
    CMemDataObject gui;
    xml.ReadObject("gui", gui);
    for (const char* name : {"version", "progName", "bypass", "ItemsCount", "Item0", "type", "value"})
        ReadEveryKind(xml, name);

    // What was read can be written again, into memory and into a new document.
    CMemDataObject copy;
    copy.WriteObject("root", root);
    copy.WriteObject("gui", gui);
    CMemDataObject reread;
    copy.ReadObject("gui", reread);

    CXmlDataObject out("Preset", layout);
    out.WriteObject("gui", gui);
    // Where the document read and the one written part, as a compare of the host chunk tells it.
    SXmlEntryDifference difference;
    out.FindFirstDifference(xml, difference);
    xml.FindFirstDifference(out, difference);
    char* printed = nullptr;
    if (out.GetText(printed))
    {
        // Every document the product writes must read back.
        CXmlDataObject again("placeholder", layout);
        const bool parsed = again.Parse(printed, static_cast<int>(std::strlen(printed)));
        delete[] printed;
        if (!parsed)
            __builtin_trap();
    }
    return 0;
}
