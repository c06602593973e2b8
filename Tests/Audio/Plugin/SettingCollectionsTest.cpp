#include "Zelvo/Audio/Plugin/SettingCollections.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace SettingCollectionsTests {

using namespace Zelvo::Audio::Plugin;

namespace {

TEST(SettingCollections, CopyMIDICCSettingsCopiesTheCommonPrefixThroughTheSetters)
{
    CMIDICCSettings source(3);
    for (int i = 0; i < 3; ++i)
    {
        source.GetAt(i).SetChannel(i + 1);
        source.GetAt(i).SetNumber(10 + i);
        source.GetAt(i).SetCurve(i);
        source.GetAt(i).SetMin(-1.0f * i);
        source.GetAt(i).SetMax(1.0f * i);
    }
    source.GetAt(1).SetEnabled(true);

    CMIDICCSettings shorter(2);
    shorter.GetAt(0).SetChannel(1);
    shorter.GetAt(0).SetNumber(10);
    shorter.GetAt(0).SetCurve(0);
    CEventRecorder events;
    events.Listen(shorter.GetAt(0).GetChangedEvent(), "first");
    events.Listen(shorter.GetAt(1).GetEnabledEventProvider(), "second-enabled");

    CopyMIDICCSettings(source, shorter);
    EXPECT_EQ(2, shorter.GetCount());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(i + 1, shorter.GetAt(i).GetChannel());
        EXPECT_EQ(10 + i, shorter.GetAt(i).GetNumber());
        EXPECT_EQ(i, shorter.GetAt(i).GetCurve());
        EXPECT_EQ(-1.0f * i, shorter.GetAt(i).GetMin());
        EXPECT_EQ(1.0f * i, shorter.GetAt(i).GetMax());
        EXPECT_EQ(i == 1, shorter.GetAt(i).IsEnabled());
    }
    // Element 0 differed in nothing; element 1 was switched on.
    EXPECT_EQ("second-enabled ", events.Take());

    // Copying into a longer collection leaves its extra elements alone.
    CMIDICCSettings longer(4);
    longer.GetAt(3).SetNumber(99);
    CopyMIDICCSettings(shorter, longer);
    EXPECT_EQ(2, longer.GetAt(1).GetChannel());
    EXPECT_EQ(0, longer.GetAt(2).GetChannel());
    EXPECT_EQ(99, longer.GetAt(3).GetNumber());
}

// A setting as its stored document holds it: each element's text by its name.
std::map<std::string, std::string> Stored(const CMIDICCSetting& setting)
{
    const std::string xml = PluginTest::XmlText(setting, "Setting");
    std::map<std::string, std::string> fields;
    const std::regex element("<([A-Za-z]+)>([^<]*)</\\1>");
    for (std::sregex_iterator match(xml.begin(), xml.end(), element), end; match != end; ++match)
        fields[(*match)[1]] = (*match)[2];
    return fields;
}

// The stored elements whose texts differ between the two.
std::set<std::string> Differences(const CMIDICCSetting& a, const CMIDICCSetting& b)
{
    const std::map<std::string, std::string> first = Stored(a);
    const std::map<std::string, std::string> second = Stored(b);
    std::set<std::string> names;
    for (const auto& [name, text] : first)
        if (second.count(name) == 0 || second.at(name) != text)
            names.insert(name);
    for (const auto& [name, text] : second)
        if (first.count(name) == 0)
            names.insert(name);
    return names;
}

// A setting whose every field differs from the default's.
CMIDICCSetting Filled(int channel, bool enabled, int number, int curve, float max, float min)
{
    CMIDICCSetting setting;
    setting.SetChannel(channel);
    setting.SetEnabled(enabled);
    setting.SetNumber(number);
    setting.SetCurve(curve);
    setting.SetMax(max);
    setting.SetMin(min);
    return setting;
}

// A collection of one setting, a copy of the one given.
CMIDICCSettings OneOf(const CMIDICCSetting& setting)
{
    CMIDICCSettings settings(1);
    settings.GetStorage()[0] = setting;
    return settings;
}

// The setting of such a collection.
const CMIDICCSetting& First(const CMIDICCSettings& settings)
{
    return settings.GetStorage()[0];
}

