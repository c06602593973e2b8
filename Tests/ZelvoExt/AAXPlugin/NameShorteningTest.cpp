#include "ZelvoExt/AAXPlugin/NameShortening.h"

#include "Zelvo/DataModel/Objects/ProductInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace NameShorteningTests {

namespace {

using namespace ZelvoExt::AAXPlugin;

struct SAbbreviation
{
    const char* text;
    int length;
    const char* expected;
};

TEST(NameShorteningTest, AbbreviatesWordByWordLeastTellingCharactersFirst)
{
    const SAbbreviation cases[] = {
        // Vowels from the last word backwards: the e and i of Mixer, then the last e of Tessel.
        {"Tessel Mixer", 8, "TesslMxr"},
        {"Band Gain 3", 6, "BndGn3"},
        // Punctuation, vowels, doubled letters, then inner lowercase letters.
        {"Hello, World!", 5, "HlWrd"},
        {"Bookkeeper", 5, "Bkkpr"},
        // Every pass of the worked example, down to the last letter of a word.
        {"HV Tessel Mixer (Mono)", 8, "HVTlM(M)"},
        // Parentheses survive every rule.
        {"(a)(b)(c)", 6, "()()()"},
        // Only blanks go, the rightmost first, doubled ones counting as two.
        {"a b c", 3, "abc"},
        {"a b c", 4, "a bc"},
        {"a  b", 3, "a b"},
        // Exactly the length: unchanged, blanks included; shorter: unchanged.
        {"a b c", 5, "a b c"},
        {"Mix", 8, "Mix"},
        // Digits and capitals go only in the final cut, which keeps the front.
        {"ABC 123 DEF", 5, "ABC12"},
        {"", 8, ""},
        {"Gain", 0, ""},
        {"Gain", -3, ""},
    };
    for (const SAbbreviation& c : cases)
        EXPECT_EQ(std::string(c.expected), AbbreviateText(c.text, c.length).GetString()) << c.text << " to " << c.length;
}

TEST(NameShorteningTest, PluginNamesWriteTheMakerShortAndDropAAX)
{
    EXPECT_STREQ("HVTesselMixr(Mn)", ShortenPluginName("Halvard's Tessel Mixer (Mono)", 16).GetString());
    // Removing "AAX" leaves its blanks, which go like any other once the text is too long.
    EXPECT_STREQ("HV  Gain", ShortenPluginName("Halvard's AAX Gain", 16).GetString());
    EXPECT_STREQ("HVGain", ShortenPluginName("Halvard's AAX Gain", 6).GetString());
}

TEST(NameShorteningTest, ThreeNameLinesOfEveryProduct)
{
    const struct
    {
        const char* name;
        const char* lines;
    } products[] = {
        {"Halvard's Tessel Mixer (Mono)", "Halvard's Tessel Mixer M\nHVTesselMixr(Mn)\nHVTlM(M)"},
        {"Halvard's Tessel Mixer (Dual)", "Halvard's Tessel Mixer Dual\nHVTesselMixr(Dl)\nHVTlM(D)"},
        {"Halvard's Tessel Mixer (Stereo)", "Halvard's Tessel Mixer S\nHVTesselMxr(Str)\nHVTlM(S)"},
        // A variant written without the blank before it still gets one; a long name is cut to 31.
        {"Mixer(Mono)", "Mixer M\nMixer(Mono)\nMixr(Mn)"},
        {"Halvard's Extraordinarily Long Product Name", "HalvardsExtraordinarlLngPrdctNm\nHVExtrdnrlLngPtN\nHVExlLPN"},
    };
    for (const auto& product : products)
    {
        const Zelvo::DataModel::Objects::CProductInfo info(product.name, "1", "", "");
        EXPECT_STREQ(product.lines, MakePluginNames(info).GetString()) << product.name;
    }
}

} // namespace

} // namespace NameShorteningTests
