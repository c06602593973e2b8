// Feeds arbitrary bytes to the XML data object as a host chunk or preset file
// would arrive, then reads a memory data object (the GUI and model state)
// from it and writes what was read back out. The first byte picks the layout.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/XmlDataObject.h"

using namespace Zelvo::Serialization;

namespace {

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > INT_MAX)
        return 0;
    const EXmlLayout layout = static_cast<EXmlLayout>(data[0] % 3);
    CXmlDataObject xml("placeholder", layout);
    if (!xml.Parse(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1)))
        return 0;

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
    char* text = nullptr;
    if (out.GetText(text))
    {
        // Every document the product writes must read back.
        CXmlDataObject again("placeholder", layout);
        const bool parsed = again.Parse(text, static_cast<int>(std::strlen(text)));
        delete[] text;
        if (!parsed)
            __builtin_trap();
    }
    return 0;
}
