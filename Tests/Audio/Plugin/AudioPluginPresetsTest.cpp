/*
 * Checks how a plug-in instance builds its preset list and what applying an entry does to the host
 * parameters and the program's name. The list comes from a bank file in XML or, where that cannot
 * be used, from the presets the DSP was given in code. The fixtures therefore settle the source
 * first and then make the instance, connected to host parameters so that an applied preset shows
 * in their values. The bank tests feed short, damaged, oversized, badly encoded and foreign
 * documents; a derived fixture replaces the bank with a table of code-defined presets.
 */
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/AudioPluginPresets.h"
#include "Zelvo/CoreUtilities/RandomNumbers.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include "Audio/Plugin/PluginInstanceSupport.h"
#include "Support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

namespace AudioPluginPresetsTests {

using namespace Zelvo::Audio::Plugin;
using Zelvo::Audio::DSP::CLegacyPreset;
using Zelvo::Audio::DSP::CLegacyPresets;
using PluginTest::CFakeDSP;
using PluginTest::CHostParams;

namespace {

// Copies the names so that a whole list is compared at once. An entry without a name has to give
// an empty string, as a std::string cannot be made from a null pointer.
std::vector<std::string> Names(const Zelvo::Containers::IVector<IPreset>& presets)
{
    std::vector<std::string> names;
    for (int i = 0; i < presets.GetCount(); ++i)
        names.push_back(presets.GetAt(i).GetName());
    return names;
}

// An instance of a DSP with three inputs (ranges -1..10, -2..20, -3..30; defaults 0.5, 1.5, 2.5),
// made once the test has written its bank file, and connected to host parameters.
class CPresetsTest : public ::testing::Test
{
protected:
    // May be called again within a test: the new instance replaces the old one while the old host
    // parameters still exist, and the parameters are then rebuilt from the new instance's
    // information.
    void Make(const Zelvo::Audio::DSP::ILegacyPresets& codePresets = Zelvo::Audio::DSP::GetEmptyLegacyPresets())
    {
        instance = std::make_unique<CAudioPluginInternalsBase>(new CFakeDSP(3, 0, 0, 0, codePresets),
                                                               new CHeadlessPluginGUI(), nullptr, 50.0, &settings);
        params = std::make_unique<CHostParams>(instance->GetInputParamsInfo());
        instance->Connect(params.get(), nullptr);
    }
    // The bank has to be in place before Make, as the list is expected to show the file found when
    // the instance is made. A second call overwrites the bank of the first.
    void MakeWithBank(const std::string& bank)
    {
        PluginTest::WriteFile(folders.FactoryBank(), bank);
        Make();
    }
    IPreset& Preset(int index) { return instance->GetPresets().GetAt(index); }

