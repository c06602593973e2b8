// Skins are user-installable files: each case below is a skin written to do harm. Every one must
// end, under the sanitizers, with a clear error in the log, without reading anything from outside
// the skin's folder, without reaching out to the network and without crashing.

#include "Zelvo/SkinEngine/SkinParser.h"

#include "SkinEngine/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

namespace SkinParserHostileTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::CTempFolder;

namespace {

// A local port that notices whether anybody connected to it.
class CListeningPort
{
public:
    // The zeroed address asks for port 0, which lets the system pick a free one; getsockname then
    // tells which. A fixed number could clash with another process. The checks are EXPECTs because
    // ASSERT cannot be used in a constructor.
    CListeningPort()
    {
        socketHandle = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        EXPECT_EQ(0, bind(socketHandle, reinterpret_cast<sockaddr*>(&address), size));
        EXPECT_EQ(0, listen(socketHandle, 4));
        EXPECT_EQ(0, getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &size));
        port = ntohs(address.sin_port);
    }
    ~CListeningPort() { close(socketHandle); }

    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // A listening socket becomes readable once a connection is queued. Nothing here accepts, so a
    // connection made at any earlier time is still waiting, and one look at the end of a test is
    // enough. The zero timeout keeps the look from blocking.
    bool WasContacted() const
    {
        pollfd waiting{socketHandle, POLLIN, 0};
        return poll(&waiting, 1, 0) > 0;
    }

private:
    int socketHandle;
    int port = 0;
};

std::string Repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Each template instantiates the one below twice, so T2 gives 4 W elements and T40 gives 2^40, out
// of a skin of some forty short lines. The work has to be limited while parsing, as the size of
// the file does not show it.
std::string ExponentialTemplates(int levels)
{
    std::string skin = "<SKIN><TEMPLATE id='T0'><W/></TEMPLATE>";
    for (int i = 1; i <= levels; ++i)
    {
        const std::string below = "<T" + std::to_string(i - 1) + "/>";
        skin += "<TEMPLATE id='T" + std::to_string(i) + "'>" + below + below + "</TEMPLATE>";
    }
    return skin + "<T" + std::to_string(levels) + "/></SKIN>";
}

// Each template opens a W around the next one, and the last wraps round to T0: with 8 templates,
// T7 instantiates T0 again. Nesting therefore grows without end although no template names itself.
std::string MutuallyRecursiveTemplates(int count)
{
    std::string skin = "<SKIN>";
    for (int i = 0; i < count; ++i)
        skin += "<TEMPLATE id='T" + std::to_string(i) + "'><W><T" + std::to_string((i + 1) % count) + "/></W></TEMPLATE>";
    return skin + "<T0/></SKIN>";
}

// v0 has 10 characters and each level doubles the one below: v3 has 80, and v40 would have 10 *
// 2^40, about 11 million million.
std::string DoublingVariables(int levels)
{
    std::string skin = "<SKIN><VARIABLE id='v0' value='0123456789'/>";
    for (int i = 1; i <= levels; ++i)
    {
        const std::string below = "$v" + std::to_string(i - 1) + "$";
        skin += "<VARIABLE id='v" + std::to_string(i) + "' value='" + below + below + "'/>";
    }
    return skin + "<W v='$v" + std::to_string(levels) + "$'/></SKIN>";
}

// The standard fixes the sequence mt19937 gives for a seed, so a failing input comes back the same
// in the next run.
std::string Garbage(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, 0);
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Sets up a skin folder with bait next to it. Whatever a skin gets hold of ends up in events
// (elements) or images (paths found for IMAGE), and Leaked looks through both. One parser serves
// all the parses of a test.
class SkinParserHostileTest : public testing::Test
{
protected:
    SkinParserHostileTest() : parser(&log)
    {
        parser.SetRootElement("SKIN");
        SkinTest::RecordElements(parser, {"SKIN", "W", "LEAK"}, events);
        parser.RegisterStartHandler("IMAGE", SkinTest::StartHandler(this, &SkinParserHostileTest::OnImage));
        // These two lie beside the skin folder and must never be reached from it. inside.png is
        // the counterpart that an IMAGE may find.
        folder.Write("outside.xml", "<LEAK/>");
        folder.Write("outside.png", "");
        folder.Write("skin/inside.png", "");
    }

