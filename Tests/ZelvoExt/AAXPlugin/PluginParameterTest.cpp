/*
 * Checks one host parameter together with its adapter and parameter description, without a plug-in
 * instance around them. A write to the adapter passes through the host parameter to a recording
 * automation delegate as touch, request and release, while a value from the host passes through
 * the parameter into the adapter, which announces it by an event. Steps, default, range and
 * display text all derive from the description. The pieces must be joined in order: description,
 * adapter, host parameter, then the delegate, and an adapter that has no host parameter yet
 * ignores writes.
 */
#include "ZelvoExt/AAXPlugin/PluginParameter.h"

#include "Platform/AAX/FakeHost.h"
#include "Support/EventRecorder.h"

#include "Zelvo/Audio/DSP/Filter.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace PluginParameterTests {

namespace {

using namespace ZelvoExt::AAXPlugin;
using Zelvo::DataModel::Objects::CParamInfo;

// One host parameter over one adapter over one description, with the host's automation attached.
class CHostParameter
{
public:
    // The adapter has to be assigned before the parameter is built, since the parameter takes its
    // identifier, name and default from it and registers itself with it.
    explicit CHostParameter(const CParamInfo& info, const char* prefix = "") : descriptions(1)
    {
        descriptions.GetStorage()[0] = info;
        adapter.Assign(descriptions, 0, "P7", eInputParamAdapter);
        parameter.reset(new CAAXPluginParameter(adapter, prefix));
        parameter->SetAutomationDelegate(&automation);
    }