    // Declared ahead of instance so that folders and settings outlive it; the instance is given
    // the address of settings.
    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    std::unique_ptr<CAudioPluginInternalsBase> instance;
    std::unique_ptr<CHostParams> params;
};

TEST_F(CPresetsTest, ABankFileListsItsPresetsByNameAndAppliesThemAsSavedStates)
{
    // In the bank param0 is the first input, which is host parameter 1, since host parameter 0 is
    // the master bypass. Three inputs therefore give four values below.
    MakeWithBank("<FactoryBank><PresetCount>2</PresetCount>"
                 "<Preset0><progName>Soft</progName><inputParams><param0>2</param0></inputParams></Preset0>"
                 "<Preset1><progName>Loud</progName><bypass>1</bypass>"
                 "<inputParams><param1>18</param1><param2>99</param2></inputParams></Preset1>"
                 "</FactoryBank>");
    // The type of the list tells its source: this one stands for the bank file,
    // CAudioPluginLegacyPresets for the DSP's presets.
    ASSERT_NE(nullptr, dynamic_cast<CAudioPluginXMLPresets*>(&instance->GetPresets()));
    EXPECT_EQ((std::vector<std::string>{"Soft", "Loud"}), Names(instance->GetPresets()));

    Preset(1).Apply();
    EXPECT_STREQ("Loud", instance->GetProgramName());
    // Values outside a parameter's range are brought into it; missing ones take their defaults.
    EXPECT_EQ((std::vector<float>{1.0f, 0.5f, 18.0f, 30.0f}), params->Values());
    // Applied after Loud, so anything left over would show: the bypass goes from 1 back to 0, 18
    // becomes the default 1.5 and 30 the default 2.5.
    Preset(0).Apply();
    EXPECT_STREQ("Soft", instance->GetProgramName());
    EXPECT_EQ((std::vector<float>{0.0f, 2.0f, 1.5f, 2.5f}), params->Values());
}

TEST_F(CPresetsTest, AnEntryWithoutItsElementIsListedWithoutANameAndAppliesNothing)
{
    // The count says three, but there are two elements. The two blank names below differ in cause:
    // entry 1 has an element without progName, entry 2 has no element.
    MakeWithBank("<Presets><PresetCount>3</PresetCount>"
                 "<Preset0><progName>Soft</progName></Preset0>"
                 "<Preset1><inputParams><param0>4</param0></inputParams></Preset1>"
                 "</Presets>");
    EXPECT_EQ((std::vector<std::string>{"Soft", "", ""}), Names(instance->GetPresets()));
    // Neither the name nor the value is a default, so an entry that reset the state instead of
    // leaving it alone would be noticed: 7 would turn into 0.5.
    instance->SetProgramName("Mine");
    params->GetAt(1).SetValue(7.0f);
    Preset(2).Apply();
    EXPECT_STREQ("Mine", instance->GetProgramName());
    EXPECT_EQ(7.0f, params->GetAt(1).GetValue());

    // An element without a name still applies, under the name a state without one gets.
    Preset(1).Apply();
    EXPECT_STREQ("Default", instance->GetProgramName());
    EXPECT_EQ(4.0f, params->GetAt(1).GetValue());
}

TEST_F(CPresetsTest, TheCountABankFileGivesIsBounded)
{
    // The list's length follows the count entry, held between 0 and 4096, and not the elements
    // present: each bank holds one Preset0, yet without a count nothing is listed, and a count of
    // 2 lists two entries. Absent, negative and unreadable counts give 0.
    const struct
    {
        const char* count;
        int listed;
    } cases[] = {
        {"<PresetCount>2</PresetCount>", 2},
        {"", 0},
        {"<PresetCount>many</PresetCount>", 0},
        {"<PresetCount>-3</PresetCount>", 0},
        {"<PresetCount>4096</PresetCount>", 4096},
        {"<PresetCount>2147483647</PresetCount>", 4096},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        MakeWithBank(std::string("<Presets>") + c.count + "<Preset0><progName>A</progName></Preset0></Presets>");
        EXPECT_EQ(c.listed, instance->GetPresets().GetCount());
        if (c.listed > 0)
        {
            EXPECT_STREQ("A", Preset(0).GetName());
        }
    }
}

TEST_F(CPresetsTest, WithoutAUsableBankFileTheDSPsOwnPresetsAreListed)
{
    // The case without a file has to come first, as the later ones leave a bank behind. The last
    // text breaks off inside a tag, and its count of 2 must not come through.
    const char* const banks[] = {nullptr, "", "<Presets><PresetCount>2</Preset"};
    for (const char* bank : banks)
    {
        SCOPED_TRACE(bank != nullptr ? bank : "(no file)");
        if (bank != nullptr)
            PluginTest::WriteFile(folders.FactoryBank(), bank);
        Make();
        // The fixture's DSP has no presets here, so a count of 0 says little alone; the type shows
        // that the DSP's list stands in.
        EXPECT_NE(nullptr, dynamic_cast<CAudioPluginLegacyPresets*>(&instance->GetPresets()));
        EXPECT_EQ(0, instance->GetPresets().GetCount());
    }
}

// A named pipe where the bank belongs is refused at once, with the reason on the standard error
// stream, and the DSP's own presets stand in; nobody ever writes to the pipe.
TEST_F(CPresetsTest, ABankFileThatIsNoRegularFileIsRefusedAtOnceWithItsReason)
{
    const Support::CUnwrittenFifo pipe(folders.FactoryBank());
    ASSERT_TRUE(pipe.IsMade());
    testing::internal::CaptureStderr();
    // Made twice within one process, to show below that the second instance does not repeat the
    // note.
    EXPECT_TRUE(pipe.EndsUnaided([&] {
        Make();
        Make();
    })) << "waited for a writer";
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string note = "\"" + pipe.Path() + "\": the factory presets were not read: the file is a named pipe, "
                             "not a regular file; the DSP's own presets stand in\n";
    EXPECT_NE(std::string::npos, said.find(note)) << said;
    // The first and the last match at the same position mean that the note occurs exactly once.
    EXPECT_EQ(said.find(note), said.rfind(note)) << "said once per process";
    EXPECT_NE(nullptr, dynamic_cast<CAudioPluginLegacyPresets*>(&instance->GetPresets()));
    EXPECT_EQ(0, instance->GetPresets().GetCount());
}

// A bank that is a symbolic link to itself is not taken for a missing file: it is told with its
// reason, as any bank that cannot be read.
TEST_F(CPresetsTest, ABankThatIsASymbolicLinkLoopIsToldWithItsReason)
{
    // Target and link are the same path, so opening the bank leads back to the link itself until
    // the system gives up with the error whose text is expected below.
    std::filesystem::create_symlink(folders.FactoryBank(), folders.FactoryBank());
    testing::internal::CaptureStderr();
    Make();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              said.find("\"" + folders.FactoryBank() + "\": the factory presets were not read: the file cannot be "
                        "opened: Too many levels of symbolic links; the DSP's own presets stand in\n"))
        << said;
    EXPECT_NE(nullptr, dynamic_cast<CAudioPluginLegacyPresets*>(&instance->GetPresets()));
    EXPECT_EQ(0, instance->GetPresets().GetCount());
}

// A name of sixteen megabytes, within every bound of the bank file, is kept as its first
// characters; a name within the bound is kept whole, however its characters are encoded.
TEST_F(CPresetsTest, APresetKeepsAtMostTheBoundOfItsNameCutBetweenCharacters)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    // As many characters as the bound allows, but three times as many bytes: the name stays whole
    // only if characters are counted.
    const std::string euros = [] {
        std::string text;
        for (int i = 0; i < kMaxPresetNameLength; ++i)
            text += "\xE2\x82\xAC";
        return text;
    }();
    const std::string huge(16000000, 'n');
    MakeWithBank("<Presets><PresetCount>4</PresetCount>"
                 "<Preset0><progName>" + huge + "</progName></Preset0>"
                 "<Preset1><progName>" + euros + "</progName></Preset1>"
                 "<Preset2><progName>" + euros + "x</progName></Preset2>"
                 "<Preset3><progName>Soft</progName><inputParams><param0>2</param0></inputParams></Preset3>"
                 "</Presets>");
    const std::vector<std::string> names = Names(instance->GetPresets());
    ASSERT_EQ(4u, names.size());
    // The ellipsis counts towards the bound, so one n fewer than the bound is kept before it.
    EXPECT_EQ(std::string(kMaxPresetNameLength - 1, 'n') + ellipsis, names[0]);
    EXPECT_EQ(euros, names[1]);
    // The x makes it one character too long. The x and the last three-byte sign give way to the
    // ellipsis, so no sign is cut in half.
    EXPECT_EQ(euros.substr(0, euros.size() - 3) + ellipsis, names[2]);
    EXPECT_EQ("Soft", names[3]);