// Each field a setting stores, changed alone: the settings dialog sees the edit, the copies take
// it, a setting reading the changed one's document tells of the change, the copy of the edits
// takes it and nothing else; an unchanged setting is none of that.
// The table covers every element the stored document holds but its version.
TEST(SettingCollections, EveryStoredFieldCountsInComparisonsEditChecksAndCopies)
{
    const struct
    {
        const char* stored;
        std::function<void(IMIDICCSetting&)> change;
    } fields[] = {
        {"channel", [](IMIDICCSetting& s) { s.SetChannel(s.GetChannel() + 1); }},
        {"enabled", [](IMIDICCSetting& s) { s.SetEnabled(!s.IsEnabled()); }},
        {"number", [](IMIDICCSetting& s) { s.SetNumber(s.GetNumber() + 1); }},
        {"curve", [](IMIDICCSetting& s) { s.SetCurve(s.GetCurve() + 1); }},
        {"max", [](IMIDICCSetting& s) { s.SetMax(s.GetMax() + 0.5f); }},
        {"min", [](IMIDICCSetting& s) { s.SetMin(s.GetMin() - 0.5f); }},
    };
    const CMIDICCSetting opened = Filled(3, false, 7, 2, 6.0f, -12.0f);
    // What the plug-in holds meanwhile: every field unlike the opened one.
    const CMIDICCSetting held = Filled(9, true, 64, 10, 1.0f, -1.0f);
    ASSERT_EQ(Differences(opened, held).size(), std::size(fields));

    std::set<std::string> covered = {"version"};
    for (const auto& field : fields)
    {
        SCOPED_TRACE(field.stored);
        const CMIDICCSettings openedCopy = OneOf(opened);
        CMIDICCSettings edited = OneOf(opened);
        field.change(edited.GetAt(0));
        ASSERT_EQ(std::set<std::string>{field.stored}, Differences(opened, First(edited)));
        covered.insert(field.stored);

        EXPECT_FALSE(AreMIDICCSettingsEqual(opened, First(edited)));
        EXPECT_FALSE(AreMIDICCSettingsEqual(First(edited), opened));
        EXPECT_TRUE(AnyMIDICCSettingEdited(openedCopy, edited));

        CMIDICCSettings copied = OneOf(opened);
        CopyMIDICCSettings(edited, copied);
        EXPECT_EQ(std::set<std::string>(), Differences(First(edited), First(copied))) << "the copy";
        EXPECT_TRUE(AreMIDICCSettingsEqual(First(edited), First(copied)));
        // The setting's own copies, which make the dialog's copies of the settings.
        const IMIDICCSetting& asInterface = First(edited);
        CMIDICCSetting assigned;
        assigned = First(edited);
        for (const CMIDICCSetting& copy : {CMIDICCSetting(First(edited)), CMIDICCSetting(asInterface), assigned})
            EXPECT_EQ(std::set<std::string>(), Differences(First(edited), copy)) << "a copy made";

        // Read from the edited setting's document, the opened one tells of the change.
        Zelvo::Serialization::CMemDataObject document;
        ASSERT_TRUE(First(edited).Serialize(document));
        CMIDICCSetting read = opened;
        CEventRecorder events;
        events.Listen(read.GetChangedEvent(), "changed");
        EXPECT_TRUE(read.DeSerialize(document));
        EXPECT_EQ("changed ", events.Take());

        CMIDICCSettings destination = OneOf(held);
        EXPECT_TRUE(CopyEditedMIDICCSettings(openedCopy, edited, destination));
        // The edited field as edited, every other as held.
        EXPECT_EQ(Stored(First(edited)).at(field.stored), Stored(First(destination)).at(field.stored));
        std::set<std::string> othersChanged = Differences(held, First(destination));
        othersChanged.erase(field.stored);
        EXPECT_EQ(std::set<std::string>(), othersChanged) << "fields not edited were copied";
    }
    EXPECT_EQ(covered.size(), Stored(opened).size()) << "a stored field is not in the table";

    // Nothing edited: equal, no edit seen, nothing copied over what is held.
    const CMIDICCSettings openedCopy = OneOf(opened);
    const CMIDICCSettings unchanged = OneOf(opened);
    EXPECT_TRUE(AreMIDICCSettingsEqual(opened, First(unchanged)));
    EXPECT_FALSE(AnyMIDICCSettingEdited(openedCopy, unchanged));
    CMIDICCSettings destination = OneOf(held);
    EXPECT_FALSE(CopyEditedMIDICCSettings(openedCopy, unchanged, destination));
    EXPECT_EQ(std::set<std::string>(), Differences(held, First(destination)));
}

TEST(SettingCollections, CopyAutomationSettingsCopiesTheFlags)
{
    CAutomationSettings source(2);
    source.GetAt(1).SetEnabled(false);
    CAutomationSettings destination(3);
    for (int i = 0; i < 3; ++i)
        destination.GetAt(i).SetEnabled(false);
    CopyAutomationSettings(source, destination);
    EXPECT_TRUE(destination.GetAt(0).IsEnabled());
    EXPECT_FALSE(destination.GetAt(1).IsEnabled());
    EXPECT_FALSE(destination.GetAt(2).IsEnabled());
}

} // namespace

} // namespace SettingCollectionsTests
