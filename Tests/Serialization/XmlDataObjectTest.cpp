/*
 * Checks an XML data object from its exact output to the texts it must refuse. Tests write entries
 * into a document, print or save it, parse or load the result into another object and compare what
 * comes back, often in several of the three layouts. Small helpers do the printing, parsing and
 * file handling, and strings and byte blocks that were read are freed by the test with delete[].
 * Further tests feed in broken, oversized and deeply nested texts and expect a refusal, a reason
 * with its place, and a data object with nothing left in it. The last one sets the strict parse
 * against the lenient one.
 */
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/Serialization/XmlTextWalk.h"

#include "Serialization/SampleState.h"
#include "Support/TemporaryFolder.h"
#include "Support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace XmlDataObjectTests {

using namespace Zelvo::Serialization;
using SerializationTest::CCountingReader;
using SerializationTest::CSampleChild;
using SerializationTest::CSampleState;

namespace {

// Takes over the text that GetText allocates and frees it after copying. A null text comes out as
// an empty string, which is what a document without a root gives.
std::string TextOf(const CXmlDataObject& xml)
{
    char* text = nullptr;
    EXPECT_TRUE(xml.GetText(text));
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Passes the length instead of relying on a terminating zero, so that test texts can hold zero
// bytes in the middle.
bool ParseText(CXmlDataObject& xml, const std::string& text)
{
    return xml.Parse(text.data(), static_cast<int>(text.size()));
}

// Opened as binary so that line ends and a byte-order mark compare byte for byte. A file that
// cannot be opened reads as empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Owns a file in /tmp for the length of a scope and removes it by path at the end. A copy would
// remove the same file again.
class CTempFile
{
public:
    CTempFile()
    {
        // A writable array, because mkstemp puts the chosen name in place of the X characters.
        char pattern[] = "/tmp/zelvo-xml-XXXXXX";
        const int fd = mkstemp(pattern);
        // The file is used by its path from here on; the descriptor served only to create it.
        if (fd >= 0)
            close(fd);
        path = pattern;
    }
    ~CTempFile() { std::remove(path.c_str()); }
    // Replaces what the file held. The stream is a temporary, so the content is flushed and the
    // file closed before the call returns.
    void Write(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }
    std::string path;
};

// A child object with two fixed numbers. It stops at the first write that fails and passes the
// failure on.
struct CInputParams : public ISerialize
{
    bool Serialize(IWriteDataStream& stream) const override
    {
        return stream.WriteFloat("P0", 0.5f) && stream.WriteFloat("P1", 1.0f);
    }
};

// GetText gives one line without blanks between the elements; Save writes the same document with
// four blanks per level and a line end after each element.
TEST(XmlDataObjectTest, PresetDocumentIsPrintedExactly)
{
    CXmlDataObject xml("Preset", kXmlElements);
    EXPECT_TRUE(xml.WriteInt("version", 7));
    EXPECT_TRUE(xml.WriteString("progName", "Init <1> & \"2\""));
    EXPECT_TRUE(xml.WriteFloat("bypass", 0.0f));
    EXPECT_TRUE(xml.WriteObject("inputParams", CInputParams()));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><version>7</version>"
              "<progName>Init &lt;1&gt; &amp; &quot;2&quot;</progName><bypass>0</bypass>"
              "<inputParams><P0>0.5</P0><P1>1</P1></inputParams></Preset>",
              TextOf(xml));

    CTempFile file;
    ASSERT_TRUE(xml.Save(file.path.c_str()));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<Preset>\n"
              "    <version>7</version>\n"
              "    <progName>Init &lt;1&gt; &amp; &quot;2&quot;</progName>\n"
              "    <bypass>0</bypass>\n"
              "    <inputParams>\n"
              "        <P0>0.5</P0>\n"
              "        <P1>1</P1>\n"
              "    </inputParams>\n"
              "</Preset>\n",
              ReadFile(file.path));
}

// Numbers are stored as text, so reading them as strings shows the exact digits. Floats carry up
// to 11 significant digits and doubles up to 20, more than the 9 and 17 needed to read them back
// exactly, and zeros at the end are dropped.
TEST(XmlDataObjectTest, NumberTextsPerKind)
{
    CXmlDataObject xml("Root", kXmlAttributes);
    xml.WriteFloat("float", 0.1f);
    xml.WriteDouble("double", 0.1);
    xml.WriteFloat("small", 1.5e-7f);
    xml.WriteFloat("large", 1e20f);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would not have the type int.
    xml.WriteInt("negative", -2147483647 - 1);
    xml.WriteInt("million", 1000000);
    xml.WriteBool("true", true);
    xml.WriteBool("false", false);
    xml.WriteFloat("oneFloat", 1.0f);
    xml.WriteDouble("oneDouble", 1.0);
    xml.WriteInt("oneInt", 1);
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        {"float", "0.10000000149"},
        {"double", "0.10000000000000000555"},
        {"small", "1.5000000531e-07"},
        {"large", "1.00000002e+20"},
        {"negative", "-2147483648"},
        {"million", "1000000"},
        {"true", "1"},
        {"false", "0"},
        {"oneFloat", "1"},
        {"oneDouble", "1"},
        {"oneInt", "1"},
    };
    for (const auto& entry : cases)
    {
        char* text = nullptr;
        ASSERT_TRUE(xml.ReadString(entry.name, text)) << entry.name;
        EXPECT_STREQ(entry.text, text) << entry.name;
        delete[] text;
    }
}

TEST(XmlDataObjectTest, NumbersReadBackExactly)
{
    // Includes the largest finite float, the smallest denormal one and negative zero, where lost
    // digits or a lost sign would show first.
    const float floats[] = {0.1f, -1.0f / 3.0f, 1.5e-7f, 3.4028234e38f, 1.4e-45f, -0.0f};
    const double doubles[] = {0.1, 1.0 / 3.0, -2.2250738585072014e-308, 1.7976931348623157e308};
    CXmlDataObject xml("Root", kXmlElements);
    for (float value : floats)
    {
        xml.WriteFloat("v", value);
        // A value that is not in the list. A lenient read can succeed without storing anything,
        // and this would then show in the comparison.
        float read = 12345.0f;
        ASSERT_TRUE(xml.ReadFloat("v", read));
        // Compares bits, since == takes -0.0 and 0.0 for equal.
        EXPECT_EQ(0, std::memcmp(&value, &read, sizeof value)) << value;
    }
    for (double value : doubles)
    {
        xml.WriteDouble("v", value);
        double read = 12345.0;
        ASSERT_TRUE(xml.ReadDouble("v", read));
        EXPECT_EQ(value, read);
    }
}

