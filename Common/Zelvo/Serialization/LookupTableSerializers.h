#pragma once

#include "Zelvo/Serialization/DataStreams.h"

#include <cstdint>
#include <cstring>
#include <limits>

// Write and read adapters of a lookup table (Zelvo::Core::TLookupTable): its
// owner creates one on the stack around the child object "table" and drops it
// right after; neither adapter owns the table.
//
// Content: float "min", float "max", int "valuesCount", and binary "values",
// the entries as 32-bit little-endian IEEE floats, pads excluded.

namespace Zelvo {
namespace Serialization {

static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559, "tables are stored as 32-bit IEEE floats");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "tables are stored little-endian, as the entries lie in memory");

// The largest entry count accepted from a stream. Real tables hold a few
// thousand entries; the bound keeps a hostile count from asking for a huge
// allocation and keeps every position exactly representable as a float.
const int MaxStoredLookupTableCount = 1 << 20;

template <class TTable>
class TLookupTableSerializer : public ISerialize
{
public:
    explicit TLookupTableSerializer(const TTable* table) : table(table) {}

    // All four entries are always attempted.
    bool Serialize(IWriteDataStream& stream) const override
    {
        const float min = table->GetMin();
        const float max = table->GetMax();
        const int count = table->GetCount();
        bool result = stream.WriteFloat("min", min);
        result = stream.WriteFloat("max", max) && result;
        result = stream.WriteInt("valuesCount", count) && result;
        const std::int64_t size = static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(float));
        const bool sizeFits = count >= 0 && size <= std::numeric_limits<int>::max();
        result = sizeFits && stream.WriteBinary("values", table->GetEntries(), static_cast<int>(size)) && result;
        return result;
    }

private:
    const TTable* table;
};

// A missing "min" or "max" keeps that end. A missing "valuesCount" or
// "values", or "values" of another size than the count says, keeps the
// entries and count; the size mismatch alone still reports success, as stored
// documents expect. A negative or oversized count is refused.
template <class TTable>
class TLookupTableDeSerializer : public IDeSerialize
{
public:
    explicit TLookupTableDeSerializer(TTable* table) : table(table) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        bool result = true;
        float end = 0.0f;
        if (stream.ReadFloat("min", end))
            table->SetMin(end);
        else
            result = false;
        if (stream.ReadFloat("max", end))
            table->SetMax(end);
        else
            result = false;

        int count = 0;
        if (!stream.ReadInt("valuesCount", count))
            return false;
        void* data = nullptr;
        int size = 0;
        if (!stream.ReadBinary("values", data, size))
            return false;

        if (count < 0 || count > MaxStoredLookupTableCount)
            result = false;
        else if (static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(float)) == size)
            Load(static_cast<const unsigned char*>(data), count);
        delete[] static_cast<unsigned char*>(data);
        return result;
    }

private:
    void Load(const unsigned char* bytes, int count)
    {
        table->SetCount(count);
        for (int i = 0; i < count; ++i)
        {
            float value;
            std::memcpy(&value, bytes + static_cast<std::size_t>(i) * sizeof(float), sizeof(float));
            table->SetValue(i, value);
        }
    }

    TTable* table;
};

} // namespace Serialization
} // namespace Zelvo
