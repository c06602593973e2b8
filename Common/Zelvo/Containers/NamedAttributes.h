#pragma once

// Name/text maps: the attributes of one skin or model element, the variables
// of a skin, any small keyed set of texts. Names are compared byte for byte,
// case included. Beside the map stand the typed readers of attributes and the
// substitution of variable references ($name$) inside attribute texts.

#include "Zelvo/Containers/Iterators.h"
#include "Zelvo/Containers/StdIterators.h"
#include "Zelvo/Core/CharString.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace Zelvo {
namespace Containers {

class IConstNamedAttributes
{
public:
    // The value text ("" for an empty value), or null for a null or unknown name.
    virtual const char* GetValue(const char* name) const = 0;
    // New iterators, standing at the end, owned by the caller. Created from
    // an unchanged map and advanced together, the two stay paired.
    virtual IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
    virtual IConstValueIterator<const char*>* CreateValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() {}
};

class INamedAttributes : public virtual IConstNamedAttributes
{
public:
    // A null name does nothing; a null value stores an empty text.
    virtual void SetValue(const char* name, const char* value) = 0;
    virtual void Remove(const char* name) = 0;
    virtual void Clear() = 0;
};

// The operations of a set kept in a standard map from names (std::string) to
// texts (CCharString).
template <class M>
class TMapNamedAttributes : public virtual INamedAttributes
{
public:
    // Sets every entry of source; entries that source does not name remain.
    void CopyFrom(const IConstNamedAttributes& source)
    {
        std::unique_ptr<IConstValueIterator<const char*>> names(source.CreateNamesIterator());
        std::unique_ptr<IConstValueIterator<const char*>> values(source.CreateValuesIterator());
        if (!names || !values)
            return;
        for (names->GoToFirst(), values->GoToFirst(); !names->IsEnd() && !values->IsEnd();
             names->GoToNext(), values->GoToNext())
            SetValue(names->GetValue(), values->GetValue());
    }

    const char* GetValue(const char* name) const override
    {
        if (name == nullptr)
            return nullptr;
        const typename M::const_iterator found = map.find(name);
        return found != map.end() ? found->second.GetString() : nullptr;
    }
    IConstValueIterator<const char*>* CreateNamesIterator() const override
    {
        return new TStdConstValueIterator<const char*, M, TStdPairFirstValueAccess>(map);
    }
    IConstValueIterator<const char*>* CreateValuesIterator() const override
    {
        return new TStdConstValueIterator<const char*, M, CSecondAdapt>(map);
    }
    void SetValue(const char* name, const char* value) override
    {
        if (name != nullptr)
            map[name].Assign(value);
    }
    void Remove(const char* name) override
    {
        if (name != nullptr)
            map.erase(name);
    }
    void Clear() override { map.clear(); }

protected:
    explicit TMapNamedAttributes(const M& empty) : map(empty) {}

private:
    struct CSecondAdapt
    {
        static const char* Get(const typename M::const_iterator& position) { return position->second.GetString(); }
    };

    M map;
};

namespace NamedAttributesDetail {

typedef std::map<std::string, Core::CCharString> CSortedMap;

} // namespace NamedAttributesDetail

// The usual set, iterated in name order. Attribute names come from skin and model files, so the
// set is ordered rather than hashed: no choice of names can make its operations slower than
// logarithmic.
class CNamedAttributes : public TMapNamedAttributes<NamedAttributesDetail::CSortedMap>
{
public:
    CNamedAttributes();
    CNamedAttributes(const CNamedAttributes& other);
    explicit CNamedAttributes(const IConstNamedAttributes& source);
};

// Three bytes in the order R, G, B.
struct CRGBColor
{
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

// The value read as a decimal integer the way strtol reads it ("12px" is 12);
// the default when missing or when no digit could be read.
int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int defaultValue);

// The value read with strtod, in single precision; the default when missing
// or unreadable.
float GetFloatAttribute(const IConstNamedAttributes& attributes, const char* name, float defaultValue);

// "#rrggbb": the hexadecimal number after the first character split into
// R, G and B; the default when missing or without "#".
CRGBColor GetColorAttribute(const IConstNamedAttributes& attributes, const char* name, const CRGBColor& defaultColor);

// baseFolder joined with the value by "/", backslashes turned into "/" and
// repeated separators collapsed; null when missing. The caller delete[]s it.
char* GetPathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* baseFolder);

// The attribute exists and its value equals text byte for byte.
bool IsAttributeEqual(const IConstNamedAttributes& attributes, const char* name, const char* text);

// The value, or null when missing or empty.
const char* GetNonEmptyAttribute(const IConstNamedAttributes& attributes, const char* name);

// Replaces each reference (delimiter, name, delimiter) that names a variable
// by the variable's text; a candidate that names none leaves its opening
// delimiter and its closing one is tried as the next opening. Inserted texts
// are not scanned again. True when something was replaced; otherwise text is
// unchanged.
bool SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter);

// As above, but a result longer than maxLength characters is never built:
// such a text stays as it was, the result is false and tooLong is set. Readers
// of outside files use it, since references can double a text at each step.
bool SubstituteVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter, int maxLength,
                         bool& tooLong);

// SubstituteVariables on every attribute value, storing the values that
// changed; true when any changed.
bool SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes, char delimiter);

// As above with the length limit: a value that would grow beyond maxLength
// stays as it was and sets tooLong; the other values are still substituted.
bool SubstituteAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& attributes, char delimiter,
                                  int maxLength, bool& tooLong);

} // namespace Containers
} // namespace Zelvo