// Stored documents rely on the lenient reading: a number followed by junk
// reads the number; no number leaves the preset value, and the read succeeds.
TEST(XmlDataObjectTest, LenientNumberReading)
{
    // The -1 in the int and float columns is the preset value of the loop below. An int stops at
    // the first character that cannot belong to it, so "1e40" reads as 1, while as a float it is
    // out of range and ends at the preset. A bool is true just for the int 1, which makes "2" and
    // "12abc" false.
    const struct
    {
        const char* text;
        int asInt;
        bool asBool;
        float asFloat;
    } cases[] = {
        {"abc", -1, false, -1.0f},
        {"12abc", 12, false, 12.0f},
        {" 42", 42, false, 42.0f},
        {"2", 2, false, 2.0f},
        {"1", 1, true, 1.0f},
        {"0", 0, false, 0.0f},
        {"-7.5", -7, false, -7.5f},
        {"99999999999", -1, false, 99999999999.0f},
        {"1e40", 1, true, -1.0f},
        {"", -1, false, -1.0f},
    };
    for (const auto& entry : cases)
    {
        CXmlDataObject xml("Root", kXmlElements);
        // Written as a string to get texts into the entry that the number writers would not
        // produce.
        xml.WriteString("v", entry.text);
        int i = -1;
        bool b = false;
        float f = -1.0f;
        EXPECT_TRUE(xml.ReadInt("v", i)) << entry.text;
        EXPECT_TRUE(xml.ReadBool("v", b)) << entry.text;
        EXPECT_TRUE(xml.ReadFloat("v", f)) << entry.text;
        EXPECT_EQ(entry.asInt, i) << entry.text;
        EXPECT_EQ(entry.asBool, b) << entry.text;
        EXPECT_EQ(entry.asFloat, f) << entry.text;
    }
}

TEST(XmlDataObjectTest, TypedElementsAndAttributesLayouts)
{
    // In this layout the tag tells the kind and the name is an attribute value, so a name such as
    // "9 lives" is allowed, though it could not be a tag.
    CXmlDataObject typed("Preset", kXmlTypedElements);
    typed.WriteFloat("bypass", 1.0f);
    typed.WriteBool("on", true);
    typed.WriteInt("version", 3);
    typed.WriteDouble("rate", 0.5);
    typed.WriteString("name", "x");
    typed.WriteBinary("data", "A", 1);
    typed.WriteObject("child", CInputParams());
    typed.WriteString("9 lives", "any name works here");
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><FLOAT name=\"bypass\">1</FLOAT>"
              "<BOOL name=\"on\">1</BOOL><INTEGER name=\"version\">3</INTEGER><DOUBLE name=\"rate\">0.5</DOUBLE>"
              "<STRING name=\"name\">x</STRING><DATA name=\"data\">QQ==</DATA>"
              "<OBJECT name=\"child\"><FLOAT name=\"P0\">0.5</FLOAT><FLOAT name=\"P1\">1</FLOAT></OBJECT>"
              "<STRING name=\"9 lives\">any name works here</STRING></Preset>",
              TextOf(typed));
    // The tag is not compared: a number written as a string reads as one.
    typed.WriteString("count", "12");
    // Starts at a value other than the one expected, so the read must really store 12.
    int count = 0;
    EXPECT_TRUE(typed.ReadInt("count", count));
    EXPECT_EQ(12, count);

    // Here plain values become attributes of their parent, while a child object still needs an
    // element of its own.
    CXmlDataObject attributes("Preset", kXmlAttributes);
    attributes.WriteFloat("bypass", 1.0f);
    attributes.WriteObject("child", CInputParams());
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset bypass=\"1\"><child P0=\"0.5\" P1=\"1\" /></Preset>",
              TextOf(attributes));
    EXPECT_TRUE(attributes.HasEntry("child"));
    // The child is found as an element without text: reading it as a string succeeds with an empty
    // text, but it is no number.
    char* text = nullptr;
    ASSERT_TRUE(attributes.ReadString("child", text));
    EXPECT_STREQ("", text);
    delete[] text;
    float f = 0.0f;
    EXPECT_FALSE(attributes.ReadFloat("child", f));

    // Clear removes the entries and keeps the root with its name.
    attributes.Clear();
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset />", TextOf(attributes));
}

TEST(XmlDataObjectTest, RewrittenNameMovesToTheEnd)
{
    CXmlDataObject xml("R", kXmlElements);
    xml.WriteInt("a", 1);
    xml.WriteInt("b", 2);
    // Writing an existing name removes the old entry and appends the new one, so "b" now comes
    // first.
    xml.WriteInt("a", 3);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><R><b>2</b><a>3</a></R>", TextOf(xml));
    EXPECT_TRUE(xml.RemoveEntry("b"));
    // Removing a name that does not exist counts as success: afterwards it is gone either way.
    EXPECT_TRUE(xml.RemoveEntry("never"));
    EXPECT_FALSE(xml.HasEntry("b"));
}

TEST(XmlDataObjectTest, MissingEntriesAndChildren)
{
    CXmlDataObject xml("R", kXmlElements);
    CSampleState state = CSampleState::Filled();
    // The read fails and must leave the fields as they were, so the state still equals the filled
    // one.
    EXPECT_FALSE(state.DeSerialize(xml));
    EXPECT_EQ(CSampleState::Filled(), state);
    // Counts the calls it gets: for a missing child the object must not be asked to read at all,
    // and once the child exists it is asked exactly once.
    CCountingReader reader;
    EXPECT_FALSE(xml.ReadObject("child", reader));
    EXPECT_EQ(0, reader.reads);
    ASSERT_TRUE(xml.WriteObject("child", reader));
    EXPECT_TRUE(xml.ReadObject("child", reader));
    EXPECT_EQ(1, reader.reads);
}

