/*
 * Checks one controller mapping: its defaults, change events, copies, stored form and creation by
 * class identifier. Most tests fill a setting, write it to a memory stream and read it into a
 * second one, then compare the two as text through Describe. That text lists channel, number, on
 * or off, curve index, min and max. Reading and writing carry on past a bad entry and report the
 * failure in their result, so the tests check both the result and the values left behind.
 */
#include "Zelvo/Audio/Plugin/MIDICCSetting.h"
#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace MIDICCSettingTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::Serialization::CMemDataObject;
using Zelvo::Serialization::CXmlDataObject;

namespace {

using PluginTest::Describe;

// Each value differs from its default, so a field lost in a copy or a round trip changes the
// described text.
void Fill(CMIDICCSetting& setting)
{
    setting.SetChannel(5);
    setting.SetNumber(74);
    setting.SetEnabled(true);
    setting.SetCurve(12);
    setting.SetMin(-24.0f);
    setting.SetMax(6.0f);
}

// Cuts off whatever precedes the root element. If the element is missing, find gives npos and
// substr throws, which fails the test.
std::string XmlOf(const CMIDICCSetting& setting)
{
    const std::string xml = PluginTest::XmlText(setting, "Setting");
    return xml.substr(xml.find("<Setting>"));
}

TEST(MIDICCSetting, DefaultIsADisabledLinearMappingOnAnyChannelAndSerializesInOrder)
{
    const CMIDICCSetting setting;
    EXPECT_EQ("0 0 off 6 0.000000 0.000000", Describe(setting));
    EXPECT_EQ("<Setting><channel>0</channel><version>1</version><number>0</number><enabled>0</enabled>"
              "<curve>Linear</curve><min>0</min><max>0</max></Setting>",
              XmlOf(setting));
}

TEST(MIDICCSetting, EveryCurveIndexRoundTripsThroughItsStoredName)
{
    // The position is the curve index, so the order matters. The loop runs to kMIDICCCurveCount,
    // so a new curve needs its name here too or the array is read past its end.
    const char* const names[] = {"Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear",
                                 "Exp", "Square", "Exp0", "Exp1", "Exp2", "Exp3"};
    for (int curve = 0; curve < kMIDICCCurveCount; ++curve)
    {
        CMIDICCSetting written;
        written.SetCurve(curve);
        CMemDataObject stream;
        ASSERT_TRUE(written.Serialize(stream));
        char* name = nullptr;
        ASSERT_TRUE(stream.ReadString("curve", name));
        // ReadString hands over an array that the caller must free with delete[].
        std::unique_ptr<char[]> owned(name);
        EXPECT_STREQ(names[curve], name);

        CMIDICCSetting read;
        // Starts from a different index than the stored one, so a read that leaves the curve alone
        // cannot pass.
        read.SetCurve(curve == 0 ? 1 : 0);
        EXPECT_TRUE(read.DeSerialize(stream));
        EXPECT_EQ(curve, read.GetCurve());
    }
}

TEST(MIDICCSetting, ACurveWithoutANameIsLeftOutAndTheWriteFails)
{
    // The valid indices are 0 to 12, so -1 and 13 lie just outside on either side.
    for (int curve : {-1, 13, 1000})
    {
        CMIDICCSetting setting;
        setting.SetCurve(curve);
        CMemDataObject stream;
        EXPECT_FALSE(setting.Serialize(stream)) << curve;
        EXPECT_FALSE(stream.HasEntry("curve"));
        // max is written after the curve, so its presence shows that the failure does not cut the
        // write short.
        EXPECT_TRUE(stream.HasEntry("max"));
    }
}

TEST(MIDICCSetting, FullRoundTripKeepsEveryValueAndNotifiesOnce)
{
    CMIDICCSetting written;
    Fill(written);
    CMemDataObject stream;
    ASSERT_TRUE(written.Serialize(stream));

    CMIDICCSetting read;
    CEventRecorder events;
    events.Listen(read.GetEnabledEventProvider(), "enabled");
    events.Listen(read.GetChangedEvent(), "changed");
    EXPECT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(Describe(written), Describe(read));
    EXPECT_EQ("enabled changed ", events.Take());

    // Reading the same data again changes no field and so raises no event.
    EXPECT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ("", events.Take());
}

// Documents are read as they were saved; only what cannot be a value is refused.
TEST(MIDICCSetting, ReadingDamagedEntries)
{
    // Each case damages one saved stream and states the result and the values after reading. The
    // reader starts with channel 9, curve 12 and min -1, so a kept value can be told from a
    // replaced one: a missing channel leaves 9, but a missing curve gives 6 instead of keeping 12.
    const struct
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*damage)(CMemDataObject&);
        bool result;
        const char* expected;
    } cases[] = {
        {"lower-case curve name gives Linear and fails", [](CMemDataObject& s) { s.WriteString("curve", "exp3"); },
         false, "5 74 on 6 -24.000000 6.000000"},
        {"missing curve gives Linear and fails", [](CMemDataObject& s) { s.RemoveEntry("curve"); }, false,
         "5 74 on 6 -24.000000 6.000000"},
        {"missing channel keeps it", [](CMemDataObject& s) { s.RemoveEntry("channel"); }, false,
         "9 74 on 12 -24.000000 6.000000"},
        {"out-of-range values are kept as saved",
         [](CMemDataObject& s) {
             s.WriteInt("channel", 40);
             s.WriteInt("number", 300);
             s.WriteFloat("min", 1e6f);
         },
         true, "40 300 on 12 1000000.000000 6.000000"},
        {"NaN min is refused like a missing one",
         [](CMemDataObject& s) { s.WriteFloat("min", std::numeric_limits<float>::quiet_NaN()); }, false,
         "5 74 on 12 -1.000000 6.000000"},
        {"missing version fails but reads the rest", [](CMemDataObject& s) { s.RemoveEntry("version"); }, false,
         "5 74 on 12 -24.000000 6.000000"},
    };
    for (const auto& test : cases)
    {
        CMIDICCSetting saved;
        Fill(saved);
        CMemDataObject stream;
        ASSERT_TRUE(saved.Serialize(stream));
        test.damage(stream);

        CMIDICCSetting read;
        read.SetChannel(9);
        read.SetCurve(12);
        read.SetMin(-1.0f);
        EXPECT_EQ(test.result, read.DeSerialize(stream)) << test.name;
        EXPECT_EQ(test.expected, Describe(read)) << test.name;
    }
}