    bool Logged(const std::string& fragment) const
    {
        for (const std::string& message : SkinTest::Messages(log))
            if (message.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    // The LEAK element exists only in outside.xml, so its name in an event proves that the file
    // was read. For images the path found is enough, whether or not anything opens it.
    bool Leaked() const
    {
        for (const std::string& event : events)
            if (event.find("LEAK") != std::string::npos)
                return true;
        return images.find(folder.Path("outside.png")) != std::string::npos || images.find("/etc/") != std::string::npos;
    }

    CTempFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser;
    SkinTest::CEvents events;
    std::string images;

private:
    // Answers true even when no path was found, so the failed parse that the test expects has to
    // come from the parser's own refusal and not from this handler.
    bool OnImage(const Containers::IConstNamedAttributes& attributes)
    {
        CNameParts parts(1);
        parts[0] = "src";
        // The path comes back as an array that the caller must delete.
        std::unique_ptr<char[]> found(parser.FindFileAttribute(attributes, parts));
        images += found != nullptr ? found.get() : "<null>";
        images += ";";
        return true;
    }
};

TEST_F(SkinParserHostileTest, HostileSkinsFailCleanly)
{
    CListeningPort port;
    const std::string outside = folder.Path("outside.xml");
    const std::string deepChain = "skin/chain0.xml";
    // chain19.xml names chain20.xml, which is not written. The limit of 16 levels has to stop the
    // chain before that, or the log would speak of a file that does not exist.
    for (int i = 0; i < 20; ++i)
        folder.Write("skin/chain" + std::to_string(i) + ".xml",
                     "<W><INCLUDE file='chain" + std::to_string(i + 1) + ".xml'/></W>");
    folder.Write("skin/cycle-a.xml", "<W><INCLUDE file='cycle-b.xml'/></W>");
    folder.Write("skin/cycle-b.xml", "<W><INCLUDE file='cycle-a.xml'/></W>");
    // The attribute alone is 16 MiB, so the file is a little larger.
    folder.Write("skin/big.xml", "<W a='" + std::string(16 << 20, 'x') + "'/>");
    mkdir(folder.Path("skin/folder.xml").c_str(), 0700);
    // Opening a named pipe for reading normally waits for a writer, and none ever comes: a parser
    // that simply opened the file would hang here instead of failing.
    ASSERT_EQ(0, mkfifo(folder.Path("skin/pipe.xml").c_str(), 0600));

    // l0 has 3 characters and each further entity repeats the one before ten times, so l9 stands
    // for 10^9 copies, 3 * 10^9 characters, written in well under a thousand.
    const std::string laughs = "<!DOCTYPE SKIN [<!ENTITY l0 'lol'>" + [] {
        std::string entities;
        for (int i = 1; i <= 9; ++i)
            entities += "<!ENTITY l" + std::to_string(i) + " '" + Repeated("&l" + std::to_string(i - 1) + ";", 10) + "'>";
        return entities;
    }() + "]><SKIN><W a='&l9;'/></SKIN>";

    // Each case has to fail and to log a message containing its fragment. The counts beyond int
    // are chosen for what cutting them to 32 bits would give: -4294967296 would become 0 and pass
    // as an empty repetition, and 65536 * 65536 + 3 would become 3.
    const struct
    {
        const char* what;
        // A std::string because the NUL case needs its length: its 19 bytes include two NULs, at
        // which a plain C string would end.
        std::string skin;
        // Parsed from memory as "skin.xml", with no root folder, instead of from skin/skin.xml.
        bool fromText;
        std::string logged;
    } cases[] = {
        {"self-inclusion", "<SKIN><INCLUDE file='skin.xml'/></SKIN>", false, "cannot include itself"},
        {"inclusion cycle", "<SKIN><INCLUDE file='cycle-a.xml'/></SKIN>", false, "cannot include itself"},
        {"deep inclusion", "<SKIN><INCLUDE file='chain0.xml'/></SKIN>", false, "nested more than 16 levels"},
        {"inclusion climbing out", "<SKIN><INCLUDE file='../outside.xml'/></SKIN>", false, "outside the skin folder"},
        {"inclusion climbing out inside a folder", "<SKIN><INCLUDE file='a/../../outside.xml'/></SKIN>", false,
         "outside the skin folder"},
        {"absolute inclusion below the root folder", "<SKIN><INCLUDE file='" + outside + "'/></SKIN>", false,
         "file does not exist"},
        {"absolute inclusion without root folder", "<SKIN><INCLUDE file='" + outside + "'/></SKIN>", true,
         "outside the skin folder"},
        {"image climbing out", "<SKIN><IMAGE src='../outside.png'/><IMAGE src='inside.png'/></SKIN>", false,
         "outside the skin folder and is not used"},
        {"absolute image without root folder", "<SKIN><IMAGE src='/etc/passwd'/></SKIN>", true,
         "outside the skin folder and is not used"},
        {"pipe", "<SKIN><INCLUDE file='pipe.xml'/></SKIN>", false, "pipe.xml: the file is a named pipe, not a regular file"},
        {"folder", "<SKIN><INCLUDE file='folder.xml'/></SKIN>", false, "folder.xml: the file is a folder, not a regular file"},
        {"huge file", "<SKIN><INCLUDE file='big.xml'/></SKIN>", false, "larger than"},
        {"external entity naming a local file",
         "<!DOCTYPE SKIN [<!ENTITY e SYSTEM '" + outside + "'>]><SKIN>&e;</SKIN>", false, "external entities are not read"},
        {"external entity naming a relative file",
         "<!DOCTYPE SKIN [<!ENTITY e SYSTEM '../outside.xml'>]><SKIN>&e;</SKIN>", false, "external entities are not read"},
        {"external entity naming a URL",
         "<!DOCTYPE SKIN [<!ENTITY e SYSTEM '" + port.Url("/entity") + "'>]><SKIN>&e;</SKIN>", false,
         "external entities are not read"},
        {"external parameter entity",
         "<!DOCTYPE SKIN [<!ENTITY % p SYSTEM '" + port.Url("/p") + "'> %p;]><SKIN/>", false,
         "external entities are not read"},
        {"entity expansion bomb", laughs, false, "entity expansions"},
        {"long entity expanded many times",
         "<!DOCTYPE SKIN [<!ENTITY big '" + std::string(5000, 'x') + "'>]><SKIN><W a='" + Repeated("&big;", 1000) +
             "'/></SKIN>",
         false, "entity text longer than"},
        {"circular definitions", "<SKIN><DEFINE><A base_type='B'/><B base_type='A'/></DEFINE><A/></SKIN>", false,
         "lead back to it"},
        {"exponential templates", ExponentialTemplates(40), false, "parsing stopped"},
        {"self-instantiating template fanning out", "<SKIN><TEMPLATE id='R'><R/><R/></TEMPLATE><R/></SKIN>", false,
         "parsing stopped"},
        {"huge count", "<SKIN><REPEAT count='2147483647'><W/></REPEAT></SKIN>", false, "parsing stopped"},
        {"huge count of nothing", "<SKIN><REPEAT count='2147483647'></REPEAT></SKIN>", false, "parsing stopped"},
        {"count beyond int", "<SKIN><REPEAT count='-4294967296'><W/></REPEAT></SKIN>", false,
         "is beyond the whole numbers count may take"},
        {"count of an infinite formula", "<SKIN><REPEAT count='1/0'><W/></REPEAT></SKIN>", false, "divides by zero"},
        {"count of a formula beyond int", "<SKIN><REPEAT count='65536 * 65536 + 3'><W/></REPEAT></SKIN>", false,
         "gives a value that is beyond the whole numbers count may take"},
        {"deep nesting", "<SKIN>" + Repeated("<W>", 5000) + Repeated("</W>", 5000) + "</SKIN>", false,
         "levels deep: parsing stopped"},
        {"templates recursing through each other", MutuallyRecursiveTemplates(8), false, "levels deep: parsing stopped"},
        {"doubling variables", DoublingVariables(40), false, "grows beyond"},
        {"binary garbage", Garbage(4096, 1), false, "is not UTF-8 text"},
        {"garbage after a good start", "<SKIN><W>" + Garbage(512, 2), false, "skin.xml, line 1: byte "},
        {"NUL bytes", std::string("<SKIN>\0\0<W/></SKIN>", 19), false, "skin.xml, line 1: input ended before"},
    };
    for (const auto& entry : cases)
    {
        // The cases share the log, the events and the images, so a message left from one case
        // could satisfy the next.
        log.Clear();
        events.clear();
        images.clear();
        // Size is passed along with the data so that NUL bytes inside the text reach the parser.
        const bool parsed = entry.fromText
            ? parser.ParseText("skin.xml", entry.skin.data(), entry.skin.size())
            : parser.Parse(folder.Write("skin/skin.xml", entry.skin).c_str());
        // These checks do not end the test, so one failing case does not hide the others; the
        // case's name tells them apart.
        EXPECT_FALSE(parsed) << entry.what;
        EXPECT_TRUE(Logged(entry.logged)) << entry.what << ": " << testing::PrintToString(SkinTest::Messages(log));
        EXPECT_FALSE(Leaked()) << entry.what;
    }
    EXPECT_FALSE(port.WasContacted());
}

// Unlike an external entity, an external document type is no error: the skin parses as if the
// declaration were not there, and nothing is fetched for it.
TEST_F(SkinParserHostileTest, ExternalDocumentTypesAreNeitherReadNorFetched)
{
    CListeningPort port;
    const std::string skin = "<!DOCTYPE SKIN SYSTEM '" + port.Url("/skin.dtd") + "'><SKIN><W/></SKIN>";
    EXPECT_TRUE(parser.ParseText("skin.xml", skin.data(), skin.size()));
    EXPECT_FALSE(port.WasContacted());
    // Internal declarations still work.
    const std::string internal = "<!DOCTYPE SKIN [<!ENTITY unit '&#xB5;s'><!ATTLIST W kind CDATA 'plain'>]>"
                                 "<SKIN><W u='&unit;'/></SKIN>";
    events.clear();
    EXPECT_TRUE(parser.ParseText("skin.xml", internal.data(), internal.size()));
    EXPECT_EQ((SkinTest::CEvents{"+SKIN", "+W{kind=plain,u=\xC2\xB5s}", "-W", "-SKIN"}), events);
}

} // namespace

} // namespace SkinParserHostileTests