// The state written, printed, parsed into a new document and read back, in
// every layout; strings keep their blanks and markup characters.
TEST(XmlDataObjectTest, StateSurvivesPrintingAndParsing)
{
    for (EXmlLayout layout : {kXmlElements, kXmlTypedElements, kXmlAttributes})
    {
        const CSampleState state = CSampleState::Filled();
        CXmlDataObject written("Preset", layout);
        ASSERT_TRUE(state.Serialize(written));
        // Hosts may hand the chunk back with its terminating zero.
        const std::string text = TextOf(written);
        // The name given here is replaced by that of the parsed root.
        CXmlDataObject read("placeholder", layout);
        // One zero at the very end is accepted, whereas a zero inside the text makes a parse fail,
        // as the broken documents below show.
        ASSERT_TRUE(read.Parse(text.c_str(), static_cast<int>(text.size() + 1))) << layout;
        CSampleState copy;
        EXPECT_TRUE(copy.DeSerialize(read)) << layout;
        EXPECT_EQ(state, copy) << layout;
    }
}

TEST(XmlDataObjectTest, SavedFilesLoadAndParseWithOrWithoutByteOrderMark)
{
    const CSampleState state = CSampleState::Filled();
    CXmlDataObject written("Preset", kXmlElements);
    ASSERT_TRUE(state.Serialize(written));
    CTempFile file;
    ASSERT_TRUE(written.Save(file.path.c_str()));
    const std::string saved = ReadFile(file.path);

    // The same file twice, the second time with the three bytes of the UTF-8 byte-order mark in
    // front.
    for (const std::string& content : {saved, std::string("\xEF\xBB\xBF") + saved})
    {
        file.Write(content);
        CXmlDataObject loaded("Other", kXmlElements);
        ASSERT_TRUE(loaded.Load(file.path.c_str()));
        CSampleState copy;
        EXPECT_TRUE(copy.DeSerialize(loaded));
        EXPECT_EQ(state, copy);

        CXmlDataObject parsed("Other", kXmlElements);
        // The same bytes from memory: the mark must be skipped there as well as in a file.
        ASSERT_TRUE(ParseText(parsed, content));
        CSampleState parsedCopy;
        EXPECT_TRUE(parsedCopy.DeSerialize(parsed));
        EXPECT_EQ(state, parsedCopy);

        // A file that came with a byte-order mark is saved with one.
        CTempFile again;
        // Compared as whole files, so the mark, the indentation and the line ends must all come
        // back unchanged.
        ASSERT_TRUE(loaded.Save(again.path.c_str()));
        EXPECT_EQ(content, ReadFile(again.path));
    }
}

