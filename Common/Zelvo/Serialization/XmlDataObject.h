#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Zelvo/Serialization/DataStreams.h"

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

// The data stream over an XML document (TinyXML): how the framework's state
// reaches text, for the host's state chunk, preset files, the factory bank
// and the global settings. Numbers are written in the classic locale with a
// precision per kind, byte blocks as Base64. A read converts the stored text
// to the kind asked for; a text that holds no such number reads as success
// and leaves the destination as preset.

namespace Zelvo {
namespace Serialization {

struct SXmlTextWalk;
struct SXmlEntryDifference;

enum EXmlLayout
{
    // <name>text</name>; objects <name>...</name>
    kXmlElements = 0,
    // <INTEGER name="name">text</INTEGER>; objects <OBJECT name="name">...</OBJECT>
    kXmlTypedElements = 1,
    // name="text" on the current element; objects <name>...</name>
    kXmlAttributes = 2
};

// The stream over one element of a document owned elsewhere. What TinyXML
// could not read back is refused: an entry name that is not an element or
// attribute name where it becomes one, and names or texts that are not
// well-formed UTF-8. The write fails and adds nothing, so one bad entry
// cannot make the whole document unreadable. A stream expects to be the only
// one that changes the children of its element while it is used. Reads are
// not safe from two threads at once either: a level read often builds an
// index of its entries on the way.
class CXmlBaseDataObject : public IReadWriteDataStream
{
public:
    CXmlBaseDataObject(TiXmlElement* element, EXmlLayout layout);
    ~CXmlBaseDataObject() override;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& text) const override;
    // Text that is not well-formed Base64 fails; an entry without text reads
    // as success with a null block and the size untouched.
    bool ReadBinary(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    bool HasEntry(const char* name) const;
    // The text ReadString would copy, where the document holds it (valid until the document
    // changes), or null when there is no such entry: for a reader that keeps only a part of a
    // text that may be long.
    const char* PeekString(const char* name) const;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteBinary(const char* name, const void* data, int size) override;
    bool WriteObject(const char* name, const ISerialize& object) override;

    bool RemoveEntry(const char* name);
    void Clear();

    // The child element that holds the entry, or null.
    TiXmlElement* FindChildElement(const char* name) const;

    // The first entry, in the order of this level's entries and depth first, in which this level
    // differs from another of the same layout: for telling a person where two states part. False
    // when their entries are the same (the texts may still differ outside them).
    bool FindFirstDifference(const CXmlBaseDataObject& other, SXmlEntryDifference& difference) const;

protected:
    void SetCurrentElement(TiXmlElement* element);

private:
    class CEntryIndex;

    // The first child element of each entry name, once this level has been searched often enough
    // for an index to pay; null before. Every change this stream makes drops it.
    const CEntryIndex* Index() const;
    void DropIndex();
    // The value text of a scalar entry, or null.
    const char* FindValueText(const char* name) const;
    bool PrepareWrite(const char* name, bool asElementOrAttribute);
    bool WriteText(const char* name, const char* typedTag, const char* text);
    TiXmlElement* AppendEntryElement(const char* name, const char* typedTag);

    TiXmlElement* current;
    EXmlLayout layout;
    // A level read entry by entry ("param0" ... "param9999") would be scanned once per entry.
    mutable std::unique_ptr<CEntryIndex> entryIndex;
    mutable int searches = 0;
};

// Where two levels differ: the names of the entries from the level down to the entry, and what
// each level holds there (an entry's own value text, empty for an entry of entries). An entry both
// levels hold, but at another place among its neighbours, is told with inAnotherPlace set (its
// texts may then be the same).
struct SXmlEntryDifference
{
    std::vector<std::string> path;
    bool thisHas = false;
    bool otherHas = false;
    bool inAnotherPlace = false;
    std::string thisText;
    std::string otherText;
};

class CXmlDocHolder
{
protected:
    CXmlDocHolder();
    ~CXmlDocHolder();

    std::unique_ptr<TiXmlDocument> document;
};

// Owns its document: built with a declaration (version "1.0", encoding
// "utf-8") and an empty root element, or replaced by Load or Parse. After a
// failed Load or Parse the document is empty and every operation fails.
class CXmlDataObject : private CXmlDocHolder, public CXmlBaseDataObject
{
public:
    CXmlDataObject(const char* rootName, EXmlLayout layout);
    ~CXmlDataObject() override;

    CXmlDataObject(const CXmlDataObject&) = delete;
    CXmlDataObject& operator=(const CXmlDataObject&) = delete;

    // The root becomes the file's first element, whatever its tag. A file is read as Parse reads
    // a text, after its line ends are made "\n" and each of its parts that is not UTF-8 is made
    // U+FFFD (ReplaceIllFormedUtf8, TextHelpers.h), whatever encoding it declares; one larger
    // than a text may be, and anything but a regular file (a named pipe, a device, a folder), is
    // not read (RegularFile.h).
    bool Load(const char* path);
    // The document made of the given bytes; text TinyXML cannot parse fails, and so does text
    // beyond the bounds of XmlTextWalk.h (size, elements, attributes, nesting), before TinyXML
    // reads it. The text ends at its first zero byte.
    bool Parse(const char* text, int length);
    // The same for a document that must be XML through and through: the length bytes (without a
    // terminating zero) must also pass CheckXmlText (XmlTextCheck.h), hold exactly one root
    // element, an XML declaration only at their start and nothing but comments and white space
    // around the root, and hold no markup TinyXML does not know, such as a processing instruction
    // or a "<" that starts nothing.
    bool ParseWellFormed(const char* text, int length);
    // Why the last Load, Parse or ParseWellFormed failed, for a person, with the line and column
    // where that can be told ("" after a success).
    const std::string& GetParseError() const { return parseError; }
    // Whether the last Load got to what the file holds, so that a failure lies in that (more than
    // a text may hold, or no document): false when the file could not be opened or read, which
    // says nothing of what it holds.
    bool HasReadTheFile() const { return readTheFile; }
    // Whether the last Load found no file at the path (nothing there, a symbolic link to nothing,
    // a level of the path that is no folder), as its own looks found it.
    bool FoundNoFile() const { return foundNoFile; }
    // The whole document without indentation or line breaks, in a new[] array.
    bool GetText(char*& text) const;
    // Indented by four spaces per level. The file is replaced whole or left as it was
    // (WholeFileWriter.h): false when it cannot be written, and when the path names anything but
    // a regular file or nothing; the second form tells why.
    bool Save(const char* path) const;
    bool Save(const char* path, std::string& reason) const;
    // The tag of the root element, for readers that accept one kind of document only; "" while
    // the document is empty.
    const char* GetRootName() const;

private:
    void Reset();
    // Reset with the reason kept; false.
    bool Refuse(std::string error);
    bool ParseBytes(const char* text, int length, SXmlTextWalk& walk);
    // measured: the bytes content was made of are known to be within kMaxXmlTextSize already (a
    // file's, before its bytes that are not UTF-8 grew to U+FFFD).
    bool ParseText(std::string& content, SXmlTextWalk& walk, bool measured = false);
    // The node TinyXML made of markup it does not know, or null.
    const TiXmlNode* FindUnknownNode() const;

    std::string parseError;
    bool readTheFile = false;
    bool foundNoFile = false;
};

} // namespace Serialization
} // namespace Zelvo
