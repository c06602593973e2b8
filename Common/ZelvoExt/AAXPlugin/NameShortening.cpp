/*
 * Builds a product's display names by replacing fixed substrings and then deleting characters
 * until a length limit is met. MakePluginNames calls AbbreviateText directly for the long line and
 * through ShortenPluginName for the two shorter ones. AbbreviateText works out how many characters
 * must go beyond the blanks and hands that one counter by reference to RunPassOnWord, so the
 * passes stop at exactly the wanted length. No state is kept between calls.
 */
#include "ZelvoExt/AAXPlugin/NameShortening.h"

#include <string>
#include <vector>

namespace ZelvoExt {
namespace AAXPlugin {

namespace {

using Zelvo::Core::CCharString;

const char kBlank = ' ';

bool IsLowercaseLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

// Punctuation of the classic "C" locale, less the parentheses, which every rule keeps.
bool IsRemovablePunctuation(char c)
{
    const bool punctuation = (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`')
                          || (c >= '{' && c <= '~');
    return punctuation && c != '(' && c != ')';
}

// Capital vowels do not count, so they survive the vowel pass; 'y' is treated as a vowel.
bool IsVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

int CountBlanks(const std::string& text)
{
    int blanks = 0;
    for (char c : text)
        blanks += c == kBlank ? 1 : 0;
    return blanks;
}

// Drops the rightmost `removals` blanks.
std::string DropRightmostBlanks(const std::string& text, int removals)
{
    std::string result = text;
    for (size_t i = result.size(); i-- > 0 && removals > 0;)
        if (result[i] == kBlank)
        {
            result.erase(i, 1);
            --removals;
        }
    return result;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text)
    {
        // A run of blanks yields no empty words. The clear() after the move matters, because a
        // moved-from string has no guaranteed content.
        if (c != kBlank)
            word += c;
        else if (!word.empty())
            words.push_back(std::move(word)), word.clear();
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// The order is the order of loss. Doubled letters come after vowels because dropping vowels can
// bring equal letters together: "Banana" becomes "Bnn" and then "Bn".
enum EPass
{
    ePunctuation,
    eVowels,
    eDoubledLetters,
    eLowercase,
};

// Removes characters of one word by the pass's rule, last to first, while removals remain.
void RunPassOnWord(EPass pass, std::string& word, int& removals)
{
    if (pass == eLowercase)
    {
        const auto removable = [](char c) { return IsLowercaseLetter(c) || IsRemovablePunctuation(c); };
        // The inner characters first; the first character always stays.
        for (int i = static_cast<int>(word.size()) - 2; i >= 1 && removals > 0; --i)
            if (removable(word[i]))
                word.erase(i, 1), --removals;
        if (word.size() > 1 && removals > 0 && removable(word.back()))
            word.pop_back(), --removals;
        return;
    }
    // The index is signed so that an empty word gives -1 and skips the loop; the punctuation pass
    // can empty a word such as "-".
    for (int i = static_cast<int>(word.size()) - 1; i >= 0 && removals > 0; --i)
    {
        bool remove = false;
        switch (pass)
        {
        case ePunctuation: remove = IsRemovablePunctuation(word[i]); break;
        // Walking backwards leaves the characters before i as they stood before this pass.
        case eVowels: remove = i > 0 && IsVowel(word[i]); break;
        // The comparison is exact, so "Tt" is not a doubled letter.
        case eDoubledLetters: remove = i > 0 && word[i] == word[i - 1]; break;
        case eLowercase: break;
        }
        if (remove)
            word.erase(i, 1), --removals;
    }
}

} // namespace

CCharString AbbreviateText(const CCharString& text, int maxLength)
{
    const std::string source = text.GetString();
    const int limit = maxLength > 0 ? maxLength : 0;
    const int length = static_cast<int>(source.size());
    if (length <= limit)
        return text;
    const int blanks = CountBlanks(source);
    // Characters to drop besides all the blanks. "Ab Cd Ef" has 8 characters and 2 blanks: for a
    // limit of 7 this is -1, so dropping one blank is enough and gives "Ab CdEf"; for a limit of 4
    // it is 2, and the lowercase pass gives "AbCE".
    int removals = length - limit - blanks;
    if (removals <= 0)
        return CCharString(DropRightmostBlanks(source, length - limit).c_str());

    std::vector<std::string> words = SplitWords(source);
    for (EPass pass : {ePunctuation, eVowels, eDoubledLetters, eLowercase})
    {
        for (size_t w = words.size(); w-- > 0 && removals > 0;)
            RunPassOnWord(pass, words[w], removals);
        if (removals <= 0)
            break;
    }
    std::string joined;
    for (const std::string& word : words)
        joined += word;
    // The words' total length less removals has equalled the limit since the split, so this cut
    // lands on the limit and cannot go below zero.
    if (removals > 0)
        joined.resize(joined.size() - static_cast<size_t>(removals));
    return CCharString(joined.c_str());
}

CCharString ShortenPluginName(const CCharString& name, int maxLength)
{
    // The replacements come before the length is measured, so a name they make short enough loses
    // nothing more.
    CCharString shortened(name);
    shortened.Replace("Halvard's", "HV");
    shortened.Replace("AAX", "");
    return AbbreviateText(shortened, maxLength);
}

CCharString MakePluginNames(const Zelvo::DataModel::IConstObjectInfo& productInfo)
{
    const CCharString name(productInfo.GetName());
    CCharString longName(name);
    // The patterns with a leading blank go first; otherwise "Mixer (Mono)" would end up with two
    // blanks before the "M".
    longName.Replace(" (Stereo)", " S");
    longName.Replace(" (Mono)", " M");
    longName.Replace(" (Dual)", " Dual");
    longName.Replace("(Stereo)", " S");
    longName.Replace("(Mono)", " M");
    longName.Replace("(Dual)", " Dual");

    // The shorter lines start from the unchanged name, so their variant keeps its parentheses: "HV
    // Tessel Mixer (Mono)" gives "HV Tessel Mixer M", "HVTesselMixr(Mn)" and "HVTlM(M)".
    CCharString lines(AbbreviateText(longName, 31));
    lines.Append("\n");
    lines.Append(ShortenPluginName(name, 16));
    lines.Append("\n");
    lines.Append(ShortenPluginName(name, 8));
    return lines;
}

} // namespace AAXPlugin
} // namespace ZelvoExt