TEST(MIDICCSetting, SettersNotifyOnlyRealChangesAndNeverStoreNaN)
{
    CMIDICCSetting setting;
    CEventRecorder events;
    events.Listen(setting.GetEnabledEventProvider(), "enabled");
    events.Listen(setting.GetChangedEvent(), "changed");

    setting.SetChannel(0);
    setting.SetNumber(0);
    setting.SetCurve(6);
    setting.SetMin(0.0f);
    // -0.0f compares equal to 0.0f, so this is no change.
    setting.SetMax(-0.0f);
    setting.SetEnabled(false);
    // NaN differs from everything, itself included, so a plain inequality test would take it for a
    // change; the setter has to refuse it explicitly.
    setting.SetMin(std::numeric_limits<float>::quiet_NaN());
    setting.SetMax(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ("", events.Take());
    EXPECT_EQ(0.0f, setting.GetMin());

    setting.SetEnabled(true);
    // Switching the setting on raises its own event first and then the general one. The other
    // setters raise only the general one.
    EXPECT_EQ("enabled changed ", events.Take());
    setting.SetChannel(3);
    setting.SetNumber(7);
    setting.SetCurve(1);
    setting.SetMin(-1.0f);
    setting.SetMax(1.0f);
    EXPECT_EQ("changed changed changed changed changed ", events.Take());
}

TEST(MIDICCSetting, CopiesTakeTheValuesButNotTheListeners)
{
    CMIDICCSetting source;
    Fill(source);
    CEventRecorder events;
    events.Listen(source.GetChangedEvent(), "source");

    CMIDICCSetting copy(source);
    // The cast selects construction from the interface rather than the copy constructor.
    const CMIDICCSetting fromInterface(static_cast<const IMIDICCSetting&>(source));
    CMIDICCSetting assigned;
    events.Listen(assigned.GetChangedEvent(), "assigned");
    // Assignment replaces the values without telling the target's own listeners, unlike the
    // setters.
    assigned = source;
    EXPECT_EQ(Describe(source), Describe(copy));
    EXPECT_EQ(Describe(source), Describe(fromInterface));
    EXPECT_EQ(Describe(source), Describe(assigned));
    EXPECT_EQ("", events.Take());

    // Had the copy taken over the source's listeners, this change would be recorded as a source
    // event.
    copy.SetChannel(1);
    EXPECT_EQ("", events.Take());
}

TEST(MIDICCSetting, IsCreatableByItsClassIdentifierAsItselfOnly)
{
    const char* id = "{F6541269-6409-4db8-B203-22D1BA7AD106}";
    EXPECT_STREQ(id, CMIDICCSetting().GetTypeID());
    // The first identifier names the class to create, the second the type it is wanted as. The
    // caller owns the result.
    std::unique_ptr<CMIDICCSetting> created(
        static_cast<CMIDICCSetting*>(Zelvo::Runtime::CreateRegisteredObject(id, id)));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(Describe(CMIDICCSetting()), Describe(*created));
    // The class is known, but asking for it as another type gives null.
    EXPECT_EQ(nullptr, Zelvo::Runtime::CreateRegisteredObject(id, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"));
}

} // namespace

} // namespace MIDICCSettingTests
