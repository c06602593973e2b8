/*
 * Keeps the values of one mapping and moves them to and from a data stream. Setters compare, store
 * and then notify. Copying and DeSerialize write the fields directly, so no half-read state is
 * announced; DeSerialize compares with a snapshot at the end and sends its notices then. Curves
 * are indices in memory and names in the stream, and a name's position in the table is its index.
 */
#include "Zelvo/Audio/Plugin/MIDICCSetting.h"

#include "Zelvo/Runtime/ObjectFactory.h"

#include <cmath>
#include <cstring>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

// Stored documents name the curves, so these texts are part of the file format.
const char* const kCurveNames[kMIDICCCurveCount] = {
    "Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear",
    "Exp", "Square", "Exp0", "Exp1", "Exp2", "Exp3",
};

bool Differ(float a, float b)
{
    // False when either side is NaN, so StoreFloat drops a NaN; 0.0 and -0.0 count as the same.
    return a < b || a > b;
}

} // namespace

const char* GetMIDICCCurveName(int curve)
{
    // The range is checked before the table is touched, so index 13 or -1 gives null.
    return curve >= 0 && curve < kMIDICCCurveCount ? kCurveNames[curve] : nullptr;
}

int FindMIDICCCurve(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int curve = 0; curve < kMIDICCCurveCount; ++curve)
        if (std::strcmp(name, kCurveNames[curve]) == 0)
            return curve;
    return -1;
}

bool AreMIDICCSettingsEqual(const IMIDICCSetting& a, const IMIDICCSetting& b)
{
    bool equal = true;
    // After the first difference the && skips the getters of the remaining fields.
    ForEachMIDICCSettingField([&](auto get, auto) { equal = equal && (a.*get)() == (b.*get)(); });
    return equal;
}

CMIDICCSetting::CMIDICCSetting()
    : channel(0), number(0), enabled(false), min(0.0f), max(0.0f), curve(kLinearMIDICCCurve)
{
}

CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : IMIDICCSetting(), ITypeSerializable()
{
    CopyValues(other);
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other)
{
    CopyValues(other);
}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other)
{
    // The events are not touched, so listeners of this object stay attached; assigning an object
    // to itself stores its own values again.
    CopyValues(other);
    return *this;
}

void CMIDICCSetting::SetEnabled(bool newEnabled)
{
    if (enabled.Get() == newEnabled)
        return;
    enabled.Set(newEnabled);
    // The value is stored before either event, so listeners of both read the new state.
    enabledChanged.Notify();
    changed.Notify();
}

void CMIDICCSetting::SetChannel(int newChannel)
{
    StoreInt(channel, newChannel);
}

void CMIDICCSetting::SetNumber(int newNumber)
{
    StoreInt(number, newNumber);
}

void CMIDICCSetting::SetCurve(int newCurve)
{
    StoreInt(curve, newCurve);
}

void CMIDICCSetting::SetMin(float newMin)
{
    StoreFloat(min, newMin);
}

void CMIDICCSetting::SetMax(float newMax)
{
    StoreFloat(max, newMax);
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("channel", channel.Get());
    // The write stands left of && so that it runs even after an earlier one failed; result only
    // gathers the outcome.
    result = stream.WriteInt("version", 1) && result;
    result = stream.WriteInt("number", number.Get()) && result;
    result = stream.WriteBool("enabled", enabled.Get()) && result;
    const char* curveName = GetMIDICCCurveName(curve.Get());
    // Here the null check comes first: curve 13 has no name, so nothing is written for it, yet min
    // and max still follow.
    result = curveName != nullptr && stream.WriteString("curve", curveName) && result;
    result = stream.WriteFloat("min", min.Get()) && result;
    result = stream.WriteFloat("max", max.Get()) && result;
    return result;
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A copy with events of its own, kept to find out at the end what the read changed.
    const CMIDICCSetting previous(*this);

    int version = 0;
    // The locals start from the current values, so an entry that is not read stores back what was
    // there.
    int readChannel = channel.Get();
    int readNumber = number.Get();
    bool readEnabled = enabled.Get();
    // Only the presence of the version counts towards the result; its value is not examined.
    bool result = stream.ReadInt("version", version);
    result = stream.ReadInt("channel", readChannel) && result;
    result = stream.ReadInt("number", readNumber) && result;
    result = stream.ReadBool("enabled", readEnabled) && result;
    channel.Set(readChannel);
    number.Set(readNumber);
    enabled.Set(readEnabled);

    int readCurve = kLinearMIDICCCurve;
    char* curveName = nullptr;
    if (stream.ReadString("curve", curveName))
    {
        const int found = FindMIDICCCurve(curveName);
        // The stream hands over a new[] text, which is freed here once the lookup no longer needs
        // it.
        delete[] curveName;
        if (found >= 0)
            readCurve = found;
        result = found >= 0 && result;
    }
    else
        result = false;
    curve.Set(readCurve);

    // A NaN would stick (no setter can replace it) and turn every mapped value into NaN.
    float readMin = min.Get();
    float readMax = max.Get();
    // Each limit is judged alone: with a NaN min and a max of 1, max becomes 1, min stays as it
    // was and the result is false.
    const bool minRead = stream.ReadFloat("min", readMin) && !std::isnan(readMin);
    const bool maxRead = stream.ReadFloat("max", readMax) && !std::isnan(readMax);
    if (minRead)
        min.Set(readMin);
    if (maxRead)
        max.Set(readMax);
    result = minRead && maxRead && result;

    // Notices wait until every field is stored, with the enabled event first, as in SetEnabled.
    // They are sent even if the result is false, since some fields may have changed.
    if (previous.IsEnabled() != IsEnabled())
        enabledChanged.Notify();
    if (!AreMIDICCSettingsEqual(previous, *this))
        changed.Notify();
    return result;
}

void CMIDICCSetting::CopyValues(const IMIDICCSetting& other)
{
    channel.Set(other.GetChannel());
    number.Set(other.GetNumber());
    enabled.Set(other.IsEnabled());
    min.Set(other.GetMin());
    max.Set(other.GetMax());
    curve.Set(other.GetCurve());
}

void CMIDICCSetting::StoreInt(TSharedField<int>& field, int newValue)
{
    if (field.Get() == newValue)
        return;
    field.Set(newValue);
    changed.Notify();
}

void CMIDICCSetting::StoreFloat(TSharedField<float>& field, float newValue)
{
    if (!Differ(field.Get(), newValue))
        return;
    field.Set(newValue);
    changed.Notify();
}

namespace {

// Runs at module load, before anything reads documents; as itself only.
const bool midiCCSettingRegistered = Runtime::RegisterClassFactories<CMIDICCSetting>();

} // namespace

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
