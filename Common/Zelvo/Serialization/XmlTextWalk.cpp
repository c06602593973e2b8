#include "Zelvo/Serialization/XmlTextWalk.h"

#include <cstring>
#include <vector>

#include <tinyxml.h>

namespace Zelvo {
namespace Serialization {

namespace {

// Walks a text the way TinyXML's document parser reads it, without building
// a tree and without recursion: element start and end tags are followed here
// in a loop, with the end tags of the open elements on a stack, while every
// other part (texts, attributes, comments, CDATA sections, declarations,
// unknown nodes) is read by TinyXML's own node readers. Any reading of our
// own would be a way around the bounds: a quote, a declaration or a cut UTF-8
// sequence that TinyXML reads differently hides end tags from it, or start
// tags from us. Where TinyXML stops with an error, the walk stops too.
// TinyXML keeps its character helpers as protected members of its base.
class CTinyXmlWalk : private TiXmlBase
{
public:
    CTinyXmlWalk() = delete;

    static SXmlTextWalk Walk(const char* text);

private:
    enum ENode
    {
        kDeclarationNode,
        kCommentNode,
        kCDataNode,
        kUnknownNode,
        kElementNode
    };

    static ENode Identify(const char* p, TiXmlEncoding encoding);
    // Up to the end of the start tag, or null where TinyXML fails; opened tells "<a>" from "<a/>".
    // Reading stops once the tag holds more attributes than maxAttributes.
    static const char* ReadStartTag(const char* p, TiXmlEncoding encoding, TIXML_STRING& name, bool& opened,
                                    int maxAttributes, int& attributes);
    static const char* ReadNode(ENode node, const char* p, TiXmlEncoding& encoding, bool atTopLevel);
    static TiXmlEncoding DeclaredEncoding(const char* declared);
};

SXmlTextWalk CTinyXmlWalk::Walk(const char* const begin)
{
    SXmlTextWalk result;
    const auto offset = [begin](const char* at) { return static_cast<std::size_t>(at - begin); };
    // The first offset of a kind is the one told.
    const auto note = [&offset](std::size_t& noted, const char* at) {
        if (noted == SXmlTextWalk::npos)
            noted = offset(at);
    };
    const auto exceed = [&](const char* element, const std::string& excess) {
        result.excess = excess;
        result.excessOffset = offset(element);
        return result;
    };

    const char* p = begin;
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;
    const unsigned char* lead = reinterpret_cast<const unsigned char*>(p);
    const bool byteOrderMark = lead[0] == 0xEF && lead[1] == 0xBB && lead[2] == 0xBF;
    if (byteOrderMark)
        encoding = TIXML_ENCODING_UTF8;
    const char* const textStart = byteOrderMark ? begin + 3 : begin;

    std::vector<TIXML_STRING> endTags;
    int elements = 0;
    int otherNodes = 0;
    const auto countOtherNode = [&otherNodes] { return ++otherNodes <= kMaxXmlOtherNodes; };
    const auto exceedOtherNodes = [&exceed](const char* node) {
        return exceed(node, "the text holds more than " + std::to_string(kMaxXmlOtherNodes)
                                + " nodes besides its elements (texts, comments, CDATA sections, declarations)");
    };
    int attributes = 0;
    bool rootRead = false;
    const char* withWhiteSpace = p;
    p = SkipWhiteSpace(p, encoding);
    while (p != nullptr && *p != '\0')
    {
        const char* const node = p;
        const bool atTopLevel = endTags.empty();
        if (*p != '<')
        {
            // The document reader stops at text outside elements.
            if (atTopLevel)
            {
                note(result.outsideTextOffset, p);
                return result;
            }
            if (!countOtherNode())
                return exceedOtherNodes(node);
            TiXmlText text("");
            p = text.Parse(IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, encoding);
        }
        else if (!atTopLevel && StringEqual(p, "</", false, encoding))
        {
            const TIXML_STRING& endTag = endTags.back();
            if (!StringEqual(p, endTag.c_str(), false, encoding))
                break;
            p = SkipWhiteSpace(p + endTag.length(), encoding);
            if (p == nullptr || *p != '>')
                break;
            ++p;
            endTags.pop_back();
        }
        else
        {
            const ENode kind = Identify(p, encoding);
            if (kind == kElementNode)
            {
                if (static_cast<int>(endTags.size()) >= kMaxXmlNesting)
                    return exceed(node, "elements are nested more than " + std::to_string(kMaxXmlNesting) + " deep");
                if (++elements > kMaxXmlElements)
                    return exceed(node, "the text holds more than " + std::to_string(kMaxXmlElements) + " elements");
                if (atTopLevel && rootRead)
                    note(result.secondRootOffset, node);
                rootRead = rootRead || atTopLevel;
                TIXML_STRING name;
                bool opened = false;
                int elementAttributes = 0;
                p = ReadStartTag(p, encoding, name, opened, kMaxXmlElementAttributes, elementAttributes);
                if (elementAttributes > kMaxXmlElementAttributes)
                    return exceed(node, "an element holds more than " + std::to_string(kMaxXmlElementAttributes)
                                            + " attributes");
                attributes += elementAttributes;
                if (attributes > kMaxXmlAttributes)
                    return exceed(node, "the text holds more than " + std::to_string(kMaxXmlAttributes) + " attributes");
                if (p != nullptr && opened)
                    endTags.push_back("</" + name);
            }
            else
            {
                if (!countOtherNode())
                    return exceedOtherNodes(node);
                if (kind == kDeclarationNode && node != textStart)
                    note(result.misplacedDeclarationOffset, node);
                p = ReadNode(kind, p, encoding, atTopLevel);
            }
        }
        if (p == nullptr)
        {
            result.failureOffset = offset(node);
            return result;
        }
        withWhiteSpace = p;
        p = SkipWhiteSpace(p, encoding);
    }
    if (p == nullptr || *p != '\0')
        result.failureOffset = offset(p != nullptr ? p : withWhiteSpace);
    else if (!endTags.empty())
        result.failureOffset = offset(p);
    return result;
}

CTinyXmlWalk::ENode CTinyXmlWalk::Identify(const char* p, TiXmlEncoding encoding)
{
    if (StringEqual(p, "<?xml", true, encoding))
        return kDeclarationNode;
    if (StringEqual(p, "<!--", false, encoding))
        return kCommentNode;
    if (StringEqual(p, "<![CDATA[", false, encoding))
        return kCDataNode;
    if (StringEqual(p, "<!", false, encoding))
        return kUnknownNode;
    if (IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')
        return kElementNode;
    return kUnknownNode;
}

const char* CTinyXmlWalk::ReadStartTag(const char* p, TiXmlEncoding encoding, TIXML_STRING& name, bool& opened,
                                       int maxAttributes, int& attributes)
{
    p = SkipWhiteSpace(p, encoding);
    if (p == nullptr || *p != '<')
        return nullptr;
    p = SkipWhiteSpace(p + 1, encoding);
    if (p == nullptr)
        return nullptr;
    p = ReadName(p, &name, encoding);
    while (p != nullptr && *p != '\0')
    {
        p = SkipWhiteSpace(p, encoding);
        if (p == nullptr || *p == '\0')
            return nullptr;
        if (*p == '/')
        {
            opened = false;
            return p[1] == '>' ? p + 2 : nullptr;
        }
        if (*p == '>')
        {
            opened = true;
            return p + 1;
        }
        if (++attributes > maxAttributes)
            return p;
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, encoding);
    }
    return nullptr;
}

// A node without elements inside; a declaration outside elements may set the
// encoding, as it does for TinyXML's document reader.
const char* CTinyXmlWalk::ReadNode(ENode node, const char* p, TiXmlEncoding& encoding, bool atTopLevel)
{
    switch (node)
    {
    case kDeclarationNode:
    {
        TiXmlDeclaration declaration;
        p = declaration.Parse(p, nullptr, encoding);
        if (atTopLevel && encoding == TIXML_ENCODING_UNKNOWN)
            encoding = DeclaredEncoding(declaration.Encoding());
        return p;
    }
    case kCommentNode:
    {
        TiXmlComment comment;
        return comment.Parse(p, nullptr, encoding);
    }
    case kCDataNode:
    {
        TiXmlText text("");
        text.SetCDATA(true);
        return text.Parse(p, nullptr, encoding);
    }
    default:
    {
        TiXmlUnknown unknown;
        return unknown.Parse(p, nullptr, encoding);
    }
    }
}

TiXmlEncoding CTinyXmlWalk::DeclaredEncoding(const char* declared)
{
    if (*declared == '\0' || StringEqual(declared, "UTF-8", true, TIXML_ENCODING_UNKNOWN)
        || StringEqual(declared, "UTF8", true, TIXML_ENCODING_UNKNOWN))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}

} // namespace

SXmlTextWalk WalkXmlText(const char* text)
{
    return text != nullptr ? CTinyXmlWalk::Walk(text) : SXmlTextWalk();
}

void FindXmlTextPosition(const char* text, std::size_t offset, int& line, int& column)
{
    line = 1;
    column = 1;
    // A byte-order mark takes no column.
    const unsigned char* lead = reinterpret_cast<const unsigned char*>(text);
    const std::size_t start = lead[0] == 0xEF && lead[1] == 0xBB && lead[2] == 0xBF ? 3 : 0;
    for (std::size_t i = start; i < offset && text[i] != '\0'; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || (c == '\r' && text[i + 1] != '\n'))
        {
            ++line;
            column = 1;
        }
        else if (c != '\r' && (c & 0xC0) != 0x80)
            ++column;
    }
}

} // namespace Serialization
} // namespace Zelvo