    // Only the list is shortened: applying the preset names the program as the bank does.
    Preset(0).Apply();
    EXPECT_EQ(huge, instance->GetProgramName());
}

// Names with bytes that are not UTF-8 (Latin-1, a lead byte before the end tag, bytes no UTF-8
// text holds) are listed with U+FFFD in their place, and the presets after them stay in the bank.
// Applied, such a name is the program's, and the state can still be saved with it.
TEST_F(CPresetsTest, NamesThatAreNotUtf8AreListedWithReplacementCharactersAndLoseNoPreset)
{
    const std::string r = "\xEF\xBF\xBD";
    // The byte E9 announces further bytes, but a space follows. C3 stands directly before the end
    // tag, whose bracket must not be taken for its continuation, or the tag would be lost. FF and
    // FE can never be part of a character, and each gets a replacement of its own.
    MakeWithBank("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Presets>\n  <PresetCount>4</PresetCount>\n"
                 "  <Preset0>\n    <progName>Caf\xE9 Split</progName>\n  </Preset0>\n"
                 "  <Preset1>\n    <progName>Split\xC3</progName>\n"
                 "    <inputParams><param0>2</param0></inputParams>\n  </Preset1>\n"
                 "  <Preset2>\n    <progName>\xFF\xFE</progName>\n  </Preset2>\n"
                 "  <Preset3>\n    <progName>Neutral</progName>\n  </Preset3>\n"
                 "</Presets>\n");
    ASSERT_NE(nullptr, dynamic_cast<CAudioPluginXMLPresets*>(&instance->GetPresets()));
    EXPECT_EQ((std::vector<std::string>{"Caf" + r + " Split", "Split" + r, r + r, "Neutral"}), Names(instance->GetPresets()));

    Preset(1).Apply();
    EXPECT_EQ("Split" + r, std::string(instance->GetProgramName()));
    EXPECT_EQ(2.0f, params->GetAt(1).GetValue());
    Zelvo::Serialization::CXmlDataObject saved("Preset", Zelvo::Serialization::kXmlElements);
    EXPECT_TRUE(instance->Serialize(saved));
    // ReadString hands over an array that the caller has to free, hence the delete[] at the end.
    char* name = nullptr;
    ASSERT_TRUE(saved.ReadString("progName", name));
    EXPECT_EQ("Split" + r, std::string(name));
    delete[] name;
}

