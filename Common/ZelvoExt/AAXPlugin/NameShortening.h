#pragma once

// Hosts and control surfaces show a plug-in's name in fields of fixed width, so the effect
// description registers the product's name in three lengths: at most 31, 16 and 8 characters.
//
// AbbreviateText shortens a text word by word, dropping the least telling characters first: the
// rightmost blanks, then (when every blank must go) punctuation, inner vowels, doubled letters and
// finally lowercase letters, each pass running from the last word to the first and within a word
// from its last character to its first. Whatever still does not fit is cut from the end. Words are
// separated by the blank ' ' only; the parentheses '(' and ')' are never removed by a rule.
// Characters are classified as the classic "C" locale does, so the names do not depend on the
// host's locale.
//
// Worked example: "HV Tessel Mixer (Mono)" to 8 characters gives "HVTlM(M)".

#include "Zelvo/Core/CharString.h"
#include "Zelvo/DataModel/ObjectInfo.h"

namespace ZelvoExt {
namespace AAXPlugin {

// At most maxLength characters (exactly maxLength when the text was longer); a maxLength below 0
// counts as 0.
Zelvo::Core::CCharString AbbreviateText(const Zelvo::Core::CCharString& text, int maxLength);

// The maker's short forms first ("Halvard's" becomes "HV", "AAX" goes), then AbbreviateText.
Zelvo::Core::CCharString ShortenPluginName(const Zelvo::Core::CCharString& name, int maxLength);

// The three name lines of a product, separated by '\n': the name with its variant written short
// (" M", " Dual", " S") in at most 31 characters, then ShortenPluginName to 16 and to 8.
Zelvo::Core::CCharString MakePluginNames(const Zelvo::DataModel::IConstObjectInfo& productInfo);

} // namespace AAXPlugin
} // namespace ZelvoExt
