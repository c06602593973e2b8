// CXmlBaseDataObject::FindFirstDifference: where two documents part, for a person.

#include "Zelvo/Serialization/XmlDataObject.h"

#include <cstring>

#include <tinyxml.h>

namespace Zelvo {
namespace Serialization {

namespace {

// Both levels are walked together, entry by entry; the first place where they part is told.
class CDifferenceSearch
{
public:
    CDifferenceSearch(EXmlLayout layout, SXmlEntryDifference& difference) : layout(layout), difference(difference) {}

    bool Compare(const TiXmlElement& first, const TiXmlElement& second)
    {
        if (layout == kXmlAttributes && CompareAttributes(first, second))
            return true;
        const TiXmlElement* a = first.FirstChildElement();
        const TiXmlElement* b = second.FirstChildElement();
        while (a != nullptr || b != nullptr)
        {
            if (a != nullptr && b != nullptr && SameName(Name(*a), Name(*b)))
            {
                if (std::strcmp(Text(*a), Text(*b)) != 0)
                    return Found(Name(*a), a, b);
                difference.path.push_back(Name(*a));
                if (Compare(*a, *b))
                    return true;
                difference.path.pop_back();
                a = a->NextSiblingElement();
                b = b->NextSiblingElement();
                continue;
            }
            // One level holds an entry here that the other does not hold at all, or holds later.
            if (a != nullptr && FindFrom(b, Name(*a)) == nullptr)
                return Found(Name(*a), a, nullptr);
            if (b != nullptr && FindFrom(a, Name(*b)) == nullptr)
                return Found(Name(*b), nullptr, b);
            difference.inAnotherPlace = true;
            return Found(Name(*a), a, FindFrom(b, Name(*a)));
        }
        return false;
    }

private:
    // In the attribute layout, values are the level's attributes.
    bool CompareAttributes(const TiXmlElement& first, const TiXmlElement& second)
    {
        for (const TiXmlAttribute* a = first.FirstAttribute(); a != nullptr; a = a->Next())
        {
            const char* value = second.Attribute(a->Name());
            if (value == nullptr || std::strcmp(value, a->Value()) != 0)
                return FoundValue(a->Name(), a->Value(), value);
        }
        for (const TiXmlAttribute* b = second.FirstAttribute(); b != nullptr; b = b->Next())
            if (first.Attribute(b->Name()) == nullptr)
                return FoundValue(b->Name(), nullptr, b->Value());
        return false;
    }

    const char* Name(const TiXmlElement& element) const
    {
        const char* name = layout == kXmlTypedElements ? element.Attribute("name") : element.Value();
        return name != nullptr ? name : "";
    }

    static bool SameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

    static const char* Text(const TiXmlElement& element)
    {
        const TiXmlNode* first = element.FirstChild();
        const TiXmlText* text = first != nullptr ? first->ToText() : nullptr;
        return text != nullptr ? text->Value() : "";
    }

    const TiXmlElement* FindFrom(const TiXmlElement* element, const char* name) const
    {
        for (; element != nullptr; element = element->NextSiblingElement())
            if (SameName(Name(*element), name))
                return element;
        return nullptr;
    }

    bool Found(const char* name, const TiXmlElement* a, const TiXmlElement* b)
    {
        return FoundValue(name, a != nullptr ? Text(*a) : nullptr, b != nullptr ? Text(*b) : nullptr);
    }

    bool FoundValue(const char* name, const char* a, const char* b)
    {
        difference.path.push_back(name);
        difference.thisHas = a != nullptr;
        difference.otherHas = b != nullptr;
        difference.thisText = a != nullptr ? a : "";
        difference.otherText = b != nullptr ? b : "";
        return true;
    }

    const EXmlLayout layout;
    SXmlEntryDifference& difference;
};

} // namespace

bool CXmlBaseDataObject::FindFirstDifference(const CXmlBaseDataObject& other, SXmlEntryDifference& difference) const
{
    difference = SXmlEntryDifference();
    if (current == nullptr || other.current == nullptr)
        return false;
    // The search recurses: a parsed document is nested no deeper than XmlTextWalk.h allows, a
    // written one as deep as its writer made it, a few levels for the framework's states.
    return CDifferenceSearch(layout, difference).Compare(*current, *other.current);
}

} // namespace Serialization
} // namespace Zelvo
