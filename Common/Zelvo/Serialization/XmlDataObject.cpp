#include "Zelvo/Serialization/XmlDataObject.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <tinyxml.h>

#include "Zelvo/CoreUtilities/RegularFile.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/CoreUtilities/WholeFileWriter.h"
#include "Zelvo/Serialization/XmlTextCheck.h"
#include "Zelvo/Serialization/XmlTextWalk.h"
#include "Zelvo/Serialization/XmlValueText.h"

namespace Zelvo {
namespace Serialization {

namespace {

const size_t kParsePadding = 16;

// A value text keeps its leading, trailing and inner white space. TinyXML has
// one process-wide switch for this; it is set once, before any document is
// parsed, and never changed again.
void KeepWhiteSpace()
{
    static const bool kept = (TiXmlBase::SetCondenseWhiteSpace(false), true);
    (void)kept;
}

const char* ElementText(const TiXmlElement* element)
{
    const TiXmlNode* first = element->FirstChild();
    const TiXmlText* text = first != nullptr ? first->ToText() : nullptr;
    return text != nullptr ? text->Value() : nullptr;
}

// A missing entry fails; a found text that holds no number still reads as
// success and leaves value as the caller preset it, as stored documents expect.
template <class T>
bool ParseFoundText(const char* text, T& value, void (*parse)(const char*, T&))
{
    if (text == nullptr)
        return false;
    parse(text, value);
    return true;
}

// " (line L, column C)" of a byte offset into text.
std::string Position(const char* text, size_t offset)
{
    int line = 0;
    int column = 0;
    FindXmlTextPosition(text, offset, line, column);
    return " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
}

// Line ends as TinyXML reads files: "\r\n" and a lone "\r" become "\n".
void NormalizeLineEnds(std::string& text)
{
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in)
    {
        if (text[in] == '\r')
        {
            text[out++] = '\n';
            if (in + 1 < text.size() && text[in + 1] == '\n')
                ++in;
        }
        else
            text[out++] = text[in];
    }
    text.resize(out);
}

} // namespace

// ---------------------------------------------------------------------------
// CXmlBaseDataObject

// The first child element of each entry name of one level: its tag, or in the typed layout its
// attribute "name". The names point into the elements, which live as long as the index does.
class CXmlBaseDataObject::CEntryIndex
{
public:
    CEntryIndex(const TiXmlElement& level, EXmlLayout layout)
    {
        for (TiXmlElement* child = const_cast<TiXmlElement&>(level).FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
        {
            const char* name = EntryName(*child, layout);
            if (name != nullptr)
                first.emplace(name, child);
        }
    }

    static const char* EntryName(const TiXmlElement& child, EXmlLayout layout)
    {
        return layout == kXmlTypedElements ? child.Attribute("name") : child.Value();
    }

    TiXmlElement* Find(const char* name) const
    {
        const auto found = first.find(name);
        return found != first.end() ? found->second : nullptr;
    }

private:
    // emplace keeps the first element of a name.
    std::unordered_map<std::string_view, TiXmlElement*> first;
};

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, EXmlLayout xmlLayout)
    : current(element)
    , layout(xmlLayout)
{
}

CXmlBaseDataObject::~CXmlBaseDataObject() = default;

void CXmlBaseDataObject::SetCurrentElement(TiXmlElement* element)
{
    DropIndex();
    current = element;
}

void CXmlBaseDataObject::DropIndex()
{
    entryIndex.reset();
    searches = 0;
}

const CXmlBaseDataObject::CEntryIndex* CXmlBaseDataObject::Index() const
{
    // A few searches cost less than an index; a level that keeps being searched is read entry by
    // entry, and the index makes that linear.
    const int kSearchesBeforeIndex = 16;
    if (entryIndex == nullptr && ++searches > kSearchesBeforeIndex)
        entryIndex.reset(new CEntryIndex(*current, layout));
    return entryIndex.get();
}

TiXmlElement* CXmlBaseDataObject::FindChildElement(const char* name) const
{
    if (current == nullptr || name == nullptr)
        return nullptr;
    if (const CEntryIndex* entries = Index())
        return entries->Find(name);
    for (TiXmlElement* child = current->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        const char* entryName = CEntryIndex::EntryName(*child, layout);
        if (entryName != nullptr && std::strcmp(entryName, name) == 0)
            return child;
    }
    return nullptr;
}

const char* CXmlBaseDataObject::FindValueText(const char* name) const
{
    if (current == nullptr || name == nullptr)
        return nullptr;
    if (layout == kXmlAttributes)
        return current->Attribute(name);
    const TiXmlElement* element = FindChildElement(name);
    return element != nullptr ? ElementText(element) : nullptr;
}

bool CXmlBaseDataObject::HasEntry(const char* name) const
{
    if (current == nullptr || name == nullptr)
        return false;
    if (layout == kXmlAttributes)
        return current->Attribute(name) != nullptr || current->FirstChildElement(name) != nullptr;
    return FindChildElement(name) != nullptr;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
    return ParseFoundText(FindValueText(name), value, XmlValueText::ParseBool);
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const
{
    return ParseFoundText(FindValueText(name), value, XmlValueText::ParseInt);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
    return ParseFoundText(FindValueText(name), value, XmlValueText::ParseFloat);
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
    return ParseFoundText(FindValueText(name), value, XmlValueText::ParseDouble);
}

const char* CXmlBaseDataObject::PeekString(const char* name) const
{
    if (!HasEntry(name))
        return nullptr;
    const char* value = FindValueText(name);
    return value != nullptr ? value : "";
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const
{
    const char* value = PeekString(name);
    if (value == nullptr)
        return false;
    text = CoreUtilities::DuplicateText(value);
    return true;
}

bool CXmlBaseDataObject::ReadBinary(const char* name, void*& data, int& size) const
{
    if (!HasEntry(name))
        return false;
    const char* text = FindValueText(name);
    if (text == nullptr)
    {
        // An empty block printed and parsed again has no text at all.
        data = nullptr;
        return true;
    }
    if (!XmlValueText::IsBase64Text(text))
        return false;
    int decodedSize = 0;
    unsigned char* bytes = CoreUtilities::Base64Decode(text, decodedSize);
    if (bytes == nullptr)
        return false;
    data = bytes;
    size = decodedSize;
    return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    TiXmlElement* element = FindChildElement(name);
    if (element == nullptr)
        return false;
    const CXmlBaseDataObject child(element, layout);
    return object.DeSerialize(child);
}

bool CXmlBaseDataObject::PrepareWrite(const char* name, bool asElementOrAttribute)
{
    if (current == nullptr || name == nullptr)
        return false;
    if (asElementOrAttribute ? !XmlValueText::IsXmlName(name) : !XmlValueText::IsUtf8Text(name))
        return false;
    RemoveEntry(name);
    return true;
}

TiXmlElement* CXmlBaseDataObject::AppendEntryElement(const char* name, const char* typedTag)
{
    DropIndex();
    TiXmlElement* element = new TiXmlElement(layout == kXmlTypedElements ? typedTag : name);
    if (layout == kXmlTypedElements)
        element->SetAttribute("name", name);
    current->LinkEndChild(element);
    return element;
}

bool CXmlBaseDataObject::WriteText(const char* name, const char* typedTag, const char* text)
{
    if (text == nullptr)
        text = "";
    if (!XmlValueText::IsUtf8Text(text) || !PrepareWrite(name, layout != kXmlTypedElements))
        return false;
    switch (layout)
    {
    case kXmlAttributes:
        current->SetAttribute(name, text);
        break;
    case kXmlElements:
    case kXmlTypedElements:
        AppendEntryElement(name, typedTag)->LinkEndChild(new TiXmlText(text));
        break;
    }
    return true;
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
    std::string text;
    return XmlValueText::FormatBool(value, text) && WriteText(name, "BOOL", text.c_str());
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value)
{
    std::string text;
    return XmlValueText::FormatInt(value, text) && WriteText(name, "INTEGER", text.c_str());
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
    std::string text;
    return XmlValueText::FormatFloat(value, text) && WriteText(name, "FLOAT", text.c_str());
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
    std::string text;
    return XmlValueText::FormatDouble(value, text) && WriteText(name, "DOUBLE", text.c_str());
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text)
{
    return WriteText(name, "STRING", text);
}

bool CXmlBaseDataObject::WriteBinary(const char* name, const void* data, int size)
{
    if (current == nullptr || size < 0 || (data == nullptr && size > 0))
        return false;
    char* encoded = CoreUtilities::Base64Encode(data, static_cast<std::uint64_t>(size));
    const bool written = WriteText(name, "DATA", encoded);
    delete[] encoded;
    return written;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!PrepareWrite(name, layout != kXmlTypedElements))
        return false;
    CXmlBaseDataObject child(AppendEntryElement(name, "OBJECT"), layout);
    return object.Serialize(child);
}

bool CXmlBaseDataObject::RemoveEntry(const char* name)
{
    if (current == nullptr || name == nullptr)
        return false;
    // Every write removes its entry first, so this is where the children start to change.
    DropIndex();
    if (layout == kXmlAttributes)
        current->RemoveAttribute(name);
    TiXmlElement* element = FindChildElement(name);
    if (element != nullptr)
        current->RemoveChild(element);
    return true;
}

void CXmlBaseDataObject::Clear()
{
    if (current == nullptr)
        return;
    DropIndex();
    current->Clear();
    if (layout != kXmlAttributes)
        return;
    while (const TiXmlAttribute* attribute = current->FirstAttribute())
        current->RemoveAttribute(attribute->Name());
}

// ---------------------------------------------------------------------------
// CXmlDocHolder, CXmlDataObject

CXmlDocHolder::CXmlDocHolder()
    : document(new TiXmlDocument())
{
    KeepWhiteSpace();
}

CXmlDocHolder::~CXmlDocHolder() = default;

CXmlDataObject::CXmlDataObject(const char* rootName, EXmlLayout xmlLayout)
    : CXmlDocHolder()
    , CXmlBaseDataObject(nullptr, xmlLayout)
{
    document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* root = new TiXmlElement(rootName != nullptr ? rootName : "");
    document->LinkEndChild(root);
    SetCurrentElement(root);
}

CXmlDataObject::~CXmlDataObject() = default;

void CXmlDataObject::Reset()
{
    SetCurrentElement(nullptr);
    document.reset(new TiXmlDocument());
    parseError.clear();
}

bool CXmlDataObject::Refuse(std::string error)
{
    Reset();
    parseError = std::move(error);
    return false;
}

bool CXmlDataObject::Load(const char* path)
{
    Reset();
    readTheFile = false;
    foundNoFile = false;
    if (path == nullptr)
        return false;
    bool parsed = false;
    try
    {
        CoreUtilities::CRegularFile file;
        std::string content;
        SXmlTextWalk walk;
        const CoreUtilities::CRegularFile::EReadResult read =
            file.OpenForReading(path) ? file.ReadAll(content, kMaxXmlTextSize) : CoreUtilities::CRegularFile::eUnreadable;
        readTheFile = read != CoreUtilities::CRegularFile::eUnreadable;
        foundNoFile = file.FoundNothing();
        if (read != CoreUtilities::CRegularFile::eRead)
            parseError = file.GetReason();
        else
        {
            // One rule for whatever was written into a file by hand or by another program: bytes
            // that are not UTF-8 read as U+FFFD. TinyXML would take a stray lead byte for the
            // start of a character and swallow the markup after it: a bank would be lost whole
            // for one bad name, or read with names that no document can be written with. The
            // file was measured as it was read: the characters put in may make the text longer.
            CoreUtilities::ReplaceIllFormedUtf8(content);
            NormalizeLineEnds(content);
            parsed = ParseText(content, walk, true);
        }
    }
    catch (...)
    {
        parseError = "there is no memory to read the file";
        parsed = false;
    }
    return parsed || Refuse(parseError);
}

bool CXmlDataObject::Parse(const char* text, int length)
{
    SXmlTextWalk walk;
    return ParseBytes(text, length, walk);
}

bool CXmlDataObject::ParseBytes(const char* text, int length, SXmlTextWalk& walk)
{
    Reset();
    if (text == nullptr || length <= 0)
    {
        parseError = "the text is empty";
        return false;
    }
    try
    {
        // Up to the first zero byte, where the text ends, and no further than one byte beyond what
        // a text may hold: a text too long is refused without a copy of all of it.
        const void* zero = std::memchr(text, '\0', static_cast<size_t>(length));
        const size_t end = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text) : static_cast<size_t>(length);
        std::string content(text, std::min(end, kMaxXmlTextSize + 1));
        if (ParseText(content, walk))
            return true;
    }
    catch (...)
    {
        parseError = "there is no memory to read the text";
    }
    return Refuse(parseError);
}

bool CXmlDataObject::ParseWellFormed(const char* text, int length)
{
    // Measured before it is checked byte by byte.
    if (text != nullptr && static_cast<size_t>(std::max(length, 0)) > kMaxXmlTextSize)
        return Refuse("the text holds more than " + std::to_string(kMaxXmlTextSize) + " bytes");
    std::string problem;
    if (text != nullptr && length > 0 && !CheckXmlText(text, static_cast<size_t>(length), problem))
        return Refuse(problem);
    SXmlTextWalk walk;
    if (!ParseBytes(text, length, walk))
        return false;
    // CheckXmlText let no zero byte through: the text reads as a C string up to its length.
    if (walk.secondRootOffset != SXmlTextWalk::npos)
        return Refuse("the text holds a second root element" + Position(text, walk.secondRootOffset));
    if (walk.misplacedDeclarationOffset != SXmlTextWalk::npos)
        return Refuse("the text holds an XML declaration that does not begin it"
                      + Position(text, walk.misplacedDeclarationOffset));
    if (walk.outsideTextOffset != SXmlTextWalk::npos)
        return Refuse("the text holds text outside its root element" + Position(text, walk.outsideTextOffset));
    if (const TiXmlNode* unknown = FindUnknownNode())
        return Refuse("line " + std::to_string(unknown->Row()) + ", column " + std::to_string(unknown->Column())
                      + " holds markup that is no element");
    return true;
}

const TiXmlNode* CXmlDataObject::FindUnknownNode() const
{
    // Depth first without recursion: the nesting is bounded, but a walk needs no stack of its own.
    const TiXmlNode* node = document->FirstChild();
    while (node != nullptr)
    {
        if (node->ToUnknown() != nullptr)
            return node;
        if (node->FirstChild() != nullptr)
        {
            node = node->FirstChild();
            continue;
        }
        while (node != nullptr && node->NextSibling() == nullptr)
            node = node->Parent() != document.get() ? node->Parent() : nullptr;
        if (node != nullptr)
            node = node->NextSibling();
    }
    return nullptr;
}

// The document made of content, which this may change; walk receives what the walk over the text
// found.
bool CXmlDataObject::ParseText(std::string& content, SXmlTextWalk& walk, bool measured)
{
    // The text ends at its first zero byte: a host may hand a chunk back with
    // its terminator.
    const size_t zero = content.find('\0');
    if (zero != std::string::npos)
        content.resize(zero);
    if (!measured && content.size() > kMaxXmlTextSize)
    {
        parseError = "the text holds more than " + std::to_string(kMaxXmlTextSize) + " bytes";
        return false;
    }
    const size_t length = content.size();
    // TinyXML steps up to a few bytes past the terminator when a text ends
    // inside a multi-byte character; zeros beyond the end keep those steps
    // inside the copy.
    content.append(kParsePadding, '\0');
    walk = WalkXmlText(content.c_str());
    if (!walk.excess.empty())
    {
        parseError = walk.excess + Position(content.c_str(), walk.excessOffset);
        return false;
    }
    // A tab is one column, as the walk's positions count it.
    document->SetTabSize(1);
    document->Parse(content.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    TiXmlElement* root = document->RootElement();
    if (document->Error() && document->ErrorId() != TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY)
    {
        // TinyXML knows no place for some errors (a text that ends inside an element): there the
        // walk tells where its reading ended.
        std::string position = " (line " + std::to_string(document->ErrorRow()) + ", column "
                               + std::to_string(document->ErrorCol()) + ")";
        if (document->ErrorRow() <= 0)
            position = Position(content.c_str(), walk.failureOffset != SXmlTextWalk::npos ? walk.failureOffset : length);
        parseError = document->ErrorDesc() + position;
        return false;
    }
    if (root == nullptr)
    {
        parseError = "the text holds no element";
        return false;
    }
    parseError.clear();
    SetCurrentElement(root);
    return true;
}

bool CXmlDataObject::GetText(char*& text) const
{
    try
    {
        std::ostringstream out;
        out << *document;
        if (out.fail())
            return false;
        text = CoreUtilities::DuplicateText(out.str().c_str());
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool CXmlDataObject::Save(const char* path) const
{
    std::string reason;
    return Save(path, reason);
}

bool CXmlDataObject::Save(const char* path, std::string& reason) const
{
    // Whole or not at all, and never into a pipe or a device where the document belongs.
    CoreUtilities::CWholeFileWriter file;
    std::FILE* stream = file.Open(path) ? file.GetStream() : nullptr;
    if (stream == nullptr)
    {
        reason = file.GetReason();
        return false;
    }
    errno = 0;
    if (!document->SaveFile(stream))
    {
        reason = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    if (!file.Commit())
    {
        reason = file.GetReason();
        return false;
    }
    reason.clear();
    return true;
}

const char* CXmlDataObject::GetRootName() const
{
    const TiXmlElement* root = document->RootElement();
    return root != nullptr && root->Value() != nullptr ? root->Value() : "";
}

} // namespace Serialization
} // namespace Zelvo
