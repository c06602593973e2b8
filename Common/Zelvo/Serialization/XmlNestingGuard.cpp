#include "Zelvo/Serialization/XmlNestingGuard.h"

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
// own would be a way around the limit: a quote, a declaration or a cut UTF-8
// sequence that TinyXML reads differently hides end tags from it, or start
// tags from us. Where TinyXML stops with an error, the walk stops too.
// TinyXML keeps its character helpers as protected members of its base.
class CTinyXmlNestingWalk : private TiXmlBase
{
public:
    CTinyXmlNestingWalk() = delete;

    static bool IsWithin(const char* p, int maxDepth);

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
    static const char* ReadStartTag(const char* p, TiXmlEncoding encoding, TIXML_STRING& name, bool& opened);
    static const char* ReadNode(ENode node, const char* p, TiXmlEncoding& encoding, bool atTopLevel);
    static TiXmlEncoding DeclaredEncoding(const char* declared);
};

bool CTinyXmlNestingWalk::IsWithin(const char* p, int maxDepth)
{
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;
    const unsigned char* lead = reinterpret_cast<const unsigned char*>(p);
    if (lead[0] == 0xEF && lead[1] == 0xBB && lead[2] == 0xBF)
        encoding = TIXML_ENCODING_UTF8;

    std::vector<TIXML_STRING> endTags;
    const char* withWhiteSpace = p;
    p = SkipWhiteSpace(p, encoding);
    while (p != nullptr && *p != '\0')
    {
        const bool atTopLevel = endTags.empty();
        if (*p != '<')
        {
            // The document reader stops at text outside elements.
            if (atTopLevel)
                return true;
            TiXmlText text("");
            p = text.Parse(IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, encoding);
        }
        else if (!atTopLevel && StringEqual(p, "</", false, encoding))
        {
            const TIXML_STRING& endTag = endTags.back();
            if (!StringEqual(p, endTag.c_str(), false, encoding))
                return true;
            p = SkipWhiteSpace(p + endTag.length(), encoding);
            if (p == nullptr || *p != '>')
                return true;
            ++p;
            endTags.pop_back();
        }
        else
        {
            const ENode node = Identify(p, encoding);
            if (node == kElementNode)
            {
                if (static_cast<int>(endTags.size()) >= maxDepth)
                    return false;
                TIXML_STRING name;
                bool opened = false;
                p = ReadStartTag(p, encoding, name, opened);
                if (p != nullptr && opened)
                    endTags.push_back("</" + name);
            }
            else
                p = ReadNode(node, p, encoding, atTopLevel);
        }
        withWhiteSpace = p;
        p = SkipWhiteSpace(p, encoding);
    }
    return true;
}

CTinyXmlNestingWalk::ENode CTinyXmlNestingWalk::Identify(const char* p, TiXmlEncoding encoding)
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

// Up to the end of the start tag; opened tells "<a>" from "<a/>".
const char* CTinyXmlNestingWalk::ReadStartTag(const char* p, TiXmlEncoding encoding, TIXML_STRING& name,
                                              bool& opened)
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
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, encoding);
    }
    return nullptr;
}

// A node without elements inside; a declaration outside elements may set the
// encoding, as it does for TinyXML's document reader.
const char* CTinyXmlNestingWalk::ReadNode(ENode node, const char* p, TiXmlEncoding& encoding, bool atTopLevel)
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

TiXmlEncoding CTinyXmlNestingWalk::DeclaredEncoding(const char* declared)
{
    if (*declared == '\0' || StringEqual(declared, "UTF-8", true, TIXML_ENCODING_UNKNOWN)
        || StringEqual(declared, "UTF8", true, TIXML_ENCODING_UNKNOWN))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}

} // namespace

bool IsXmlNestingWithin(const char* text, int maxDepth)
{
    return text == nullptr || CTinyXmlNestingWalk::IsWithin(text, maxDepth);
}

} // namespace Serialization
} // namespace Zelvo