// A state document sets the parameters by position: what tells the preset of another product.
TEST(PresetOfThisProduct, ItsProductsNameElseItsParameterCountTellsIt)
{
    const char* const mono = "Halvard's Tessel Mixer (Mono)";
    // The reason quotes the first 63 characters of it and an ellipsis, 64 in all.
    const std::string longName(100000, 'n');
    const struct
    {
        const char* what;
        std::string preset;
        const char* product;
        int count;
        std::string reason; // empty: taken
    } cases[] = {
        {"this product", "<product>Halvard's Tessel Mixer (Mono)</product><inputParams><paramCount>51</paramCount></inputParams>",
         mono, 51, ""},
        {"this product with parameters of another time",
         "<product>Halvard's Tessel Mixer (Mono)</product><inputParams><paramCount>40</paramCount></inputParams>", mono,
         51, ""},
        {"another product of the same count",
         "<product>Halvard's Tessel Mixer (Dual)</product><inputParams><paramCount>51</paramCount></inputParams>", mono,
         51, "it was saved by Halvard's Tessel Mixer (Dual), and this is Halvard's Tessel Mixer (Mono)"},
        {"another product's name, shortened", "<product>" + longName + "</product>", mono, 51,
         "it was saved by " + longName.substr(0, 63) + "\xE2\x80\xA6, and this is Halvard's Tessel Mixer (Mono)"},
        {"no name, another count", "<inputParams><paramCount>92</paramCount><param0>1</param0></inputParams>", mono, 51,
         "it was saved by another plug-in: it holds 92 parameters and this plug-in has 51"},
        {"no name, this count", "<inputParams><paramCount>51</paramCount></inputParams>", mono, 51, ""},
        {"no parameters at all", "<progName>Bare</progName>", mono, 51, ""},
        {"an empty name", "<product></product><inputParams><paramCount>92</paramCount></inputParams>", mono, 51,
         "it was saved by another plug-in: it holds 92 parameters and this plug-in has 51"},
        {"a count that is no number", "<inputParams><paramCount>many</paramCount></inputParams>", mono, 51, ""},
        {"a name where this product has none", "<product>Halvard's Tessel Mixer (Dual)</product>"
                                               "<inputParams><paramCount>92</paramCount></inputParams>",
         "", 51, "it was saved by another plug-in: it holds 92 parameters and this plug-in has 51"},
        {"a count where this product's is unknown", "<inputParams><paramCount>92</paramCount></inputParams>", mono, -1,
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Zelvo::Serialization::CXmlDataObject preset("Preset", Zelvo::Serialization::kXmlElements);
        const std::string text = "<Preset>" + c.preset + "</Preset>";
        ASSERT_TRUE(preset.Parse(text.data(), static_cast<int>(text.size())));
        // Starts with text in it, so a preset that is taken has to clear the reason and not just
        // leave it alone.
        std::string reason = "left over";
        EXPECT_EQ(c.reason.empty(), IsPresetOfThisProduct(preset, c.product, c.count, reason));
        EXPECT_EQ(c.reason, reason);
    }
}

// A bank copied from another product: its presets are refused, with the reason, and set nothing;
// the bank's own preset still applies.
TEST_F(CPresetsTest, ABankPresetOfAnotherProductIsRefusedAndSetsNothing)
{
    // Wide names no product, so its 5 parameters against 3 refuse it; the bypass is not counted.
    // Narrow has the right count of 3 and is refused by its product's name alone. Own matches in
    // both.
    MakeWithBank("<Presets><PresetCount>3</PresetCount>"
                 "<Preset0><progName>Wide</progName><inputParams><paramCount>5</paramCount><param0>4</param0>"
                 "</inputParams></Preset0>"
                 "<Preset1><product>Other Mixer</product><progName>Narrow</progName><bypass>1</bypass>"
                 "<inputParams><paramCount>3</paramCount><param0>4</param0></inputParams></Preset1>"
                 "<Preset2><product>Fake DSP</product><progName>Own</progName>"
                 "<inputParams><paramCount>3</paramCount><param0>4</param0></inputParams></Preset2>"
                 "</Presets>");
    instance->SetProgramName("Mine");
    // Compared whole after each Apply, so the bypass that Narrow asks for would show as well.
    const std::vector<float> before = params->Values();
    const struct
    {
        int preset;
        const char* reason;
    } cases[] = {
        {0, "it was saved by another plug-in: it holds 5 parameters and this plug-in has 3"},
        {1, "it was saved by Other Mixer, and this is Fake DSP"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.preset);
        std::string reason;
        EXPECT_FALSE(Preset(c.preset).IsOfThisProduct(reason));
        EXPECT_EQ(c.reason, reason);
        // Applied in spite of the refusal, since Apply itself has to turn a foreign preset down.
        Preset(c.preset).Apply();
        EXPECT_EQ(before, params->Values());
        EXPECT_STREQ("Mine", instance->GetProgramName());
    }
    std::string reason;
    EXPECT_TRUE(Preset(2).IsOfThisProduct(reason));
    EXPECT_EQ("", reason);
    Preset(2).Apply();
    EXPECT_STREQ("Own", instance->GetProgramName());
    EXPECT_EQ(4.0f, params->GetAt(1).GetValue());
}

// Writes no bank, so the instance lists the DSP's own presets. Make is called in the constructor's
// body because bank, a member of this class, is not yet built while the base class is constructed.
class CCodePresetsTest : public CPresetsTest
{
protected:
    CCodePresetsTest() : bank(4, Table().data())
    {
        Make(bank);
    }

    // The first argument picks how the numbers are used: 0 sets them as values, 1 reads them as
    // marks of the inputs to draw at random, and 2 uses them for neither. The last entry has no
    // name and one value for three inputs. The number of entries has to match the 4 given to bank.
    static std::vector<CLegacyPreset> Table()
    {
        const float flat[] = {1.0f, 2.0f, 3.0f};
        // As marks, 0 leaves the first input alone and 1 has the second and the third drawn.
        const float randomSome[] = {0.0f, 1.0f, 1.0f};
        const float ignored[] = {5.0f, 5.0f, 5.0f};
        const float shortList[] = {8.0f};
        return {CLegacyPreset(0, "Flat", nullptr, 3, flat), CLegacyPreset(1, "Surprise", nullptr, 3, randomSome),
                CLegacyPreset(2, "Other", nullptr, 3, ignored), CLegacyPreset(0, nullptr, nullptr, 1, shortList)};
    }

    CLegacyPresets bank;
};

TEST_F(CCodePresetsTest, EveryCodeDefinedPresetIsListedRandomOnesIncluded)
{
    EXPECT_EQ((std::vector<std::string>{"Flat", "Surprise", "Other", ""}), Names(instance->GetPresets()));
}

TEST_F(CCodePresetsTest, ApplyingAPresetTurnsTheMasterBypassOffAndNamesTheProgram)
{
    const struct
    {
        int preset;
        const char* name;
        std::vector<float> values;
    } cases[] = {
        {0, "Flat", {0.0f, 1.0f, 2.0f, 3.0f}},
        // Neither values nor random: only the bypass and the name.
        {2, "Other", {0.0f, 9.0f, 9.0f, 9.0f}},
        // Fewer values than parameters: the others stay.
        {3, "", {0.0f, 8.0f, 9.0f, 9.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bypass is on and each input is at 9, which lies inside all three ranges, so whatever
        // a preset leaves alone can be told. The last preset turns 1, 9, 9, 9 into 0, 8, 9, 9.
        for (int i = 0; i < 4; ++i)
            params->GetAt(i).SetValue(i == 0 ? 1.0f : 9.0f);
        Preset(c.preset).Apply();
        EXPECT_EQ(c.values, params->Values());
        EXPECT_STREQ(c.name, instance->GetProgramName());
    }
}

TEST_F(CCodePresetsTest, ARandomPresetDrawsWithinTheRangeOfTheParametersItNames)
{
    // A fixed seed, so that a failing draw can be repeated.
    Zelvo::CoreUtilities::SeedRandomGenerator(17);
    for (int draw = 0; draw < 50; ++draw)
    {
        params->GetAt(1).SetValue(9.0f);
        Preset(1).Apply();
        EXPECT_EQ(9.0f, params->GetAt(1).GetValue());
        for (int i = 2; i < 4; ++i)
        {
            const auto& info = params->GetAt(i).GetInfo();
            // The lower limit may be drawn, the upper one may not.
            EXPECT_LE(info.GetMin(), params->GetAt(i).GetValue());
            EXPECT_LT(params->GetAt(i).GetValue(), info.GetMax());
        }
    }
    EXPECT_STREQ("Surprise", instance->GetProgramName());
}

TEST_F(CCodePresetsTest, BeforeTheHostParametersAreConnectedOnlyTheNameIsSet)
{
    // An instance of its own, since the fixture's is already connected. Without host parameters
    // there is nothing to set, and Apply still has to name the program.
    auto unconnected = std::make_unique<CAudioPluginInternalsBase>(new CFakeDSP(3, 0, 0, 0, bank),
                                                                    new CHeadlessPluginGUI(), nullptr, 50.0, &settings);
    unconnected->GetPresets().GetAt(0).Apply();
    EXPECT_STREQ("Flat", unconnected->GetProgramName());
}

} // namespace

} // namespace AudioPluginPresetsTests
