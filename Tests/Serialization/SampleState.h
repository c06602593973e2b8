/*
 * Provides the objects that the serialization tests write and read. CSampleState writes its fields
 * one after another and hands its CSampleChild to the stream as a nested object; reading uses the
 * same names and returns false if an entry was missing. Equality compares the fields exactly, so a
 * test can hold the object from before a round trip against the one after it. CCountingReader
 * carries no data and records the calls made to it.
 */
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Zelvo/Serialization/DataStreams.h"

// A small state with one entry of every kind and a nested child, written and
// read the way the framework's own objects do it.
namespace SerializationTest {

struct CSampleChild : public Zelvo::Serialization::ISerializable
{
    int gain = 0;
    std::string label;

    bool Serialize(Zelvo::Serialization::IWriteDataStream& stream) const override
    {
        // A failed gain skips the label, unlike CSampleState below, which writes on after a
        // failure.
        return stream.WriteInt("gain", gain) && stream.WriteString("label", label.c_str());
    }

    bool DeSerialize(const Zelvo::Serialization::IReadDataStream& stream) override
    {
        bool result = stream.ReadInt("gain", gain);
        // Null from the start, so the delete below does nothing when the read fails and stores no
        // text.
        char* text = nullptr;
        // A std::string cannot be assigned from a null pointer, so a null text counts as a failure
        // and the old label stays.
        if (stream.ReadString("label", text) && text != nullptr)
            label = text;
        else
            result = false;
        delete[] text;
        return result;
    }

    bool operator==(const CSampleChild& other) const { return gain == other.gain && label == other.label; }
};

struct CSampleState : public Zelvo::Serialization::ISerializable
{
    bool bypass = false;
    int version = 0;
    float level = 0.0f;
    double rate = 0.0;
    std::string name;
    std::vector<unsigned char> blob;
    CSampleChild child;

    static CSampleState Filled()
    {
        CSampleState state;
        state.bypass = true;
        state.version = -7;
        // Neither 0.1f nor 0.1 is exact in binary, so a text form with too few digits would show
        // up in the exact comparison.
        state.level = 0.1f;
        state.rate = 0.1;
        // Outer spaces and characters that XML reserves put escaping and the keeping of white
        // space to the test.
        state.name = "  Low <band> & \"mid\"  ";
        state.blob = {0, 1, 2, 0xFE, 0xFF};
        state.child.gain = 42;
        state.child.label = "inner";
        return state;
    }

    bool Serialize(Zelvo::Serialization::IWriteDataStream& stream) const override
    {
        bool result = stream.WriteBool("bypass", bypass);
        // The call stands left of the operator, so it runs even if an earlier write failed; with
        // result first, the remaining entries would be skipped.
        result = stream.WriteInt("version", version) && result;
        result = stream.WriteFloat("level", level) && result;
        result = stream.WriteDouble("rate", rate) && result;
        result = stream.WriteString("name", name.c_str()) && result;
        result = stream.WriteBinary("blob", blob.data(), static_cast<int>(blob.size())) && result;
        return stream.WriteObject("child", child) && result;
    }

    bool DeSerialize(const Zelvo::Serialization::IReadDataStream& stream) override
    {
        bool result = stream.ReadBool("bypass", bypass);
        result = stream.ReadInt("version", version) && result;
        result = stream.ReadFloat("level", level) && result;
        result = stream.ReadDouble("rate", rate) && result;
        char* text = nullptr;
        if (stream.ReadString("name", text) && text != nullptr)
            name = text;
        else
            result = false;
        delete[] text;
        void* data = nullptr;
        int size = 0;
        if (stream.ReadBinary("blob", data, size))
        {
            const unsigned char* bytes = static_cast<const unsigned char*>(data);
            // A null block gives an empty range whatever size says, so the blob is cleared.
            blob.assign(bytes, bytes + (data != nullptr ? size : 0));
        }
        else
            result = false;
        // A void pointer cannot be deleted as an array, so the element type has to be restored
        // first.
        delete[] static_cast<unsigned char*>(data);
        return stream.ReadObject("child", child) && result;
    }

    bool operator==(const CSampleState& other) const
    {
        return bypass == other.bypass && version == other.version && level == other.level && rate == other.rate
               && name == other.name && blob == other.blob && child == other.child;
    }
};

// Writes nothing; counts how often it was asked to read.
struct CCountingReader : public Zelvo::Serialization::ISerializable
{
    // Mutable because Serialize is const.
    mutable int writes = 0;
    int reads = 0;
    bool Serialize(Zelvo::Serialization::IWriteDataStream&) const override
    {
        ++writes;
        return true;
    }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream&) override
    {
        ++reads;
        return true;
    }
};

} // namespace SerializationTest
