#include "Zelvo/Audio/Plugin/MIDICCMapping.h"

#include "Zelvo/Math/LibraryFunctions.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

using Math::FunctionsLibrary::Identity;
using Math::FunctionsLibrary::NormExp;
using Math::FunctionsLibrary::NormExp1;
using Math::FunctionsLibrary::NormExp2;
using Math::FunctionsLibrary::NormExp3;
using Math::FunctionsLibrary::NormLog;
using Math::FunctionsLibrary::NormLog1;
using Math::FunctionsLibrary::NormLog2;
using Math::FunctionsLibrary::NormLog3;
using Math::FunctionsLibrary::Square;
using Math::FunctionsLibrary::SquareRoot;

// 1/127 rounded to single precision once, as the mapping has always scaled incoming values.
const float kControlChangeScale = 1.0f / 127.0f;

const int kMaxDataByte = 127;

} // namespace

const Math::IFunction& GetMIDICCCurveFunction(int curve)
{
    switch (curve)
    {
    case 0: return Math::TFunction<&NormLog3>::GetInstance();
    case 1: return Math::TFunction<&NormLog2>::GetInstance();
    case 2: return Math::TFunction<&NormLog1>::GetInstance();
    case 4: return Math::TFunction<&SquareRoot>::GetInstance();
    case 5: return Math::TFunction<&NormLog>::GetInstance();
    case 7: return Math::TFunction<&NormExp>::GetInstance();
    case 8: return Math::TFunction<&Square>::GetInstance();
    case 10: return Math::TFunction<&NormExp1>::GetInstance();
    case 11: return Math::TFunction<&NormExp2>::GetInstance();
    case 12: return Math::TFunction<&NormExp3>::GetInstance();
    default: return Math::TFunction<&Identity>::GetInstance();
    }
}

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
    const float min = setting.GetMin();
    return min + y * (setting.GetMax() - min);
}

int ValueToControlChangeData(const IMIDICCSetting& setting, float value)
{
    const float min = setting.GetMin();
    const float max = setting.GetMax();
    float x = value - min;
    if (min < max || min > max)
        x = x / (max - min);
    // Written so that a NaN lands on 1.
    x = x < 0.0f ? 0.0f : (x <= 1.0f ? x : 1.0f);
    const float y = GetMIDICCCurveFunction(setting.GetCurve()).Evaluate(x);
    const float data = y * static_cast<float>(kMaxDataByte) + 0.5f;
    if (!(data < static_cast<float>(kMaxDataByte)))
        return kMaxDataByte;
    return data > 0.0f ? static_cast<int>(data) : 0;
}

bool EncodeControlChange(const IMIDICCSetting& setting, float value, unsigned char message[3])
{
    const int channel = setting.GetChannel();
    const int number = setting.GetNumber();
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
