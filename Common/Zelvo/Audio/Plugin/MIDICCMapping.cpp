/*
 * Converts between MIDI control-change messages and parameter values as a setting describes.
 * Incoming bytes are decoded, matched against a setting and scaled into its range; outgoing values
 * take the opposite path through EncodeControlChange. Channels count from 1 here, and 0 in a
 * setting matches any incoming channel.
 */
#include "Zelvo/Audio/Plugin/MIDICCMapping.h"

#include "Zelvo/DataModel/Objects/ParamValueCurve.h"
#include "Zelvo/Math/FunctionsLibrary.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

// 1/127 rounded to single precision once, as the mapping has always scaled incoming values.
const float kControlChangeScale = 1.0f / 127.0f;

const int kMaxDataByte = 127;

} // namespace

// The lookup must set forward for the given curve, since it is dereferenced. Both directions of
// the mapping use this function.
const Math::IFunction& GetMIDICCCurveFunction(int curve)
{
    const Math::IFunction* forward = nullptr;
    const Math::IFunction* inverse = nullptr;
    DataModel::Objects::GetParamValueCurveFunctions(curve, forward, inverse);
    return *forward;
}

// The bytes 0xB2, 7, 100 give channel 3, number 7, value 100. Other message kinds leave the
// outputs untouched.
bool DecodeControlChange(unsigned char status, unsigned char data1, unsigned char data2, int& channel, int& number,
                         int& value)
{
    if ((status & 0xF0) != 0xB0)
        return false;
    channel = (status & 0x0F) + 1;
    number = data1 & 0x7F;
    value = data2 & 0x7F;
    return true;
}

bool MatchesControlChange(const IMIDICCSetting& setting, int channel, int number)
{
    if (!setting.IsEnabled() || setting.GetNumber() != number)
        return false;
    const int settingChannel = setting.GetChannel();
    return settingChannel == 0 || settingChannel == channel;
}

float ControlChangeToValue(const IMIDICCSetting& setting, int value)
{
    const float x = static_cast<float>(value) * kControlChangeScale;
    const float y = GetMIDICCCurveFunction(setting.GetCurve()).Evaluate(x);
    return Math::FunctionsLibrary::Denormalize(y, setting.GetMin(), setting.GetMax());
}

int ValueToControlChangeData(const IMIDICCSetting& setting, float value)
{
    float x = Math::FunctionsLibrary::Normalize(value, setting.GetMin(), setting.GetMax());
    // Written so that a NaN lands on 1.
    x = x < 0.0f ? 0.0f : (x <= 1.0f ? x : 1.0f);
    const float y = GetMIDICCCurveFunction(setting.GetCurve()).Evaluate(x);
    const float data = y * static_cast<float>(kMaxDataByte) + 0.5f;
    // Tested before the cast, as converting a NaN or an oversized float to int is undefined.
    // Adding 0.5 rounds to nearest: y = 0.25 gives 32.25, sent as 32.
    if (!(data < static_cast<float>(kMaxDataByte)))
        return kMaxDataByte;
    return data > 0.0f ? static_cast<int>(data) : 0;
}

bool EncodeControlChange(const IMIDICCSetting& setting, float value, unsigned char message[3])
{
    const int channel = setting.GetChannel();
    const int number = setting.GetNumber();
    // Channel 0 names no channel to send on, so it is refused and the message stays unwritten.
    if (channel < 1 || channel > 16 || number < 0 || number > kMaxDataByte)
        return false;
    message[0] = static_cast<unsigned char>(0xB0 + channel - 1);
    message[1] = static_cast<unsigned char>(number);
    message[2] = static_cast<unsigned char>(ValueToControlChangeData(setting, value));
    return true;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