TEST(XmlDataObjectTest, EmptyByteBlock)
{
    CXmlDataObject xml("R", kXmlElements);
    xml.WriteBinary("none", nullptr, 0);
    void* data = nullptr;
    int size = 5;
    // In the document it was written to, an empty block reads as a real allocation of size zero,
    // which the caller must free.
    ASSERT_TRUE(xml.ReadBinary("none", data, size));
    EXPECT_NE(nullptr, data);
    EXPECT_EQ(0, size);
    delete[] static_cast<unsigned char*>(data);

    CXmlDataObject parsed("R", kXmlElements);
    ASSERT_TRUE(ParseText(parsed, TextOf(xml)));
    size = 5;
    // Not a usable address, just a value that differs from null, so the check shows that the read
    // itself set the pointer to null.
    data = reinterpret_cast<void*>(1);
    // Once printed and parsed, the entry has no text left. The read still succeeds, but it gives a
    // null pointer and leaves the size alone, so callers have to look at the pointer before they
    // trust the size.
    ASSERT_TRUE(parsed.ReadBinary("none", data, size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(5, size);
}

TEST(XmlDataObjectTest, UndecodableBase64Fails)
{
    // Lengths that are no multiple of four, a character outside the alphabet, padding in the wrong
    // place, and blanks or line ends, which are not skipped.
    for (const char* text : {"QUJ", "QU*D", "Q=UJ", "====", "QUJD\n", " QUJD", "QQ=A"})
    {
        CXmlDataObject xml("R", kXmlElements);
        xml.WriteString("data", text);
        // Recognisable values for both outputs: a failed read must change neither, or a caller
        // could free a pointer it never owned.
        void* data = reinterpret_cast<void*>(1);
        int size = 5;
        EXPECT_FALSE(xml.ReadBinary("data", data, size)) << text;
        EXPECT_EQ(reinterpret_cast<void*>(1), data) << text;
        EXPECT_EQ(5, size) << text;
    }
    CXmlDataObject xml("R", kXmlElements);
    // The counterpart: padding at the end is fine, and these four characters give two bytes.
    xml.WriteString("data", "QUI=");
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(xml.ReadBinary("data", data, size));
    EXPECT_EQ(2, size);
    EXPECT_EQ(0, std::memcmp("AB", data, 2));
    delete[] static_cast<unsigned char*>(data);
}

// Names TinyXML could not read back are refused where they would become tags
// or attribute names; the rest of the document stays readable.
TEST(XmlDataObjectTest, NamesThatCannotBeReadBackAreRefused)
{
    // A valid name starts with a letter, an underscore or a whole multi-byte character; digits,
    // dots, dashes and colons may follow. The literal with \xEC is split because the "d" after it
    // would otherwise be read as another hex digit.
    const struct
    {
        const char* name;
        bool valid;
    } cases[] = {
        {"1abc", false}, {" a", false}, {"", false}, {"a b", false}, {"a>b", false}, {"-a", false},
        {".a", false}, {"a/b", false}, {"_x", true}, {"a.b-c:d_9", true}, {"\xC3\xA9t\xC3\xA9", true},
        {"chi\xEC" "d", false}, {"\xC3", false}, {"a\xFF", false},
    };
    // The typed layout is left out, since names are attribute values there and these rules do not
    // apply.
    for (EXmlLayout layout : {kXmlElements, kXmlAttributes})
    {
        for (const auto& entry : cases)
        {
            CXmlDataObject xml("R", layout);
            xml.WriteInt("before", 1);
            EXPECT_EQ(entry.valid, xml.WriteInt(entry.name, 5)) << entry.name;
            // The same name again, now for an object. Where the name is valid this replaces the
            // number just written.
            EXPECT_EQ(entry.valid, xml.WriteObject(entry.name, CInputParams())) << entry.name;
            xml.WriteInt("after", 2);

            // A refused write must leave no trace. Both neighbours are read from the printed text,
            // so a half-written tag between them would show.
            CXmlDataObject parsed("R", layout);
            ASSERT_TRUE(ParseText(parsed, TextOf(xml))) << entry.name;
            int before = 0;
            int after = 0;
            EXPECT_TRUE(parsed.ReadInt("before", before));
            EXPECT_TRUE(parsed.ReadInt("after", after));
            EXPECT_EQ(1, before);
            EXPECT_EQ(2, after);
            EXPECT_EQ(entry.valid, parsed.HasEntry(entry.name)) << entry.name;
        }
    }
}

// A text that is not UTF-8 would swallow the markup after it when the
// document is read back: the write fails and the document stays readable.
TEST(XmlDataObjectTest, TextsThatAreNotUtf8AreRefused)
{
    // The valid rows sit right at the limits: U+0800 and U+D7FF, U+E000, U+10000 and U+10FFFF. A
    // control character is taken here, because the write checks the encoding and not what XML
    // allows.
    const struct
    {
        const char* text;
        bool valid;
    } cases[] = {
        {"chi\xEC" "d", false}, {"\xC3", false}, {"\x80", false}, {"\xC0\xAF", false}, {"\xF8\x88\x80\x80\x80", false},
        // Overlong forms (a NUL, U+07FF, U+FFFF in one byte too many), surrogates and code points
        // above U+10FFFF, beside the last and first characters around each of them.
        {"\xC0\x80", false}, {"\xE0\x80\x80", false}, {"\xE0\x9F\xBF", false}, {"\xF0\x8F\xBF\xBF", false},
        {"\xED\xA0\x80", false}, {"\xED\xBF\xBF", false}, {"\xF4\x90\x80\x80", false}, {"\xF7\xBF\xBF\xBF", false},
        {"\xE0\xA0\x80", true}, {"\xED\x9F\xBF", true}, {"\xEE\x80\x80", true}, {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"caf\xC3\xA9", true}, {"\xE2\x82\xAC 5", true}, {"\xF0\x9F\x8E\xB5", true}, {"\x01 control", true},
    };
    for (EXmlLayout layout : {kXmlElements, kXmlTypedElements, kXmlAttributes})
    {
        for (const auto& entry : cases)
        {
            CXmlDataObject xml("R", layout);
            // Gives the entry an earlier value. A refused write must not have removed it, although
            // a successful one replaces it.
            xml.WriteString("text", "kept");
            EXPECT_EQ(entry.valid, xml.WriteString("text", entry.text)) << entry.text;
            // As a name it is an attribute value in the typed layout.
            if (layout == kXmlTypedElements || !entry.valid)
            {
                // In the other two layouts the valid texts are skipped as names: "\xE2\x82\xAC 5",
                // for one, holds a blank and is refused as a tag for that reason, not for its
                // encoding.
                EXPECT_EQ(entry.valid, xml.WriteString(entry.text, "x")) << entry.text;
            }
            xml.WriteInt("after", 2);

            CXmlDataObject parsed("R", layout);
            ASSERT_TRUE(ParseText(parsed, TextOf(xml))) << entry.text;
            char* text = nullptr;
            ASSERT_TRUE(parsed.ReadString("text", text));
            // After the round trip the entry holds the new text if it was accepted and the earlier
            // one if not.
            EXPECT_STREQ(entry.valid ? entry.text : "kept", text);
            delete[] text;
            int after = 0;
            EXPECT_TRUE(parsed.ReadInt("after", after));
        }
    }
}

TEST(XmlDataObjectTest, LoadAddressesWhateverRootTheFileHas)
{
    CTempFile file;
    // The root differs from the name given to the constructor below, and the declaration names no
    // encoding.
    file.Write("<?xml version=\"1.0\"?>\n<Presets><count>3</count></Presets>\n");
    CXmlDataObject xml("placeholder", kXmlElements);
    EXPECT_STREQ("placeholder", xml.GetRootName());
    ASSERT_TRUE(xml.Load(file.path.c_str()));
    EXPECT_STREQ("Presets", xml.GetRootName());
    int count = 0;
    EXPECT_TRUE(xml.ReadInt("count", count));
    EXPECT_EQ(3, count);

    // A failed load drops the document loaded before: the root name is empty and "count" is gone,
    // instead of old values passing for those of the new file.
    EXPECT_FALSE(xml.Load("/nonexistent/folder/file.xml"));
    EXPECT_STREQ("", xml.GetRootName());
    EXPECT_FALSE(xml.Load("/tmp"));
    EXPECT_FALSE(xml.HasEntry("count"));
}

// A file is read with each part that is not UTF-8 made U+FFFD, whatever its declaration says: a
// stray lead byte takes none of the markup after it, what is read can be written again, and an
// error further on is told at its own line.
TEST(XmlDataObjectTest, AFileReadsBytesThatAreNotUtf8AsReplacementCharacters)
{
    // The replacement character U+FFFD in UTF-8, three bytes for each bad part.
    const std::string r = "\xEF\xBF\xBD";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    // The bad byte stands before a blank, right before an end tag, next to another bad byte, in a
    // file without a declaration, and in one that declares another encoding and is read as UTF-8
    // all the same.
    const struct
    {
        std::string file;
        std::string name;
    } cases[] = {
        {utf8 + "<R>\n    <name>Caf\xE9 Split</name>\n    <after>2</after>\n</R>\n", "Caf" + r + " Split"},
        {utf8 + "<R><name>Split\xC3</name><after>2</after></R>", "Split" + r},
        {utf8 + "<R><name>\xFF\xFE</name><after>2</after></R>", r + r},
        {"<R><name>Split\xC3</name><after>2</after></R>", "Split" + r},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><name>\xE9t\xE9</name><after>2</after></R>", r + "t" + r},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        CTempFile file;
        file.Write(c.file);
        CXmlDataObject xml("R", kXmlElements);
        ASSERT_TRUE(xml.Load(file.path.c_str())) << xml.GetParseError();
        char* name = nullptr;
        ASSERT_TRUE(xml.ReadString("name", name));
        // Takes ownership at once, so a failed check further down does not leak the text.
        const std::unique_ptr<char[]> read(name);
        EXPECT_EQ(c.name, name);
        int after = 0;
        EXPECT_TRUE(xml.ReadInt("after", after));
        EXPECT_EQ(2, after);
        CXmlDataObject again("R", kXmlElements);
        // Writing refuses texts that are not UTF-8, so this succeeds because the load has already
        // replaced the bad bytes.
        EXPECT_TRUE(again.WriteString("name", name));
    }

    CTempFile broken;
    broken.Write(utf8 + "<R>\n    <a>\xC3</a>\n    <b>1</c>\n</R>\n");
    CXmlDataObject xml("R", kXmlElements);
    EXPECT_FALSE(xml.Load(broken.path.c_str()));
    EXPECT_NE(std::string::npos, xml.GetParseError().find("Error reading end tag. (line 4, column ")) << xml.GetParseError();
}

// A preset, a bank or the settings where a named pipe, a device or a folder stands are refused at
// once with what stands there: a pipe nobody writes to is neither waited on for reading nor for
// writing, and stays as it was.
TEST(XmlDataObjectTest, OnlyRegularFilesAreLoadedOrSavedAndAnyOtherKindIsRefusedAtOnce)
{
    Support::CTemporaryFolder folder("xml-kinds");
    const Support::CUnwrittenFifo pipe(folder / "pipe.preset");
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_directory(folder / "folder.preset");
    // The paths with the reason expected for each. The last one does not exist, which is an error
    // for loading only.
    const struct
    {
        std::string path;
        const char* reason;
    } cases[] = {
        {pipe.Path(), "the file is a named pipe, not a regular file"},
        {"/dev/zero", "the file is a device, not a regular file"},
        {folder / "folder.preset", "the file is a folder, not a regular file"},
        {folder / "missing.preset", "the file cannot be opened: No such file or directory"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CXmlDataObject xml("Preset", kXmlElements);
        // Starts as true, so the check below fails if the load never ran or never returned.
        bool loaded = true;
        EXPECT_TRUE(pipe.EndsUnaided([&] { loaded = xml.Load(c.path.c_str()); })) << "waited for a writer";
        EXPECT_FALSE(loaded);
        EXPECT_EQ(c.reason, xml.GetParseError());
        // The name given to the constructor is gone as well: a refused file leaves no root behind.
        EXPECT_STREQ("", xml.GetRootName());
    }

    CXmlDataObject document("Preset", kXmlElements);
    ASSERT_TRUE(document.WriteInt("version", 7));
    for (const auto& c : cases)
    {
        // Saving to a path where nothing stands simply creates the file, so there is no refusal to
        // check.
        if (c.path == folder / "missing.preset")
            continue;
        SCOPED_TRACE(c.path);
        bool saved = true;
        std::string reason;
        EXPECT_TRUE(pipe.EndsUnaided([&] { saved = document.Save(c.path.c_str(), reason); })) << "waited for a reader";
        EXPECT_FALSE(saved);
        EXPECT_EQ(c.reason, reason);
    }
    // The refused saves must not have replaced the pipe or the folder with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.preset"));
    // A regular file in the same folder still saves and loads, so the refusals above come from the
    // kind of file and not from the place.
    ASSERT_TRUE(document.Save((folder / "saved.preset").c_str()));
    CXmlDataObject loaded("placeholder", kXmlElements);
    ASSERT_TRUE(loaded.Load((folder / "saved.preset").c_str()));
    int version = 0;
    EXPECT_TRUE(loaded.ReadInt("version", version));
    EXPECT_EQ(7, version);
}

// After a failed parse there is no current element: everything fails.
TEST(XmlDataObjectTest, FailedParseLeavesNothingToWorkOn)
{
    CXmlDataObject xml("R", kXmlElements);
    xml.WriteInt("a", 1);
    // An empty text and a null pointer are failures too, and the first one already drops the entry
    // written above.
    EXPECT_FALSE(xml.Parse("", 0));
    EXPECT_FALSE(xml.Parse(nullptr, 3));
    int value = 0;
    EXPECT_FALSE(xml.ReadInt("a", value));
    EXPECT_FALSE(xml.HasEntry("a"));
    EXPECT_FALSE(xml.WriteInt("a", 1));
    EXPECT_FALSE(xml.WriteBinary("b", "x", 1));
    EXPECT_FALSE(xml.RemoveEntry("a"));
    // Counts its calls: without an element to write into, the object must not be asked to write.
    CCountingReader object;
    EXPECT_FALSE(xml.WriteObject("o", object));
    EXPECT_EQ(0, object.writes);
    // Clear does not bring a root back. Getting the text still succeeds and gives nothing.
    xml.Clear();
    EXPECT_EQ("", TextOf(xml));
}

// Builds the long and deeply nested texts of the tests below; a count of zero gives an empty
// string.
std::string Repeat(const std::string& piece, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += piece;
    return result;
}

// Texts from outside that are not a readable document fail Parse cleanly.
TEST(XmlDataObjectTest, BrokenDocumentsFailToParse)
{
    // Texts with a zero byte inside are built with their length, 26 for the first, as a plain
    // literal would end at the zero. In the declaration case, a measure that believed the quoted
    // end tags would see 201 closed for 200 opened and stay near zero, while the real depth grows
    // to 300 times 200, or 60000.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"not XML", "just some text"},
        {"declaration only", "<?xml version=\"1.0\"?>"},
        {"truncated", "<?xml version=\"1.0\"?><Preset><version>7</vers"},
        {"unclosed root", "<Preset><a>1</a>"},
        {"mismatched tags", "<Preset><a>1</b></Preset>"},
        {"bad tag name", "<Preset><1a>1</1a></Preset>"},
        {"unterminated comment", "<Preset><!-- </Preset>"},
        {"unterminated attribute", "<Preset a=\"1></Preset>"},
        {"embedded zero", std::string("<Preset><a>1\0</a></Preset>", 26)},
        {"deep nesting", Repeat("<a>", 100000) + Repeat("</a>", 100000)},
        {"deep empty-looking nesting", Repeat("<a x=\"/>\">", 100000)},
        {"deep nesting after a comment", "<!-->" + Repeat("<a>", 100000)},
        // Parts that TinyXML reads otherwise than a plain look at the markup
        // would: they hide start tags from the measure, or end tags from TinyXML.
        {"deep nesting behind a quote in an unknown node", "<Preset><1 x=\"" + Repeat("<a>", 100000)},
        {"end tags inside declaration values",
         Repeat(Repeat("<a>", 200) + "<?xml version=\"" + Repeat("</a>", 201) + "\"?>", 300)},
        {"end tags inside quotes after a vertical tab",
         Repeat(Repeat("<a>", 200) + "<b c=\v\"" + Repeat("</a>", 202) + "\">", 300)},
        {"end tags swallowed by cut multi-byte characters",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + Repeat("<a>\xe0</a>", 100000)},
        {"CDATA inside an end tag", "<Preset><a>1</a<![CDATA[x]]></Preset>"},
        {"junk after the root", "<Preset/><b>"},
        {"text cut inside a multi-byte character",
         std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset progName=\"I<ItemName0\xd3\x04\xca\0`a", 74)},
        {"entity cut inside a multi-byte character", "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset>&\xca"},
    };
    for (const auto& entry : cases)
    {
        CXmlDataObject xml("R", kXmlElements);
        EXPECT_FALSE(ParseText(xml, entry.text)) << entry.what;
        int value = 0;
        // After the refusal nothing of the text may be readable, not even the "a" elements that
        // came before the fault.
        EXPECT_FALSE(xml.ReadInt("a", value)) << entry.what;

        CTempFile file;
        // The same text as a file. Loading replaces bytes that are not UTF-8 before it parses, and
        // the document must still be refused.
        file.Write(entry.text);
        EXPECT_FALSE(xml.Load(file.path.c_str())) << entry.what;
    }
}

TEST(XmlDataObjectTest, ModerateNestingStillParses)
{
    // The other side of the limit on depth: 200 levels, and 250 below, are accepted, while the
    // 100000 above are refused.
    const std::string text = Repeat("<a>", 200) + "7" + Repeat("</a>", 200);
    CXmlDataObject xml("R", kXmlElements);
    EXPECT_TRUE(ParseText(xml, text));

    // Comments, CDATA sections, declarations and quoted values between the
    // elements do not count as nesting.
    const std::string decorated = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE x>"
                                  + Repeat("<a b=\"&lt;/a&gt;\"><!-- <a> --><![CDATA[<a>]]>\xc3\xa9", 250)
                                  + Repeat("</a>", 250);
    // There are 250 real levels here. Counting the start tags inside the comments and CDATA
    // sections as well would make it 750.
    EXPECT_TRUE(ParseText(xml, decorated));
}

// " a0=\"\" a1=\"\" ..." with count attributes.
std::string Attributes(int count)
{
    // The names are numbered because TinyXML refuses an element that holds the same attribute
    // twice, and that error would hide the one about the bound.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"\"";
    return text;
}

// A text within the bounds reads; one more byte, element or attribute is refused before TinyXML
// builds anything of it, with the place where the text goes beyond the bound. TinyXML checks each
// attribute of an element against all those before it: without the bound, an element of a million
// attributes would hold the reader for an hour.
TEST(XmlDataObjectTest, TextsBeyondTheBoundsAreRefusedWhereTheyGoBeyondThem)
{
    // An element filled to its own limit. 256 of them hold 256 times 256, or 65536 attributes, so
    // the limit for the whole text can be reached without breaking the one per element.
    const std::string fullElement = "<a" + Attributes(kMaxXmlElementAttributes) + "/>";
    // The root counts as an element, hence 65535 children for the largest text. With one more, the
    // place is that of the first element too many: 3 characters of root tag and 65535 times 4 put
    // it at column 262144. For comments of 7 characters it is 3 plus 65536 times 7, so column
    // 458756. The 7 taken off the longest text are the root's two tags.
    const struct
    {
        const char* what;
        std::string text;
        const char* problem; // null: read
    } cases[] = {
        {"the most attributes on one element", "<R" + Attributes(256) + "/>", nullptr},
        {"one attribute more", "<R>\n <a" + Attributes(257) + "/></R>", "an element holds more than 256 attributes (line 2, column 2)"},
        {"a million attributes", "<R" + Attributes(1000000) + "/>", "an element holds more than 256 attributes (line 1, column 1)"},
        {"the most elements", "<R>" + Repeat("<a/>", 65535) + "</R>", nullptr},
        {"one element more", "<R>" + Repeat("<a/>", 65536) + "</R>", "the text holds more than 65536 elements (line 1, column 262144)"},
        {"the most attributes in all", "<R>" + Repeat(fullElement, 256) + "</R>", nullptr},
        {"one attribute more in all", "<R b=\"\">" + Repeat(fullElement, 256) + "</R>", "the text holds more than 65536 attributes (line 1, column"},
        {"the most other nodes", "<R>" + Repeat("<a/>x", 32768) + Repeat("<!---->", 32767) + "</R>", nullptr},
        {"one comment more", "<R>" + Repeat("<!---->", 65537) + "</R>",
         "the text holds more than 65536 nodes besides its elements (texts, comments, CDATA sections, declarations) (line 1, column 458756)"},
        {"one text more", "<R>" + Repeat("x<!---->", 32768) + "x</R>", "the text holds more than 65536 nodes besides its elements"},
        {"CDATA sections", "<R>" + Repeat("<![CDATA[]]>", 70000) + "</R>", "the text holds more than 65536 nodes besides"},
        {"unknown nodes", "<R>" + Repeat("<!>", 70000) + "</R>", "the text holds more than 65536 nodes besides"},
        {"white space is no node", "<R>" + Repeat("<a/> \n\t", 65535) + "</R>", nullptr},
        {"the longest text", "<R>" + std::string(kMaxXmlTextSize - 7, 'x') + "</R>", nullptr},
        {"one byte more", "<R>" + std::string(kMaxXmlTextSize - 6, 'x') + "</R>", "the text holds more than 16777216 bytes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CXmlDataObject xml("R", kXmlElements);
        EXPECT_EQ(c.problem == nullptr, ParseText(xml, c.text));
        // The strict parse has the same bounds and must give the same reason.
        CXmlDataObject strict("R", kXmlElements);
        EXPECT_EQ(c.problem == nullptr, strict.ParseWellFormed(c.text.data(), static_cast<int>(c.text.size())));
        if (c.problem != nullptr)
        {
            // Searched for instead of compared whole, as some of the expected texts leave out the
            // end of the message.
            EXPECT_NE(std::string::npos, xml.GetParseError().find(c.problem)) << xml.GetParseError();
            EXPECT_NE(std::string::npos, strict.GetParseError().find(c.problem)) << strict.GetParseError();
            EXPECT_FALSE(xml.HasEntry("a"));
        }
    }
    // A file is measured before it is read.
    CTempFile file;
    // Seven bytes beyond the bound because of the root's tags. The message speaks of the file
    // here, not of the text.
    file.Write("<R>" + std::string(kMaxXmlTextSize, 'x') + "</R>");
    CXmlDataObject xml("R", kXmlElements);
    EXPECT_FALSE(xml.Load(file.path.c_str()));
    EXPECT_EQ("the file holds more than 16777216 bytes", xml.GetParseError());
    // The file's bytes are measured, not the text they read as: each byte that is not UTF-8 grows
    // to the three of U+FFFD after the measure.
    CTempFile largest;
    largest.Write("<R>" + std::string(1000, '\xE9') + std::string(kMaxXmlTextSize - 1007, 'x') + "</R>");
    CXmlDataObject replaced("R", kXmlElements);
    // The file is exactly as long as the bound allows, and the 1000 replaced bytes make the text
    // read from it 2000 bytes longer than that.
    EXPECT_TRUE(replaced.Load(largest.path.c_str())) << replaced.GetParseError();
    EXPECT_EQ("", replaced.GetParseError());
}

// Where TinyXML knows no place for an error (a text that ends inside an element, a node it cannot
// read), the reader tells where TinyXML's reading ended, as it does for the errors TinyXML places.
TEST(XmlDataObjectTest, ParseErrorsTellTheirLineAndColumn)
{
    // Lines and columns count from 1. In the first case the second line has 10 characters, so the
    // reading ended at column 11. A carriage return with its line feed is one line end.
    const struct
    {
        std::string text;
        const char* problem;
    } cases[] = {
        {"<Preset>\n  <a>1</a>", "Error reading Element value. (line 2, column 11)"},
        {"<Preset>\r\n  <a>1</a>\r\n  <b>", "Error reading Element value. (line 3, column 6)"},
        {"<Preset>\n<a>caf\xC3\xA9 &#xZZ;</a></Preset>", "Error reading Element value. (line 2, column 4)"},
        {"<Preset>\n\t<!-- not closed", "Error reading Element value. (line 2, column 17)"},
        {"<Preset>\n<a>1</b></Preset>", "Error reading end tag. (line 2, column 5)"},
        {"<a>\n\n  <b c='1' c='2'/></a>", "Error parsing Element. (line 3, column"},
        // A tab is one column and a byte-order mark none, whoever tells the place.
        {"\xEF\xBB\xBF<Preset>\n\t<a>1</b></Preset>", "Error reading end tag. (line 2, column 6)"},
        {"\xEF\xBB\xBF<Preset>\t<a>", "Error reading Element value. (line 1, column 13)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CXmlDataObject xml("R", kXmlElements);
        EXPECT_FALSE(ParseText(xml, c.text));
        EXPECT_NE(std::string::npos, xml.GetParseError().find(c.problem)) << xml.GetParseError();
        EXPECT_EQ(std::string::npos, xml.GetParseError().find("line 0")) << xml.GetParseError();
    }
}

// A level read entry by entry is searched through an index once it has been searched often: the
// index finds what a search finds (the first entry of a name) and follows every change the stream
// makes.
TEST(XmlDataObjectTest, ALevelSearchedOftenFindsTheFirstEntryOfANameAfterEveryChange)
{
    for (const EXmlLayout layout : {kXmlElements, kXmlTypedElements})
    {
        SCOPED_TRACE(layout);
        // Writes an entry the way each layout stores it, with the name as the tag or as an
        // attribute value.
        const auto entry = [layout](const std::string& name, const std::string& value) {
            return layout == kXmlElements ? "<" + name + ">" + value + "</" + name + ">"
                                          : "<STRING name=\"" + name + "\">" + value + "</STRING>";
        };
        std::string text = "<R>";
        for (int i = 0; i < 40; ++i)
            text += entry("e" + std::to_string(i), std::to_string(i));
        // A second "e5" at the end of the level. An index that lets later entries replace earlier
        // ones would return this one.
        text += entry("e5", "second") + "</R>";
        CXmlDataObject xml("R", layout);
        ASSERT_TRUE(ParseText(xml, text));

        // Reads an entry and frees its text. A missing one gives "(none)", which is not among the
        // values in the document.
        const auto read = [&xml](const std::string& name) {
            char* value = nullptr;
            if (!xml.ReadString(name.c_str(), value))
                return std::string("(none)");
            const std::string result = value;
            delete[] value;
            return result;
        };
        // Forty searches on one level, for the index to take over from the plain search; the
        // answers must not change when it does.
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(std::to_string(i), read("e" + std::to_string(i)));
        EXPECT_EQ("(none)", read("e40"));

        // Changes made after the many reads above: one entry is added, and of the two named "e5"
        // the first is removed.
        EXPECT_TRUE(xml.WriteString("e40", "written"));
        EXPECT_TRUE(xml.RemoveEntry("e5"));
        // The results are ignored, as "e5" has changed by now. These reads are there so that the
        // level has been searched often again before the checks that follow.
        for (int i = 0; i < 40; ++i)
            read("e" + std::to_string(i));
        EXPECT_EQ("written", read("e40"));
        // Removing took away just the first of the two, so the second is now the one to find.
        EXPECT_EQ("second", read("e5"));
        // Rewriting moves the entry to the end of its level, so a remembered position would be out
        // of date.
        EXPECT_TRUE(xml.WriteString("e0", "again"));
        EXPECT_EQ("again", read("e0"));
        // Drops the elements that earlier searches found; a later search must not return one of
        // them.
        xml.Clear();
        EXPECT_EQ("(none)", read("e1"));
    }
}

} // namespace

// What TinyXML would take but XML does not: a document that must be XML through and through is
// refused with the reason, and the data object is left empty.
TEST(XmlDataObjectTest, AWellFormedParseRefusesWhatXmlForbids)
{
    // Bytes are counted from 0 and columns from 1: the 11 characters of the two start tags put the
    // bad character at byte 11, and a second root after 9 characters is at column 10. The
    // reference to 1114112 is the number right after U+10FFFF, the last code point, and xD800 is a
    // surrogate.
    const struct
    {
        std::string text;
        const char* problem; // null: taken
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><a>1</a></Preset>", nullptr},
        {"<?xml version='1.0' standalone='yes'?>\n<Preset>\t<a>&amp;&lt;&#65;&#x42;</a></Preset>\r\n", nullptr},
        // Stricter than XML in comments, which the framework never writes.
        {"<Preset><!-- a comment may hold & --><a>caf\xC3\xA9</a></Preset>", "starts no reference"},
        {"<Preset><!-- a comment --><a>caf\xC3\xA9</a></Preset>", nullptr},
        {"<?xml versi0n=\"1.0\"?><Preset/>", "gives no version of XML 1"},
        {"<?xml version=\"2.0\"?><Preset/>", "gives no version of XML 1"},
        {"<?xml version=\"1.0\" encoding=\"latin1\"?><Preset/>", "names the encoding \"latin1\", not UTF-8"},
        {"<?xml version=\"1.0\" encodinf=\"utf-8\"?><Preset/>", "does not end after"},
        {"<?xml version=\"1.0\" standalone=\"maybe\"?><Preset/>", "neither \"yes\" nor \"no\""},
        {"<?xml version=\"1.0\" encoding=\"utf-8\" ><Preset/>", "does not end after"},
        {"<?XML version=\"1.0\"?><Preset/>", "gives no version of XML 1"},
        {"<?xml0version=\"1.0\"?><Preset/>", "gives no version of XML 1"},
        {"<?xmm version=\"1.0\"?><Preset/>", "holds markup that is no element"},
        {"<=xml version=\"1.0\"?><Preset/>", "holds markup that is no element"},
        {"<Preset><a>\x01</a></Preset>", "byte 11 is a control character"},
        {std::string("<Preset><a>\0</a></Preset>", 24), "byte 11 is a control character"},
        {"<Preset><a>\xC3</a></Preset>", "not UTF-8"},
        {"<Preset><a>&</a></Preset>", "the \"&\" at byte 11 starts no reference"},
        {"<Preset><a>&nbsp;</a></Preset>", "starts no reference"},
        {"<Preset><a>&#x;</a></Preset>", "starts no reference"},
        {"<Preset><a>1</b></Preset>", "(line 1, column"},
        {"<Preset><a>1</a>", "Error reading Element value"},
        {"", "the text is empty"},
        // One well-formed UTF-8 document, and nothing else.
        {"<Preset><a>\xED\xA0\x80</a></Preset>", "not UTF-8"},
        {"<Preset><a>\xF4\x90\x80\x80</a></Preset>", "not UTF-8"},
        {"<Preset><a>\xE0\x80\x80</a></Preset>", "not UTF-8"},
        {"<Preset><a>\xEF\xBF\xBF</a></Preset>", "starts U+FFFE or U+FFFF"},
        {"<Preset><a>&#xD800;</a></Preset>", "starts no reference to a character XML allows"},
        {"<Preset><a>&#1114112;</a></Preset>", "starts no reference to a character XML allows"},
        {"<Preset><a>&#0;</a></Preset>", "starts no reference to a character XML allows"},
        {"<Preset><a>&#x10FFFF;&#9;</a></Preset>", nullptr},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset/>", nullptr},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"latin1\" ?><Preset/>", "names the encoding \"latin1\""},
        {"<!-- before --><Preset/>\n<!-- after -->\n", nullptr},
        {"<Preset/><Preset/>", "a second root element (line 1, column 10)"},
        {"<Preset><a>1</a></Preset>\n<Preset><a>2</a></Preset>", "a second root element (line 2, column 1)"},
        {"<?xml version=\"1.0\"?><?xml version=\"1.0\"?><Preset/>", "an XML declaration that does not begin it (line 1, column 22)"},
        {" <?xml version=\"1.0\"?><Preset/>", "an XML declaration that does not begin it (line 1, column 2)"},
        {"<Preset/><?xml version=\"1.0\" encoding=\"latin1\"?>", "an XML declaration that does not begin it"},
        {"<Preset><?xml version=\"1.0\"?></Preset>", "an XML declaration that does not begin it (line 1, column 9)"},
        {"<Preset/>\n\ntail", "text outside its root element (line 3, column 1)"},
        {"<Preset/>tail<Second/>", "text outside its root element"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        CXmlDataObject xml("Preset", kXmlElements);
        const bool parsed = xml.ParseWellFormed(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(c.problem == nullptr, parsed);
        if (c.problem == nullptr)
        {
            // A text that was taken leaves no message behind.
            EXPECT_EQ("", xml.GetParseError());
            EXPECT_STREQ("Preset", xml.GetRootName());
        }
        else
        {
            EXPECT_NE(std::string::npos, xml.GetParseError().find(c.problem)) << xml.GetParseError();
            EXPECT_STREQ("", xml.GetRootName()) << "nothing of a refused text is kept";
        }
    }
    // The lenient parse still takes what TinyXML takes, and says why it refuses the rest.
    CXmlDataObject lenient("Preset", kXmlElements);
    // Two things the strict parse refuses above, a misspelt version and an ampersand on its own,
    // in one text.
    EXPECT_TRUE(ParseText(lenient, "<?xml versi0n=\"1.0\"?><Preset><a>&</a></Preset>"));
    // The same object again: the failure must give its own reason although the parse before it
    // succeeded.
    EXPECT_FALSE(ParseText(lenient, "<Preset><a>"));
    EXPECT_NE("", lenient.GetParseError());
}

} // namespace XmlDataObjectTests