    // Declared before the adapter so that it is destroyed after it: the adapter refers to the
    // entry in this collection and holds no copy, as the last test shows by comparing addresses.
    Zelvo::Audio::DSP::CParamsInfoCollection descriptions;
    CAAXPluginParamAdapter adapter;
    std::unique_ptr<CAAXPluginParameter> parameter;
    AAXTest::CRecordingAutomation automation;
};

// Name and unit are the same for every description made here; the tests count on "Band Gain" in
// the host's name and on "dB" as the unit a typed value may carry.
CParamInfo Description(int type, float min, float max, float defaultValue = 0.0f,
                       Zelvo::DataModel::Objects::IParamValueToText* formatter = nullptr)
{
    return CParamInfo(type, "Band Gain", "dB", "", formatter, min, max, defaultValue);
}

TEST(PluginParameterTest, StepsAndTypeFollowTheParameterKind)
{
    const struct
    {
        int type;
        float min;
        float max;
        // An integer range counts both of its ends: -12 to 12 gives 24 + 1 = 25 steps. A range
        // written from high to low gives the same count.
        int32_t steps;
        int32_t parameterType;
    } cases[] = {
        {Zelvo::DataModel::Objects::eParamTypeBoolean, 0.0f, 1.0f, 2, AAX_eParameterType_Discrete},
        {Zelvo::DataModel::Objects::eParamTypeTrigger, 0.0f, 1.0f, 2, AAX_eParameterType_Discrete},
        {Zelvo::DataModel::Objects::eParamTypeInteger, -12.0f, 12.0f, 25, AAX_eParameterType_Discrete},
        // One step per whole number the values read as: 2.9 reads as 3, so 0 to 2.9 has four,
        // and a range from 0.4 to 2.4 reaches 0, 1 and 2.
        {Zelvo::DataModel::Objects::eParamTypeInteger, 0.0f, 2.9f, 4, AAX_eParameterType_Discrete},
        {Zelvo::DataModel::Objects::eParamTypeInteger, 0.4f, 2.4f, 3, AAX_eParameterType_Discrete},
        {Zelvo::DataModel::Objects::eParamTypeInteger, 12.0f, -12.0f, 25, AAX_eParameterType_Discrete},
        {Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 60.0f, 1024, AAX_eParameterType_Continuous},
        // Kinds the host knows nothing of are continuous numbers in its eyes, stepped like floats.
        {7, 0.0f, 1.0f, 1024, AAX_eParameterType_Discrete},
    };
    for (const auto& c : cases)
    {
        CHostParameter host(Description(c.type, c.min, c.max));
        EXPECT_EQ(c.steps, host.parameter->GetNumberOfSteps()) << c.type << " " << c.min << ".." << c.max;
        EXPECT_EQ(c.parameterType, host.parameter->GetType()) << c.type;
    }
}

TEST(PluginParameterTest, TakesIdentifierPrefixedNameAndDefaultFromItsAdapter)
{
    CHostParameter host(Description(Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 60.0f, -6.0f), "OUT:");
    EXPECT_STREQ("P7", host.parameter->GetIdentifier());
    EXPECT_STREQ("OUT:Band Gain", host.parameter->GetName());
    EXPECT_TRUE(host.parameter->IsAutomatable());
    EXPECT_FLOAT_EQ(-6.0f, host.parameter->GetValue());
    // -6 lies 54 above the lower end of a range 120 wide, and 54 / 120 = 0.45.
    EXPECT_DOUBLE_EQ(0.45, host.parameter->GetNormalizedDefaultValue());
    // Building the parameter also links the adapter back to it; without that link the adapter
    // could not pass on its writes.
    EXPECT_EQ(host.parameter.get(), host.adapter.GetHostParameter());
    EXPECT_FLOAT_EQ(-6.0f, host.adapter.GetValue());
}

TEST(PluginParameterTest, DisplayShowsTheParameterFormatterAndReadsTypedValuesBack)
{
    CHostParameter host(Description(Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 60.0f, 0.0f,
                                    new Zelvo::DataModel::Objects::CParamValueToText("%+.1f", false, "{value} dB")));
    AAX_CString text;
    // 0.55 of a range 120 wide is 66, which from -60 reaches +6. A length of 0 sets no limit,
    // while the 3 below cuts the text to its first three characters.
    ASSERT_TRUE(host.parameter->GetValueString(0.55, 0, &text));
    EXPECT_STREQ("+6.0 dB", text.Get());
    ASSERT_TRUE(host.parameter->GetValueString(0.55, 3, &text));
    EXPECT_STREQ("+6.", text.Get());

    // Without a description, showing a value reports success but leaves the text as it was, and
    // reading one fails without touching the number.
    const CAAXPluginDisplayDelegate none(nullptr);
    AAX_CString untouched("kept");
    EXPECT_TRUE(none.ValueToString(1.0f, &untouched));
    EXPECT_STREQ("kept", untouched.Get());
    float read = 99.0f;
    EXPECT_FALSE(none.StringToValue(AAX_CString("3"), &read));
    EXPECT_EQ(99.0f, read);

    // A typed value reads as the editor's value dialog reads it: a number, perhaps the unit the
    // editor shows after it, within the range.
    const CParamInfo gain = Description(Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 60.0f);
    const CAAXPluginDisplayDelegate display(&gain);
    // 99 lies outside the range, so finding it afterwards proves that a refused text left the
    // number alone. Numbers beyond the range, such as 1e3 or -61, are refused and not clamped. A
    // comma serves as decimal point, the unit matches in either case, and anything else after the
    // number refuses the whole text.
    const struct
    {
        const char* text;
        bool reads;
        float value;
    } readings[] = {
        {"12.5 dB", true, 12.5f}, {"  -3", true, -3.0f}, {"-6 db", true, -6.0f}, {"2,5", true, 2.5f},
        {"1e1", true, 10.0f},     {"1e3", false, 99.0f}, {"1e300", false, 99.0f}, {"-61", false, 99.0f},
        {"12 %", false, 99.0f},   {"7abc", false, 99.0f}, {"0x10", false, 99.0f}, {"dB 12", false, 99.0f},
        {"", false, 99.0f},       {"nan", false, 99.0f}, {"inf", false, 99.0f},
    };
    for (const auto& reading : readings)
    {
        float value = 99.0f;
        EXPECT_EQ(reading.reads, display.StringToValue(AAX_CString(reading.text), &value)) << reading.text;
        EXPECT_FLOAT_EQ(reading.value, value) << reading.text;
    }
}

// A switch or an integer between two steps shows, to the host, the step every reader takes it
// for (the formatters alone would show 0.5 as "On" but 2.5 as "2").
TEST(PluginParameterTest, AValueBetweenTwoStepsShowsItsStep)
{
    const CParamInfo mute(Zelvo::DataModel::Objects::eParamTypeBoolean, "Mute", "", "",
                          new Zelvo::DataModel::Objects::CEnumToText("Off;On", 0), 0.0f, 1.0f, 0.0f);
    const CParamInfo bands(Zelvo::DataModel::Objects::eParamTypeInteger, "Bands", "", "",
                           new Zelvo::DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 1.0f, 7.0f, 4.0f);
    // Halves go up: 0.5 becomes 1 and shows "On", 2.5 becomes 3. Below the half the value goes
    // down, so 0.49 shows "Off" and 3.49 shows "3".
    const struct
    {
        const CParamInfo& info;
        float value;
        const char* shown;
    } cases[] = {
        {mute, 0.49f, "Off"}, {mute, 0.5f, "On"}, {bands, 2.5f, "3"}, {bands, 2.7f, "3"}, {bands, 3.49f, "3"},
    };
    for (const auto& c : cases)
    {
        const CAAXPluginDisplayDelegate display(&c.info);
        AAX_CString text;
        ASSERT_TRUE(display.ValueToString(c.value, &text));
        EXPECT_STREQ(c.shown, text.Get()) << c.info.GetName() << " at " << c.value;
    }
}

TEST(PluginParameterTest, HostValuesReachTheAdapterOnlyWhenTheHostSeesAChange)
{
    CHostParameter host(Description(Zelvo::DataModel::Objects::eParamTypeFloat, 0.0f, 1.0f, 0.5f));
    CEventRecorder events;
    events.Listen(host.adapter.GetValueChangedEvent(), "changed");

    // Within one step of the host's 32-bit resolution: the same value to the host.
    host.parameter->UpdateNormalizedValue(0.5 + 1e-11);
    // One step of 32 bits over the range 0 to 1 is about 2.3e-10, so a difference of 1e-11
    // vanishes when both values are quantized, and neither the value nor an event gets through.
    EXPECT_FLOAT_EQ(0.5f, host.adapter.GetValue());
    EXPECT_EQ("", events.Take());

    host.parameter->UpdateNormalizedValue(0.25);
    EXPECT_FLOAT_EQ(0.25f, host.adapter.GetValue());
    EXPECT_EQ("changed ", events.Take());
    EXPECT_FLOAT_EQ(0.25f, host.parameter->GetValue());

    // Values outside 0 to 1 are clamped before they are quantized. The two ends then map to the
    // lowest and highest signed 32-bit integers, so the whole 32-bit range is used without
    // overflowing.
    EXPECT_EQ(QuantizeNormalizedValue(-1.0), QuantizeNormalizedValue(0.0));
    EXPECT_EQ(QuantizeNormalizedValue(2.0), QuantizeNormalizedValue(1.0));
    EXPECT_EQ(-2147483648.0, QuantizeNormalizedValue(0.0));
    EXPECT_EQ(2147483647.0, QuantizeNormalizedValue(1.0));
}

TEST(PluginParameterTest, FrameworkChangesGoToTheHostAsAutomation)
{
    CHostParameter host(Description(Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 60.0f, 0.0f));
    CEventRecorder events;
    events.Listen(host.adapter.GetValueChangedEvent(), "changed");

    // 0 is the default the adapter already holds, so this write is no change and must not start a
    // gesture in the host.
    host.adapter.SetValue(0.0f);
    EXPECT_TRUE(host.automation.calls.empty());
    EXPECT_EQ("", events.Take());

    // 30 lies 90 above -60, and 90 / 120 gives the 0.75 in the request. The host is sent
    // normalized values, while the adapter speaks in the parameter's own units.
    host.adapter.SetValue(30.0f);
    EXPECT_EQ((std::vector<std::string>{"touch P7", "request P7 0.75", "release P7"}), host.automation.calls);
    EXPECT_FLOAT_EQ(30.0f, host.adapter.GetValue());
    EXPECT_EQ("changed ", events.Take());

    // An output value the host only shows: stored and announced, nothing recorded.
    host.automation.calls.clear();
    host.adapter.SetValuePlain(-30.0f);
    EXPECT_TRUE(host.automation.calls.empty());
    EXPECT_FLOAT_EQ(-30.0f, host.parameter->GetValue());
    EXPECT_EQ("changed ", events.Take());
}

TEST(PluginParameterTest, AnInputTakesWritesWithinItsRangeAndAWriteOfWhatItHoldsSendsNothing)
{
    // A switch that is off, written as a group of switches writes it (-1 for "the others off").
    const struct
    {
        float written;
        float held;
        std::vector<std::string> calls;
    } cases[] = {
        {-1.0f, 0.0f, {}},
        {0.0f, 0.0f, {}},
        {std::nanf(""), 0.0f, {}}, // the default
        {1.0f, 1.0f, {"touch P7", "request P7 1", "release P7"}},
        {2.0f, 1.0f, {}},
        {-1.0f, 0.0f, {"touch P7", "request P7 0", "release P7"}},
    };
    // One host parameter serves all rows, so their order matters: each starts from the value the
    // row before left. That is why 2 sends nothing, being clamped to the 1 already held, and why
    // -1 sends a gesture only in the last row, where the switch is on.
    CHostParameter host(Description(Zelvo::DataModel::Objects::eParamTypeBoolean, 0.0f, 1.0f, 0.0f));
    for (const auto& c : cases)
    {
        host.automation.calls.clear();
        host.adapter.SetValue(c.written);
        EXPECT_EQ(c.held, host.adapter.GetValue()) << c.written;
        EXPECT_EQ(c.calls, host.automation.calls) << c.written;
    }

    // An output value keeps what the DSP measured: a peak above its range stays one.
    Zelvo::Audio::DSP::CParamsInfoCollection descriptions(1);
    descriptions.GetStorage()[0] = Description(Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 0.0f, -60.0f);
    CAAXPluginParamAdapter peak;
    peak.Assign(descriptions, 0, "P60", eOutputParamAdapter);
    // The parameter is not read again but has to exist, since an adapter without one ignores
    // SetValue and would stay at -60.
    CAAXPluginParameter parameter(peak, "OUT:");
    peak.SetValue(3.0f);
    EXPECT_EQ(3.0f, peak.GetValue());
}

TEST(PluginParameterTest, EditGesturesBecomeTouchAndReleaseOnce)
{
    CHostParameter host(Description(Zelvo::DataModel::Objects::eParamTypeFloat, 0.0f, 1.0f));
    CEventRecorder events;
    events.Listen(host.adapter.GetBeginCaptureEvent(), "begin");
    events.Listen(host.adapter.GetEndCaptureEvent(), "end");

    // An end without a begin sends nothing, and it must not upset the pairing either: the begin
    // that follows still touches the host.
    host.adapter.EndCapture();
    EXPECT_TRUE(host.automation.calls.empty());
    host.adapter.BeginCapture();
    host.adapter.BeginCapture();
    EXPECT_TRUE(host.adapter.IsCaptured());
    host.adapter.EndCapture();
    host.adapter.EndCapture();
    EXPECT_EQ((std::vector<std::string>{"touch P7", "release P7"}), host.automation.calls);
    EXPECT_EQ("begin end ", events.Take());
}

TEST(PluginParameterTest, AdaptersWithoutHostParameterChangeNothing)
{
    Zelvo::Audio::DSP::CParamsInfoCollection descriptions(1);
    descriptions.GetStorage()[0] = Description(Zelvo::DataModel::Objects::eParamTypeFloat, 0.0f, 1.0f, 0.5f);
    // No host parameter is ever built over this adapter, so each call below returns without
    // effect: the value stays at the default of the description and no capture begins.
    CAAXPluginParamAdapter adapter;
    adapter.Assign(descriptions, 0, "P1", eInputParamAdapter);
    adapter.SetValue(1.0f);
    adapter.SetValuePlain(1.0f);
    adapter.OnHostValue(1.0);
    adapter.BeginCapture();
    EXPECT_FLOAT_EQ(0.5f, adapter.GetValue());
    EXPECT_FALSE(adapter.IsCaptured());
}

TEST(PluginParameterTest, FillsAdaptersWithNumberedIdentifiersAndDefaults)
{
    Zelvo::Audio::DSP::CParamsInfoCollection descriptions(3);
    for (int i = 0; i < 3; ++i)
        descriptions.GetStorage()[i] = Description(Zelvo::DataModel::Objects::eParamTypeFloat, 0.0f, 10.0f, i + 1.0f);
    CAAXPluginConstParamsAdapter adapters;
    // Numbering starts at the number given, so the three adapters become P52, P53 and P54, and
    // their count comes from the collection.
    FillAdapters(adapters.GetStorage(), descriptions, 52, eOutputParamAdapter);
    ASSERT_EQ(3, adapters.GetCount());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ("P" + std::to_string(52 + i), adapters.GetAdapter(i).GetIdentifier());
        EXPECT_FLOAT_EQ(i + 1.0f, adapters.GetAt(i).GetValue());
        // The addresses are compared, not the contents: an adapter points into the collection,
        // which therefore has to outlive it and keep its entries in place.
        EXPECT_EQ(&descriptions.GetAt(i), &adapters.GetAt(i).GetInfo());
    }
}

} // namespace

} // namespace PluginParameterTests
