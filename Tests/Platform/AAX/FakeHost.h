#pragma once

// The host's side of the library as the stand-in's tests need it: a controller that records the
// packets posted and the problems reported to it, an automation delegate that records every call,
// and a display delegate that writes values with two decimals.

#include "AAX/EffectParameters.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace AAXTest {

struct SPostedPacket
{
    AAX_CFieldIndex field;
    std::vector<unsigned char> bytes;

    float AsFloat() const
    {
        float value = 0.0f;
        if (bytes.size() == sizeof value)
            std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }
};

// Mono in, stereo out at 48 kHz unless a test sets other formats or another rate.
class CFakeController : public AAX_IController
{
public:
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override
    {
        *format = inputFormat;
        return AAX_SUCCESS;
    }
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override
    {
        *format = outputFormat;
        return AAX_SUCCESS;
    }
    AAX_Result GetSampleRate(float* rate) const override
    {
        *rate = sampleRate;
        return AAX_SUCCESS;
    }
    AAX_Result SetSignalLatency(int32_t samples) override
    {
        latency = samples;
        return AAX_SUCCESS;
    }
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        packets.push_back(SPostedPacket{field, std::vector<unsigned char>(bytes, bytes + size)});
        return postResult;
    }
    void ReportProblem(const char* description) override { problems.push_back(description); }

    // The last packet posted to a field; null when none was.
    const SPostedPacket* LastPacket(AAX_CFieldIndex field) const
    {
        for (auto packet = packets.rbegin(); packet != packets.rend(); ++packet)
            if (packet->field == field)
                return &*packet;
        return nullptr;
    }

    AAX_EStemFormat inputFormat = AAX_eStemFormat_Mono;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_Stereo;
    float sampleRate = 48000.0f;
    std::vector<SPostedPacket> packets;
    int32_t latency = -1;
    AAX_Result postResult = AAX_SUCCESS;
    // What the plug-in reported, in order.
    std::vector<std::string> problems;
};

class CRecordingAutomation : public AAX_IAutomationDelegate
{
public:
    AAX_Result TouchParameter(const char* identifier) override { return Record("touch", identifier, -1.0); }
    AAX_Result ReleaseParameter(const char* identifier) override { return Record("release", identifier, -1.0); }
    AAX_Result PostSetValueRequest(const char* identifier, double value) override { return Record("request", identifier, value); }
    AAX_Result PostCurrentValue(const char* identifier, double value) override { return Record("current", identifier, value); }

    // "touch P1", "request P1 0.25", ... in call order.
    std::vector<std::string> calls;

private:
    AAX_Result Record(const char* what, const char* identifier, double value)
    {
        std::string call = std::string(what) + " " + identifier;
        if (value >= 0.0)
        {
            char number[32];
            call += " ";
            call.append(number, std::to_chars(number, number + sizeof number, value).ptr);
        }
        calls.push_back(call);
        return AAX_SUCCESS;
    }
};

class CTwoDecimalsDisplay : public AAX_IDisplayDelegate<float>
{
public:
    AAX_IDisplayDelegate<float>* Clone() const override { return new CTwoDecimalsDisplay(*this); }
    bool ValueToString(float value, AAX_CString* text) const override { return ValueToString(value, 0, text); }
    bool ValueToString(float value, int32_t maxChars, AAX_CString* text) const override
    {
        char buffer[64];
        char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 2).ptr;
        if (maxChars > 0 && maxChars < end - buffer)
            end = buffer + maxChars;
        *end = '\0';
        text->Set(buffer);
        return true;
    }
    bool StringToValue(const AAX_CString& text, float* value) const override
    {
        const std::from_chars_result read = std::from_chars(text.Get(), text.Get() + text.Length(), *value);
        return read.ec == std::errc();
    }
};

// A float parameter from minimum to maximum showing two decimals.
inline AAX_CParameter<float>* NewParameter(const char* identifier, float defaultValue, float minimum = 0.0f, float maximum = 1.0f)
{
    return new AAX_CParameter<float>(identifier, identifier, defaultValue, AAX_CLinearTaperDelegate<float, 1>(minimum, maximum),
                                     CTwoDecimalsDisplay(), true);
}

} // namespace AAXTest
