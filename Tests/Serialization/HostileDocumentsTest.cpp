/*
 * Feeds intact, damaged and foreign documents to the XML reader and checks at which stage they are
 * turned down: by Parse, or by ReadObject into a CMemDataObject. SavedDocument builds the intact
 * text, and WithCell, WithoutItemName and Replace edit it as a plain string, without going through
 * the XML classes. After a failed read the partly filled state still has to work.
 */
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include "Serialization/SampleState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace HostileDocumentsTests {

using namespace Zelvo::Serialization;
using SerializationTest::CSampleState;

namespace {

// A state kept in a memory object, written to a document as the plug-in
// stores its GUI state: one entry of each kind under "Item<i>".
std::string SavedDocument()
{
    CMemDataObject state;
    state.WriteBool("on", true);
    state.WriteInt("count", 3);
    state.WriteString("title", "band");
    // This is the fourth entry, so the outer ItemsCount is 4. The count cases search for that
    // number, and adding an entry here means changing them.
    state.WriteObject("child", CSampleState::Filled());
    CXmlDataObject xml("Preset", kXmlElements);
    xml.WriteObject("gui", state);
    char* text = nullptr;
    xml.GetText(text);
    std::string result = text;
    delete[] text;
    return result;
}

// Top-level item names are unique in the document: none of them occurs in
// the nested child.
size_t FindItemName(const std::string& document, const std::string& name)
{
    // The bracket in front and the closing tag behind pin both ends of the name, so "on" does not
    // match the end of a longer name. The index after ItemName is left open because the callers do
    // not know it.
    return document.find(">" + name + "</ItemName");
}

// Replaces the "type" and "value" texts of the scalar item named name.
std::string WithCell(const std::string& document, const std::string& name, const std::string& type,
                     const std::string& value)
{
    // Skips the matched text, 11 characters plus the name, to land on the index digits. If "count"
    // was stored under ItemName1, the digits read are 1 and the cell to replace is Item1.
    const size_t indexStart = FindItemName(document, name) + name.size() + std::strlen("></ItemName");
    const std::string item = "Item" + document.substr(indexStart, document.find('>', indexStart) - indexStart);
    // Searching from the name onwards passes over equally numbered items that stand earlier in the
    // document.
    const size_t start = document.find("<" + item + ">", indexStart);
    const size_t end = document.find("</" + item + ">", start);
    // The closing tag of the item is left out of the new text, since the tail taken from end
    // begins with it.
    const std::string cell = "<" + item + "><type>" + type + "</type><value>" + value + "</value>";
    return document.substr(0, start) + cell + document.substr(end);
}

std::string WithoutItemName(std::string document, const std::string& name)
{
    const size_t at = FindItemName(document, name);
    const size_t start = document.rfind("<ItemName", at);
    // at is the bracket that ends the opening tag, so the next one ends the closing tag. The whole
    // name element goes while its item stays.
    const size_t end = document.find('>', at + 1) + 1;
    return document.erase(start, end - start);
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // If the text were not found, the document would stay intact and the case would prove nothing,
    // so that is reported as a failure.
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

enum EOutcome
{
    kParseFails,
    kReadFails,
    kReads
};

TEST(HostileDocumentsTest, BrokenStatesFailCleanly)
{
    const std::string saved = SavedDocument();
    const struct
    {
        const char* what;
        std::string text;
        EOutcome outcome;
    } cases[] = {
        {"the document as saved", saved, kReads},
        {"not XML", "\x89PNG\r\n\x1a\n", kParseFails},
        {"truncated", saved.substr(0, saved.size() / 2), kParseFails},
        {"huge count", Replace(saved, "<ItemsCount>4<", "<ItemsCount>2147483647<"), kReadFails},
        {"negative count", Replace(saved, "<ItemsCount>4<", "<ItemsCount>-4<"), kReadFails},
        {"count beyond the items", Replace(saved, "<ItemsCount>4<", "<ItemsCount>6<"), kReadFails},
        {"unknown tag", WithCell(saved, "count", "9", "AwAAAA=="), kReadFails},
        {"tag below -1", WithCell(saved, "count", "-7", ""), kReadFails},
        {"int of 3 bytes", WithCell(saved, "count", "2", "AwAA"), kReadFails},
        {"bool byte 2", WithCell(saved, "on", "1", "Ag=="), kReadFails},
        {"string without terminator", WithCell(saved, "title", "5", "YWI="), kReadFails},
        {"bad Base64 length", WithCell(saved, "count", "2", "AwAAAA="), kReadFails},
        {"bad Base64 characters", WithCell(saved, "count", "2", "Aw*AAA=="), kReadFails},
        {"object tag over bytes", WithCell(saved, "count", "0", "AwAAAA=="), kReadFails},
        {"item name missing", WithoutItemName(saved, "title"), kReadFails},
        {"tags crossed", Replace(saved, "</ItemsCount>", "</ItemName0>"), kParseFails},
    };
    for (const auto& entry : cases)
    {
        // The root name given here differs from "Preset", yet the saved document must still parse
        // and read.
        CXmlDataObject xml("placeholder", kXmlElements);
        const bool parsed = xml.Parse(entry.text.data(), static_cast<int>(entry.text.size()));
        EXPECT_EQ(entry.outcome != kParseFails, parsed) << entry.what;
        if (!parsed)
            continue;
        CMemDataObject state;
        EXPECT_EQ(entry.outcome == kReads, xml.ReadObject("gui", state)) << entry.what;
        // Whatever was read stays usable.
        CMemDataObject copy;
        EXPECT_TRUE(copy.WriteObject("state", state)) << entry.what;
        CSampleState child;
        // The result is ignored because the child may be absent after a failed read; the call just
        // has to cope with either state.
        state.ReadObject("child", child);
    }
}

} // namespace

} // namespace HostileDocumentsTests
