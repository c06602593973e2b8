/*
 * Reads typed values out of text attributes and replaces delimited variable references in them.
 * The getters look a name up, convert its text and fall back on a default or null. The
 * substitution functions build on one another: the attribute version runs the text version on a
 * copy of each value and writes back only those that changed, and the overloads without a limit
 * pass INT_MAX to the limited ones. A text is assigned only once its whole result is built, so a
 * substitution that stops early leaves it as it was.
 */
#include "Zelvo/Containers/NamedAttributes.h"

#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace Zelvo {
namespace Containers {

CNamedAttributes::CNamedAttributes() : TMapNamedAttributes(NamedAttributesDetail::CSortedMap())
{
}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other)
    : IConstNamedAttributes(), INamedAttributes(), TMapNamedAttributes(NamedAttributesDetail::CSortedMap())
{
    CopyFrom(other);
}

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& source)
    : TMapNamedAttributes(NamedAttributesDetail::CSortedMap())
{
    CopyFrom(source);
}

int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    int value = 0;
    return CoreUtilities::ParseInteger(attributes.GetValue(name), value, 10) > 0 ? value : defaultValue;
}

float GetFloatAttribute(const IConstNamedAttributes& attributes, const char* name, float defaultValue)
{
    double value = 0;
    return CoreUtilities::ParseDouble(attributes.GetValue(name), value) > 0 ? static_cast<float>(value) : defaultValue;
}

CRGBColor GetColorAttribute(const IConstNamedAttributes& attributes, const char* name, const CRGBColor& defaultColor)
{
    const char* value = attributes.GetValue(name);
    if (CoreUtilities::FindChar(value, '#', 0) < 0)
        return defaultColor;
    const unsigned long rgb = std::strtoul(value + 1, nullptr, 16);
    // The masks keep the low 24 bits, eight for each channel: "#FF8000" gives red 255, green 128
    // and blue 0.
    return CRGBColor{static_cast<unsigned char>((rgb >> 16) & 0xFF), static_cast<unsigned char>((rgb >> 8) & 0xFF),
        static_cast<unsigned char>(rgb & 0xFF)};
}

char* GetPathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* baseFolder)
{
    const char* value = attributes.GetValue(name);
    if (value == nullptr)
        return nullptr;
    CoreUtilities::CFilePath path(baseFolder);
    path.Append(value);
    path.Normalize();
    // Detaching lets the text outlive the local path object; the caller takes it over.
    return path.Detach();
}

bool IsAttributeEqual(const IConstNamedAttributes& attributes, const char* name, const char* text)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr && CoreUtilities::StringsEqual(value, text);
}

const char* GetNonEmptyAttribute(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return CoreUtilities::IsEmptyText(value) ? nullptr : value;
}

bool SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter)
{
    bool tooLong = false;
    return SubstituteVariables(variables, text, delimiter, INT_MAX, tooLong);
}

// Tries the text between each two neighbouring delimiters as a variable name. With a = 1 and b =
// 2, "%a%b%" becomes "12", because the middle delimiter closes one reference and opens the next.
// Inserted values are not scanned again, so a reference inside a value stays as text.
bool SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter, int maxLength,
                         bool& tooLong)
{
    tooLong = false;
    const char* source = text.GetString();
    int b = text.Find(delimiter, 0);
    if (b < 0)
        return false;

    Core::CCharString result;
    Core::CCharString candidate;
    // Index of the first source character not yet copied to the result or consumed by a replaced
    // reference.
    int pending = 0;
    bool replaced = false;
    for (int c = text.Find(delimiter, b + 1); c >= 0; b = c, c = text.Find(delimiter, b + 1))
    {
        candidate.AssignSubString(text, b + 1, c - 1, false);
        const char* value = variables.GetValue(candidate.GetString());
        // An unknown name copies nothing and leaves pending where it was, so its text and
        // delimiters go out unchanged with the next copy. The loop step still runs, making the
        // closing delimiter the next opening one.
        if (value == nullptr)
            continue;
        // A reference that shares its opening delimiter with the one just
        // replaced has nothing pending before it.
        const int before = b > pending ? b - pending : 0;
        // Checked before anything is appended, so that no text beyond the
        // limit is ever built.
        if (static_cast<long long>(result.GetLength()) + before + CoreUtilities::SafeStrLen(value) > maxLength)
        {
            tooLong = true;
            return false;
        }
        if (before > 0)
            result.Append(source + pending, before, false);
        result.Append(value, false);
        replaced = true;
        pending = c + 1;
    }
    if (!replaced)
        return false;
    if (pending < text.GetLength())
    {
        if (static_cast<long long>(result.GetLength()) + (text.GetLength() - pending) > maxLength)
        {
            tooLong = true;
            return false;
        }
        result.Append(source + pending, false);
    }
    // Has to come last, since source points into the text's own characters and is read until the
    // tail is appended.
    text.Assign(result);
    return true;
}

bool SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes, char delimiter)
{
    bool tooLong = false;
    return SubstituteAttributeVariables(variables, attributes, delimiter, INT_MAX, tooLong);
}

bool SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes, char delimiter,
                                  int maxLength, bool& tooLong)
{
    tooLong = false;
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    if (!names)
        return false;
    bool changed = false;
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
    {
        const char* name = names->GetValue();
        // Works on a copy because the substitution edits its text in place.
        Core::CCharString value(attributes.GetValue(name));
        bool valueTooLong = false;
        if (SubstituteVariables(variables, value, delimiter, maxLength, valueTooLong))
        {
            attributes.SetValue(name, value.GetString());
            changed = true;
        }
        // One value over the limit keeps its old text but does not stop the loop, so the result
        // can be true with tooLong set as well.
        tooLong = tooLong || valueTooLong;
    }
    return changed;
}

} // namespace Containers
} // namespace Zelvo
