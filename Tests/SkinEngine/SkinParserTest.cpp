/*
 * Feeds small skins to a parser and compares, entry by entry, the elements that reach its handlers
 * and the messages it logs. The fixture joins a temporary folder, a log, a parser and an event
 * list; a test names the elements to record, writes and parses a skin, then compares. Events are
 * written as "+NAME{attributes}" at a start and "-NAME" at an end, messages with "E: " or "W: " in
 * front. Handlers and the answers about files outlast a parse, while variables, definitions and
 * templates end with it. Events and messages pile up, so a test clears them before it compares
 * another parse.
 */
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/SkinEngine/SkinParser.h"

#include "SkinEngine/SkinTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <functional>

namespace SkinParserTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::CEvents;
using SkinTest::CTempFolder;
using SkinTest::Messages;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// A parser with a log, recording the elements a test names.
class SkinParserTest : public testing::Test
{
protected:
    // Only the root element's name is set here. Until a test records it, even SKIN leaves no
    // event.
    SkinParserTest() : parser(&log) { parser.SetRootElement("SKIN"); }

    // Call this before parsing. An element without a handler is skipped with an "unknown tag"
    // warning, which does not fail the parse, and its content is still handled.
    void Record(const std::vector<std::string>& names) { SkinTest::RecordElements(parser, names, events); }

    // Writes over the file left by an earlier call with the same name. The folder of the file
    // parsed is the one its inclusions are resolved against, so a test puts the included files in
    // the same temporary folder.
    bool ParseSkin(const std::string& text, const char* name = "skin.xml")
    {
        return parser.Parse(folder.Write(name, text).c_str());
    }

    // Elements inside the root element, what the parse answers, the elements between the root's
    // start and end, and the messages.
    struct CElementsCase
    {
        const char* elements;
        bool parsed;
        std::vector<std::string> events;
        std::vector<std::string> messages;
    };

    void CheckElements(const std::vector<CElementsCase>& cases)
    {
        for (const CElementsCase& entry : cases)
        {
            events.clear();
            log.Clear();
            EXPECT_EQ(entry.parsed, ParseSkin(std::string("<SKIN>") + entry.elements + "</SKIN>")) << entry.elements;
            std::vector<std::string> expected = {"+SKIN"};
            expected.insert(expected.end(), entry.events.begin(), entry.events.end());
            expected.push_back("-SKIN");
            EXPECT_EQ(expected, events) << entry.elements;
            EXPECT_EQ(entry.messages, Messages(log)) << entry.elements;
        }
    }

    CTempFolder folder;
    // Has to stay above the parser, which is constructed with its address: members are built in
    // the order they are declared and destroyed in reverse.
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser;
    CEvents events;
};

TEST_F(SkinParserTest, ExpandsDefinitionsTemplatesRepeatsVariablesAndInclusions)
{
    // $color$ is set in the skin, not here: an included file sees the variables of the file that
    // includes it.
    folder.Write("parts/shared.xml", "<GROUP id='shared'><WIDGET from='$color$'/></GROUP>");
    Record({"SKIN", "GROUP", "WIDGET"});
    // BIG_BUTTON reaches WIDGET by way of BUTTON: its own label beats "big", size 20 beats 10, and
    // kind is filled in from BUTTON. Three repetitions from 5 give 5, 6 and 7, and the empty place
    // in "a;b;;c" is a repetition with an empty value. What a template writes inside its splice
    // point is dropped, even for an instance without content, and the second INCLUDE_ONCE adds
    // nothing.
    const bool parsed = ParseSkin(R"(<SKIN>
  <VARIABLE id="color" value="red"/>
  <DEFINE>
    <BUTTON base_type="WIDGET" kind="button" size="10"/>
    <BIG_BUTTON base_type="BUTTON" size="20" label="big"/>
  </DEFINE>
  <BIG_BUTTON label="own"/>
  <TEMPLATE id="PANEL" title="untitled">
    <GROUP title="$title$">
      <TEMPLATE_INNER_CONTENT><WIDGET role="never replayed"/></TEMPLATE_INNER_CONTENT>
      <WIDGET role="footer"/>
    </GROUP>
  </TEMPLATE>
  <PANEL title="main"><WIDGET role="inner" color="$color$"/></PANEL>
  <PANEL/>
  <REPEAT count="3" start="5"><WIDGET n="$index$"/></REPEAT>
  <REPEAT index_list="a;b;;c" index_name="i"><WIDGET item="$i$"/></REPEAT>
  <GROUP><LOCAL_VARIABLE id="local" value="L"/><WIDGET v="$local$"/></GROUP>
  <WIDGET v="$local$"/>
  <INCLUDE_ONCE file="parts/shared.xml"/>
  <INCLUDE_ONCE file="parts/shared.xml"/>
</SKIN>)");
    EXPECT_TRUE(parsed);
    // Warnings would show here too, so the whole skin has to be free of them.
    EXPECT_THAT(Messages(log), ElementsAre());
    EXPECT_THAT(events, ElementsAreArray({
        "+SKIN",
        // BIG_BUTTON's defaults first, then BUTTON's for what is still missing.
        "+WIDGET{base_type=BUTTON,kind=button,label=own,size=20}", "-WIDGET",
        // The instance's content goes where the template splices it.
        "+GROUP{title=main}", "+WIDGET{color=red,role=inner}", "-WIDGET", "+WIDGET{role=footer}", "-WIDGET", "-GROUP",
        "+GROUP{title=untitled}", "+WIDGET{role=footer}", "-WIDGET", "-GROUP",
        "+WIDGET{n=5}", "-WIDGET", "+WIDGET{n=6}", "-WIDGET", "+WIDGET{n=7}", "-WIDGET",
        "+WIDGET{item=a}", "-WIDGET", "+WIDGET{item=b}", "-WIDGET",
        "+WIDGET{item=}", "-WIDGET", "+WIDGET{item=c}", "-WIDGET",
        "+GROUP", "+WIDGET{v=L}", "-WIDGET", "-GROUP",
        // The local variable is gone with its group.
        "+WIDGET{v=$local$}", "-WIDGET",
        "+GROUP{id=shared}", "+WIDGET{from=red}", "-WIDGET", "-GROUP",
        "-SKIN"}));
}

TEST_F(SkinParserTest, BrokenFilesFailWithFileAndLine)
{
    // Lines are counted within the file that holds the fault, so an included file's error names
    // that file and its own line. In the last case the text before the bad byte, <WIDGET
    // value='caf, has 18 characters, which puts the byte at column 19, counted from 1.
    const struct
    {
        const char* what;
        const char* skin;
        const char* included;
        std::vector<std::string> messages;
    } cases[] = {
        {"wrong root", "<MODEL><WIDGET/></MODEL>", "",
         {"E: skin.xml, line 1: Invalid file: root element must be 'SKIN'"}},
        {"root element reused by an included file", "<SKIN>\n<INCLUDE file='part.xml'/></SKIN>", "<SKIN><WIDGET/></SKIN>",
         {"E: part.xml, line 1: Invalid file: 'SKIN' is reserved for root element"}},
        {"missing included file", "<SKIN>\n\n<INCLUDE file='none.xml'/></SKIN>", "",
         {"E: skin.xml, line 3: none.xml: file does not exist"}},
        {"XML error in the root file", "<SKIN>\n<WIDGET>\n</SKIN>", "",
         {"E: skin.xml, line 3: expected end of tag 'WIDGET'"}},
        {"XML error in an included file", "<SKIN><INCLUDE file='sub/part.xml'/><WIDGET/></SKIN>", "<GROUP>\n<",
         {"E: sub/part.xml, line 2: element name expected"}},
        // The reader decodes ahead of where it parses: the line is the one that holds the bytes.
        {"bytes that are no UTF-8", "<SKIN>\n<WIDGET/>\n<WIDGET/>\n<WIDGET/>\n<WIDGET/>\n<WIDGET/>\n<WIDGET/>\n"
                                    "<WIDGET/>\n<WIDGET value='caf\xE9'/>\n</SKIN>", "",
         {"E: skin.xml, line 9: byte 0xE9 at column 19 is not UTF-8 text"}},
    };
    for (const auto& entry : cases)
    {
        log.Clear();
        events.clear();
        // Both names are written for every case, though a skin includes one of them at most, so
        // nothing is left from the case before.
        folder.Write("part.xml", entry.included);
        folder.Write("sub/part.xml", entry.included);
        EXPECT_FALSE(ParseSkin(entry.skin)) << entry.what;
        std::vector<std::string> errors;
        // No element is recorded in this test, so those met on the way leave "unknown tag"
        // warnings. Only errors are compared.
        for (const std::string& message : Messages(log))
            if (message[0] == 'E')
                errors.push_back(message);
        EXPECT_EQ(entry.messages, errors) << entry.what;
    }

    log.Clear();
    // With no file open there is no line to name: the message has the full path as it was given
    // and nothing else.
    EXPECT_FALSE(parser.Parse(folder.Path("absent.xml").c_str()));
    EXPECT_THAT(Messages(log), ElementsAre("E: " + folder.Path("absent.xml") + ": file does not exist"));
}

// The parser asks once whether a file is there and keeps the answer until ClearFileCache, a "no"
// too: a file made after the answer is not read before then. A name that leads nowhere keeps the
// reason it was refused with.
TEST_F(SkinParserTest, FileAnswersHoldUntilTheCacheIsCleared)
{
    // loop.xml points to itself, and link.xml to a file that does not exist yet. In both the name
    // exists but cannot be opened, which gives other reasons than a name that is simply absent.
    std::filesystem::create_symlink(folder.Path("loop.xml"), folder.Path("loop.xml"));
    std::filesystem::create_symlink(folder.Path("target.xml"), folder.Path("link.xml"));
    const struct
    {
        const char* file;
        // Makes a file of the name, once the parser has been told there is none.
        std::function<void()> make;
        const char* refusal;
    } cases[] = {
        {"later.xml", [this] { folder.Write("later.xml", "<WIDGET/>"); }, "file does not exist"},
        {"link.xml", [this] { folder.Write("target.xml", "<WIDGET/>"); },
         "the file cannot be opened: No such file or directory"},
        {"loop.xml",
         [this] {
             // The link has to go first, as writing to the name would follow it round its loop.
             // For link.xml only the target is made and the link stays.
             std::filesystem::remove(folder.Path("loop.xml"));
             folder.Write("loop.xml", "<WIDGET/>");
         },
         "the file cannot be opened: Too many levels of symbolic links"},
    };
    Record({"SKIN", "WIDGET"});
    for (const auto& entry : cases)
    {
        const std::string skin = std::string("<SKIN><INCLUDE file='") + entry.file + "'/></SKIN>";
        const std::vector<std::string> refused = {std::string("E: skin.xml, line 1: ") + entry.file + ": " +
                                                  entry.refusal};
        // The first round lets the parser find out that there is no such file. The second makes
        // the file and still expects the same refusal, word for word, which shows that the answer
        // was kept from one parse to the next.
        for (bool made : {false, true})
        {
            if (made)
                entry.make();
            events.clear();
            log.Clear();
            EXPECT_FALSE(ParseSkin(skin)) << entry.file << (made ? ", made since" : "");
            EXPECT_EQ((CEvents{"+SKIN", "-SKIN"}), events) << entry.file << (made ? ", made since" : "");
            EXPECT_EQ(refused, Messages(log)) << entry.file << (made ? ", made since" : "");
        }
        // From here on the parser has to ask again, and the same skin now reads the file made in
        // the second round.
        parser.ClearFileCache();
        events.clear();
        log.Clear();
        EXPECT_TRUE(ParseSkin(skin)) << entry.file;
        EXPECT_EQ((CEvents{"+SKIN", "+WIDGET", "-WIDGET", "-SKIN"}), events) << entry.file;
        EXPECT_THAT(Messages(log), ElementsAre()) << entry.file;
    }
}

TEST_F(SkinParserTest, ParsingGoesOnAfterFailures)
{
    Record({"SKIN", "GROUP", "WIDGET"});
    // This handler notes the start and answers false. An unknown tag alone does not fail a parse
    // and no error is logged, so the false result below comes from BAD. Only a start handler is
    // registered, hence no "-BAD" among the events.
    parser.RegisterStartHandler("BAD", new SkinTest::CRecordingStart("BAD", events, false));
    EXPECT_FALSE(ParseSkin("<SKIN><BAD/><UNKNOWN><WIDGET/></UNKNOWN><MODEL/></SKIN>", "skin.xml"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+BAD", "+WIDGET", "-WIDGET", "-SKIN"));
    EXPECT_THAT(Messages(log), ElementsAre("W: skin.xml, line 1: Skipping 'UNKNOWN': unknown tag",
                                           "W: skin.xml, line 1: Skipping 'MODEL': unknown tag"));

    // A wrong root element is refused with its end; its content is still handled.
    events.clear();
    log.Clear();
    // The ends of the refused root must not be answered either: neither "+GROUP" nor "-GROUP"
    // appears, although GROUP has handlers.
    EXPECT_FALSE(ParseSkin("<GROUP><WIDGET/></GROUP>"));
    EXPECT_THAT(events, ElementsAre("+WIDGET", "-WIDGET"));
}

// An included file that stops on an XML error leaves its open elements unanswered: the file that
// included it goes on, and each of its ends reaches the element it closes, the root's included.
TEST_F(SkinParserTest, AnIncludedFileThatStopsLeavesNoElementOpen)
{
    Record({"SKIN", "PIECE", "B", "C", "A", "GROUP"});
    folder.Write("part.xml", "<PIECE>\n<B>\n</PIECE>");
    // PIECE and B start but never end, because the file closes PIECE while B is still open. If
    // they stayed open, the ends of C, A and SKIN would be matched against the wrong elements.
    EXPECT_FALSE(ParseSkin("<SKIN><INCLUDE file='part.xml'/><C/><A/></SKIN>"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+PIECE", "+B", "+C", "-C", "+A", "-A", "-SKIN"));

    // Local variables of the elements left open go with them.
    events.clear();
    // Now the file stops with its GROUP open, after setting a local variable there. Back in the
    // skin $x$ must no longer be replaced, and the single "-GROUP" belongs to the outer GROUP.
    folder.Write("part.xml", "<GROUP><LOCAL_VARIABLE id='x' value='1'/><B/>\n<");
    EXPECT_FALSE(ParseSkin("<SKIN><GROUP><INCLUDE file='part.xml'/><C x='$x$'/></GROUP><A/></SKIN>"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+GROUP", "+GROUP", "+B", "-B", "+C{x=$x$}", "-C", "-GROUP", "+A",
                                    "-A", "-SKIN"));
}

// Records the content of COLLECTION elements and replays it when they end.
class CCollector
{
public:
    // Both handlers point back to this object, so it has to live for as long as the parser may
    // meet a COLLECTION.
    explicit CCollector(CSkinParser& parser) : parser(&parser)
    {
        parser.RegisterStartHandler("COLLECTION", SkinTest::StartHandler(this, &CCollector::OnStart));
        parser.RegisterEndHandler("COLLECTION", SkinTest::EndHandler(this, &CCollector::OnEnd));
    }

    // Owned here and null until a COLLECTION has ended. A later COLLECTION replaces it.
    std::unique_ptr<IParsedTemplate> recorded;
    // What StopRecordingContent hands back, which should be the pointer given when the recording
    // started.
    void* userData = nullptr;

private:
    bool OnStart(const Containers::IConstNamedAttributes&)
    {
        // From here until the stop, the elements inside COLLECTION go into the recording instead
        // of to the handlers. The pointer comes back unchanged at the stop.
        parser->StartRecordingContent(this);
        return true;
    }
    bool OnEnd()
    {
        recorded.reset(parser->StopRecordingContent(&userData));
        return true;
    }

    CSkinParser* parser;
};

TEST_F(SkinParserTest, ParseLeavesNoStateBehind)
{
    CCollector collector(parser);
    Record({"SKIN", "GROUP", "WIDGET"});
    // Each parse stops half way: inside a content recording with a template replay paused at its
    // splice point, inside a repetition, inside a template recording.
    const char* const broken[] = {
        R"(<SKIN><VARIABLE id="v" value="1"/><DEFINE><BOX base_type="WIDGET"/></DEFINE>
           <TEMPLATE id="T"><GROUP t="$v$"><TEMPLATE_INNER_CONTENT/></GROUP></TEMPLATE>
           <T><COLLECTION><WIDGET)",
        R"(<SKIN><REPEAT count="2"><WIDGET)",
        R"(<SKIN><TEMPLATE id="T"><WIDGET)",
    };
    // Each skin breaks off inside a tag, so the ends that would normally undo its state never
    // come. The next parse, with the same parser, has to start afresh all the same.
    for (const char* skin : broken)
    {
        // Set before the broken parse and used up by it: the following skin must find $preset$
        // unreplaced, like any unknown variable.
        parser.SetVariable("preset", "p");
        EXPECT_FALSE(ParseSkin(skin)) << skin;
        events.clear();
        log.Clear();
        // Probes for leftovers: $v$ for the variable, BOX for the definition, T for the template.
        // That the WIDGET is recorded at all shows that no recording or paused replay from the
        // broken skin still swallows elements.
        EXPECT_TRUE(ParseSkin("<SKIN><WIDGET a='$v$' b='$preset$'/><BOX/><T/></SKIN>")) << skin;
        EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{a=$v$,b=$preset$}", "-WIDGET", "-SKIN")) << skin;
        EXPECT_THAT(Messages(log), ElementsAre("W: skin.xml, line 1: Skipping 'BOX': unknown tag",
                                               "W: skin.xml, line 1: Skipping 'T': unknown tag"))
            << skin;
        events.clear();
    }
}

TEST_F(SkinParserTest, HandlersAreReplacedUntilReset)
{
    // Counts its own destruction, which shows when the parser lets go of a handler it was given.
    struct CCounted : Core::TIReturnCommand<bool>
    {
        explicit CCounted(int& deleted) : deleted(&deleted) {}
        ~CCounted() override { ++*deleted; }
        bool Execute() override { return true; }
        int* deleted;
    };
    int deleted = 0;
    parser.RegisterEndHandler("GROUP", new CCounted(deleted));
    // Registering a second handler for the same element destroys the first, so the count is 1
    // while the second is in use.
    parser.RegisterEndHandler("GROUP", new CCounted(deleted));
    EXPECT_EQ(1, deleted);
    // A null name is refused, yet the command is destroyed. The parser takes ownership either way,
    // so a caller must not delete the command after a refusal.
    EXPECT_FALSE(parser.RegisterEndHandler(nullptr, new CCounted(deleted)));
    EXPECT_EQ(2, deleted);

    // A caller's INCLUDE replaces the reserved one until the next reset.
    folder.Write("part.xml", "<WIDGET/>");
    Record({"SKIN", "INCLUDE", "WIDGET"});
    EXPECT_TRUE(ParseSkin("<SKIN><INCLUDE file='part.xml'/></SKIN>"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+INCLUDE{file=part.xml}", "-INCLUDE", "-SKIN"));
    // Destroys the GROUP handler still registered, which makes three, and drops the recording
    // handlers too. They have to be registered again before the next parse, this time without
    // INCLUDE so that the reserved one works.
    parser.Reset();
    EXPECT_EQ(3, deleted);
    Record({"SKIN", "WIDGET"});
    events.clear();
    EXPECT_TRUE(ParseSkin("<SKIN><INCLUDE file='part.xml'/></SKIN>"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET", "-WIDGET", "-SKIN"));
}

TEST_F(SkinParserTest, RecordsContentForAHandler)
{
    // Starts as a valid address so that the null below shows that the call wrote it, and did not
    // just leave the pointer alone. Stopping when nothing is being recorded is allowed and gives
    // null for both.
    void* userData = &log;
    EXPECT_EQ(nullptr, parser.StopRecordingContent(&userData));
    EXPECT_EQ(nullptr, userData);

    CCollector collector(parser);
    Record({"SKIN", "WIDGET", "GROUP"});
    // While recording, definitions, templates and variables set earlier still work: BOX becomes
    // WIDGET with its kind, T is replaced by its GROUP and $v$ by 1. The VARIABLE inside the
    // collection is recorded as an element but not run, so $w$ stays as written, both there and
    // after the collection.
    EXPECT_TRUE(ParseSkin(R"(<SKIN><VARIABLE id="v" value="1"/>
        <DEFINE><BOX base_type="WIDGET" kind="box"/></DEFINE>
        <TEMPLATE id="T"><GROUP><TEMPLATE_INNER_CONTENT/></GROUP></TEMPLATE>
        <COLLECTION><BOX a="$v$"/><T><WIDGET in="t"/></T><VARIABLE id="w" value="2"/><WIDGET b="$w$"/></COLLECTION>
        <WIDGET after="$w$"/></SKIN>)"));
    EXPECT_EQ(&collector, collector.userData);
    // Nothing inside the collection reached a handler, and its VARIABLE did not run.
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{after=$w$}", "-WIDGET", "-SKIN"));

    // The recording holds the elements as they would have reached the handlers.
    ASSERT_NE(nullptr, collector.recorded);
    events.clear();
    CEvents replayed;
    // Writes elements in the same form as the recorded events, so the replay can be compared with
    // a list of the same kind. Both methods answer true.
    struct CReplayRecorder : IParserElementHandler
    {
        explicit CReplayRecorder(CEvents& events) : events(&events) {}
        bool StartElement(const char* name, Containers::INamedAttributes& attributes) override
        {
            events->push_back("+" + std::string(name) + SkinTest::FormatAttributes(attributes));
            return true;
        }
        bool EndElement(const char* name) override
        {
            events->push_back("-" + std::string(name));
            return true;
        }
        CEvents* events;
    } receiver(replayed);
    Containers::CNamedAttributes none;
    // The replay goes to the receiver alone. The parser's own handlers take no part in it, so
    // VARIABLE arrives as a plain element.
    EXPECT_EQ(nullptr, collector.recorded->Instantiate(none, receiver));
    EXPECT_THAT(replayed, ElementsAre("+WIDGET{a=1,base_type=WIDGET,kind=box}", "-WIDGET", "+GROUP", "+WIDGET{in=t}",
                                      "-WIDGET", "-GROUP", "+VARIABLE{id=w,value=2}", "-VARIABLE", "+WIDGET{b=$w$}",
                                      "-WIDGET"));
}

TEST_F(SkinParserTest, VariablesAndTheirMessages)
{
    Record({"SKIN", "WIDGET"});
    // Set before the parse and seen by the skin, as if the skin had defined it.
    parser.SetVariable("unit", "µs");
    // The second definition of a replaces the first with a warning; the third says override and
    // does so silently, leaving 3. A variable without a value is empty, which is why [$empty$]
    // gives [], while an undefined one stays as written with its dollar signs.
    EXPECT_TRUE(ParseSkin(R"(<SKIN>
        <VARIABLE id="a" value="1"/><VARIABLE id="a" value="2"/><VARIABLE id="a" value="3" override="true"/>
        <VARIABLE id="empty"/>
        <WIDGET a="$a$" e="[$empty$]" u="$unit$ °" missing="$nothing$" twice="$a$$a$"/>
        </SKIN>)"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{a=3,e=[],missing=$nothing$,twice=33,u=µs °}", "-WIDGET", "-SKIN"));
    EXPECT_THAT(Messages(log),
                ElementsAre("W: skin.xml, line 2: a variable already in use. New definition will overwrite previous one."));

    log.Clear();
    // A missing id and an empty one are the same error, and the message says VARIABLE for a
    // LOCAL_VARIABLE as well. The first error does not keep the second from being reported.
    EXPECT_FALSE(ParseSkin("<SKIN><VARIABLE value='x'/><LOCAL_VARIABLE id=''/></SKIN>"));
    EXPECT_THAT(Messages(log), ElementsAre("E: skin.xml, line 1: mandatory id for VARIABLE attribute empty or missing",
                                           "E: skin.xml, line 1: mandatory id for VARIABLE attribute empty or missing"));

    // A local variable named like an existing variable overwrites it for good.
    events.clear();
    log.Clear();
    // The variable g exists before GROUP starts, so the end of GROUP does not bring back 1, nor
    // does it remove g: the WIDGET after it sees 2.
    EXPECT_TRUE(ParseSkin(R"(<SKIN><VARIABLE id="g" value="1"/>
        <GROUP><LOCAL_VARIABLE id="g" value="2" override="true"/></GROUP><WIDGET g="$g$"/></SKIN>)"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{g=2}", "-WIDGET", "-SKIN"));
}

TEST_F(SkinParserTest, RepeatAndScriptMessages)
{
    Record({"SKIN", "WIDGET"});
    // A missing or negative count means no repetitions and is no error, and a leading blank is
    // accepted. A count that cannot be used fails the parse and skips the body. An index_list of
    // one item gives one repetition even with a count of 10. The index may go beyond int: starting
    // at 2147483647, the second repetition has 2147483648.
    CheckElements({
        {"<REPEAT><WIDGET/></REPEAT>", true, {}, {}},
        {"<REPEAT count='-2'><WIDGET/></REPEAT>", true, {}, {}},
        {"<REPEAT count=' 2' start='-1'><WIDGET i='$index$'/></REPEAT>", true,
         {"+WIDGET{i=-1}", "-WIDGET", "+WIDGET{i=0}", "-WIDGET"}, {}},
        {"<REPEAT count='10' index_list='x'><WIDGET i='$index$'/></REPEAT>", true, {"+WIDGET{i=x}", "-WIDGET"},
         {"W: skin.xml, line 1: REPEAT: index_list attribute overrides count attribute"}},
        {"\n<REPEAT count='abc'><WIDGET/></REPEAT>", false, {},
         {"E: skin.xml, line 2: REPEAT count: the formula 'abc' uses a name or a function that is not known here."}},
        // 2^32 + 3 does not fit an int: it must not become 3 repetitions.
        {"<REPEAT count='4294967299'><WIDGET/></REPEAT>", false, {},
         {"E: skin.xml, line 1: REPEAT count: '4294967299' is beyond the whole numbers count may take."}},
        {"<REPEAT count='1' start='2147483647'><WIDGET i='$index$'/></REPEAT>", true,
         {"+WIDGET{i=2147483647}", "-WIDGET"}, {}},
        {"<REPEAT count='2' start='2147483647'><WIDGET i='$index$'/></REPEAT>", true,
         {"+WIDGET{i=2147483647}", "-WIDGET", "+WIDGET{i=2147483648}", "-WIDGET"}, {}},
        // A REPEAT body has no splice point.
        {"<REPEAT count='1'><TEMPLATE_INNER_CONTENT/></REPEAT>", true, {},
         {"W: skin.xml, line 1: Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"}},
        {"<SCRIPT src='x.js'/>", true, {}, {"W: skin.xml, line 1: SCRIPT: current engine does not supports scripts."}},
        {"<SCRIPT/>", false, {}, {"E: skin.xml, line 1: SCRIPT: missing mandatory src attribute."}},
    });
}

TEST_F(SkinParserTest, FormulasInVariablesAndCounts)
{
    Record({"SKIN", "WIDGET"});
    // Division keeps fractions, so 10/4 gives 2.5, and a count drops them: 7/2 is 3.5 and repeats
    // 3 times. 3000000 * 1000 is 3 * 10^9, above the largest int, 2147483647. A formula that fails
    // leaves its variable as it was, either with the old value or undefined. A bad start fails the
    // parse, but the repetitions still run.
    CheckElements({
        {"<VARIABLE id='v' formula='10/4'/><WIDGET v='$v$'/>", true, {"+WIDGET{v=2.5}", "-WIDGET"}, {}},
        {"<VARIABLE id='v' formula='8/4'/><WIDGET v='$v$'/>", true, {"+WIDGET{v=2}", "-WIDGET"}, {}},
        // Single precision shows from the eighth digit on; 11 digits are written.
        {"<VARIABLE id='v' formula='1/3'/><WIDGET v='$v$'/>", true, {"+WIDGET{v=0.33333334327}", "-WIDGET"}, {}},
        {"<VARIABLE id='v' formula='-100000000000000000000'/><WIDGET v='$v$'/>", true,
         {"+WIDGET{v=-1.00000002e+20}", "-WIDGET"}, {}},
        {"<VARIABLE id='w' value='10'/><VARIABLE id='v' formula='$w$ * 2'/><WIDGET v='$v$'/>", true,
         {"+WIDGET{v=20}", "-WIDGET"}, {}},
        {"<VARIABLE id='v' value='kept'/><VARIABLE id='v' formula='2 +' override='true'/><WIDGET v='$v$'/>", false,
         {"+WIDGET{v=kept}", "-WIDGET"}, {"E: skin.xml, line 1: v: the formula '2 +' ends too early."}},
        // An infinite value is no number a skin can use, and a division by zero is said to be one.
        {"<VARIABLE id='v' formula='250 / (1 - 1)'/><WIDGET v='$v$'/>", false, {"+WIDGET{v=$v$}", "-WIDGET"},
         {"E: skin.xml, line 1: v: the formula '250 / (1 - 1)' divides by zero."}},
        {"<VARIABLE id='v' formula='0/0'/><WIDGET v='$v$'/>", false, {"+WIDGET{v=$v$}", "-WIDGET"},
         {"E: skin.xml, line 1: v: the formula '0/0' has no numeric value (such as 0/0)."}},
        {"<REPEAT count='2*3' start='10 - 9'><WIDGET i='$index$'/></REPEAT>", true,
         {"+WIDGET{i=1}", "-WIDGET", "+WIDGET{i=2}", "-WIDGET", "+WIDGET{i=3}", "-WIDGET", "+WIDGET{i=4}", "-WIDGET",
          "+WIDGET{i=5}", "-WIDGET", "+WIDGET{i=6}", "-WIDGET"},
         {}},
        {"<REPEAT count='7/2'><WIDGET/></REPEAT>", true,
         {"+WIDGET", "-WIDGET", "+WIDGET", "-WIDGET", "+WIDGET", "-WIDGET"}, {}},
        {"<REPEAT count='1/0'><WIDGET/></REPEAT>", false, {},
         {"E: skin.xml, line 1: REPEAT count: the formula '1/0' divides by zero."}},
        {"<REPEAT count='3000000 * 1000'><WIDGET/></REPEAT>", false, {},
         {"E: skin.xml, line 1: REPEAT count: the formula '3000000 * 1000' gives a value that is beyond the whole "
          "numbers count may take."}},
        {"<REPEAT count='2 ' start='x'><WIDGET/></REPEAT>", false, {"+WIDGET", "-WIDGET", "+WIDGET", "-WIDGET"},
         {"E: skin.xml, line 1: REPEAT start: the formula 'x' uses a name or a function that is not known here."}},
    });
}

TEST_F(SkinParserTest, NestedRepeatsAndTemplatesInsideRepeats)
{
    Record({"SKIN", "WIDGET"});
    // The inner REPEAT runs in full for each round of the outer one, and separate index names keep
    // both values in reach. CELL declares a default only for r; c has none and still arrives,
    // since an instance may pass attributes the template does not list. Without a start, counting
    // begins at 0.
    EXPECT_TRUE(ParseSkin(R"(<SKIN>
        <TEMPLATE id="CELL" r="?"><WIDGET at="$r$.$c$"/></TEMPLATE>
        <REPEAT count="2" index_name="r">
          <REPEAT count="2" index_name="c"><CELL r="$r$" c="$c$"/></REPEAT>
        </REPEAT></SKIN>)"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{at=0.0}", "-WIDGET", "+WIDGET{at=0.1}", "-WIDGET",
                                    "+WIDGET{at=1.0}", "-WIDGET", "+WIDGET{at=1.1}", "-WIDGET", "-SKIN"));
}

TEST_F(SkinParserTest, TemplatesThroughTheParser)
{
    Record({"SKIN", "WIDGET", "GROUP"});
    // Instantiating OUTER defines a template named by $inner$, here IN, and the second OUTER fails
    // because IN exists by then. The $v$ and $extra$ inside wait for IN's own instance: v takes
    // its default d and extra comes from the instance. TWICE is never instantiated, so its warning
    // comes from the definition. SELF is stopped with a warning only; the two errors are what make
    // the parse fail.
    EXPECT_FALSE(ParseSkin(R"(<SKIN>
        <TEMPLATE id="OUTER" inner="IN"><TEMPLATE id="$inner$" v="d"><WIDGET v="$v$" extra="$extra$"/></TEMPLATE></TEMPLATE>
        <OUTER/><IN extra="x"/><OUTER/>
        <TEMPLATE id="TWICE"><TEMPLATE_INNER_CONTENT/><TEMPLATE_INNER_CONTENT/></TEMPLATE>
        <TEMPLATE/>
        <TEMPLATE id="SELF"><SELF/></TEMPLATE><SELF/>
        <TEMPLATE id="PLAIN"><GROUP/></TEMPLATE><PLAIN><WIDGET after="replay"/></PLAIN>
        </SKIN>)"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{extra=x,v=d}", "-WIDGET",
                                    // Without a splice point the instance's content follows the replay.
                                    "+GROUP", "-GROUP", "+WIDGET{after=replay}", "-WIDGET", "-SKIN"));
    EXPECT_THAT(Messages(log), ElementsAre(
        "E: skin.xml, line 3: 'IN': template already defined.",
        "W: skin.xml, line 4: TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE",
        "E: skin.xml, line 5: id attribute missing in template definition.",
        "W: skin.xml, line 6: Recursion detected: 'SELF has been recursively instantiated more than 256 times."));
}

TEST_F(SkinParserTest, AnEndUndoesOnlyWhatItsStartDid)
{
    // T is recorded as an element and is also defined as a template further down, between its own
    // start and end.
    Record({"SKIN", "GROUP", "WIDGET", "T"});
    // P's replay pauses at the splice point until P's instance ends. If the end of X inside DEFINE
    // or UNDEFINE were taken for the end of a template instance, the replay would resume too early
    // and tail=p would come before mid=1. The last T is an instance of the template, so it yields
    // a WIDGET and no "+T".
    EXPECT_TRUE(ParseSkin(R"(<SKIN>
        <T><TEMPLATE id="T"><WIDGET/></TEMPLATE></T>
        <TEMPLATE id="P"><GROUP><TEMPLATE_INNER_CONTENT/><WIDGET tail="p"/></GROUP></TEMPLATE>
        <TEMPLATE id="X"><WIDGET/></TEMPLATE>
        <P><DEFINE><X base_type="WIDGET"/></DEFINE><UNDEFINE><X/></UNDEFINE><WIDGET mid="1"/></P>
        <GROUP><LOCAL_VARIABLE id="x" value="1"/><WIDGET x="$x$"/></GROUP><WIDGET x="$x$"/>
        <T/></SKIN>)"));
    EXPECT_THAT(events, ElementsAre(
        // T was an element when it started and names a template when it ends.
        "+SKIN", "+T", "-T",
        // The ends of a template name inside DEFINE and UNDEFINE leave P's paused replay alone.
        "+GROUP", "+WIDGET{mid=1}", "-WIDGET", "+WIDGET{tail=p}", "-WIDGET", "-GROUP",
        "+GROUP", "+WIDGET{x=1}", "-WIDGET", "-GROUP", "+WIDGET{x=$x$}", "-WIDGET",
        "+WIDGET", "-WIDGET", "-SKIN"));
}

TEST_F(SkinParserTest, DefinitionsThroughTheParser)
{
    Record({"SKIN", "WIDGET"});
    // INCLUDE is reserved and keeps its meaning. NOBASE is refused for want of a base_type, so
    // using it later is an unknown tag. A definition may be based on a reserved element: LOOP acts
    // as a REPEAT with count 2, and its content sees $index$ as 0 and 1. Only the two refused
    // definitions fail the parse.
    EXPECT_FALSE(ParseSkin(R"(<SKIN>
        <DEFINE><INCLUDE base_type="WIDGET"/><NOBASE kind="x"/><LOOP base_type="REPEAT" count="2"/></DEFINE>
        <NOBASE/><LOOP><WIDGET i="$index$"/></LOOP></SKIN>)"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{i=0}", "-WIDGET", "+WIDGET{i=1}", "-WIDGET", "-SKIN"));
    EXPECT_THAT(Messages(log), ElementsAre(
        "E: skin.xml, line 2: INCLUDE: you cannot redefine reserved elements. Please choose another name for your "
        "definition",
        "E: skin.xml, line 2: NOBASE: invalid definition, the mandatory 'base_type' attribute is not defined",
        "W: skin.xml, line 3: Skipping 'NOBASE': unknown tag"));
}

TEST_F(SkinParserTest, InclusionsResolveAgainstTheRootFolder)
{
    // Included from inside sub, b.xml still means the one next to the root file. INCLUDE reads it
    // twice, which is allowed because the first reading has ended before the second starts.
    folder.Write("sub/a.xml", "<GROUP><INCLUDE file='b.xml'/><INCLUDE file='b.xml'/></GROUP>");
    folder.Write("b.xml", "<WIDGET from='root folder'/>");
    // A decoy with the same name: its text in the events would mean that names were resolved
    // against the including file's folder.
    folder.Write("sub/b.xml", "<WIDGET from='sub folder'/>");
    Record({"SKIN", "GROUP", "WIDGET"});
    EXPECT_TRUE(ParseSkin("<SKIN><INCLUDE file='sub/a.xml'/></SKIN>"));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+GROUP", "+WIDGET{from=root folder}", "-WIDGET",
                                    "+WIDGET{from=root folder}", "-WIDGET", "-GROUP", "-SKIN"));
    EXPECT_THAT(Messages(log), ElementsAre());
}

// INCLUDE_ONCE reads a file once per parse, whatever INCLUDE does: only INCLUDE_ONCE fills its set,
// so a file that INCLUDE read, or is reading, and the root file itself are read once more. INCLUDE
// of a file that is being read stays refused: nothing but the set ends a cycle.
TEST_F(SkinParserTest, IncludeOnceReadsEachFileOncePerParse)
{
    folder.Write("w.xml", "<WIDGET/>");
    // Read by INCLUDE, it is not yet in the set, so its INCLUDE_ONCE reads it a second time. That
    // reading is in the set, and the innermost INCLUDE_ONCE does nothing: two GROUPs, one inside
    // the other.
    folder.Write("self.xml", "<GROUP><WIDGET/><INCLUDE_ONCE file='self.xml'/></GROUP>");
    folder.Write("loop.xml", "<GROUP><INCLUDE file='loop.xml'/></GROUP>");
    // INCLUDE reads d.xml, which reads e.xml once; e.xml reads d.xml once more, as INCLUDE did not
    // put it in the set; and that d.xml finds e.xml there and stops. This gives GROUP, WIDGET,
    // GROUP, all nested.
    folder.Write("d.xml", "<GROUP><INCLUDE_ONCE file='e.xml'/></GROUP>");
    folder.Write("e.xml", "<WIDGET><INCLUDE_ONCE file='d.xml'/></WIDGET>");
    // What the message says after the file's name. In the table only an INCLUDE of a file still
    // being read gets it.
    const std::string beingRead = ": file is being read already and cannot include itself";
    const struct
    {
        const char* what;
        const char* skin;
        bool parsed;
        std::vector<std::string> events;
        std::vector<std::string> messages;
    } cases[] = {
        {"the root file, once more", "<SKIN><WIDGET/><INCLUDE_ONCE file='skin.xml'/></SKIN>", false,
         {"+SKIN", "+WIDGET", "-WIDGET", "+WIDGET", "-WIDGET", "-SKIN"},
         {"E: skin.xml, line 1: Invalid file: 'SKIN' is reserved for root element"}},
        {"a file that INCLUDE is reading", "<SKIN><INCLUDE file='self.xml'/></SKIN>", true,
         {"+SKIN", "+GROUP", "+WIDGET", "-WIDGET", "+GROUP", "+WIDGET", "-WIDGET", "-GROUP", "-GROUP", "-SKIN"},
         {}},
        {"a file that INCLUDE read before",
         "<SKIN><INCLUDE file='w.xml'/><INCLUDE_ONCE file='w.xml'/><INCLUDE_ONCE file='w.xml'/></SKIN>", true,
         {"+SKIN", "+WIDGET", "-WIDGET", "+WIDGET", "-WIDGET", "-SKIN"},
         {}},
        {"INCLUDE after INCLUDE_ONCE", "<SKIN><INCLUDE_ONCE file='w.xml'/><INCLUDE file='w.xml'/></SKIN>", true,
         {"+SKIN", "+WIDGET", "-WIDGET", "+WIDGET", "-WIDGET", "-SKIN"},
         {}},
        {"a cycle of INCLUDE_ONCE", "<SKIN><INCLUDE file='d.xml'/></SKIN>", true,
         {"+SKIN", "+GROUP", "+WIDGET", "+GROUP", "-GROUP", "-WIDGET", "-GROUP", "-SKIN"},
         {}},
        {"INCLUDE of itself, reached through INCLUDE_ONCE", "<SKIN><INCLUDE_ONCE file='loop.xml'/></SKIN>", false,
         {"+SKIN", "+GROUP", "-GROUP", "-SKIN"},
         {"E: loop.xml, line 1: loop.xml" + beingRead}},
    };
    Record({"SKIN", "GROUP", "WIDGET"});
    // One parser runs all the cases, and several of them read w.xml through INCLUDE_ONCE. It has
    // to be read in each, so the set must not last from one parse to the next.
    for (const auto& entry : cases)
    {
        events.clear();
        log.Clear();
        EXPECT_EQ(entry.parsed, ParseSkin(entry.skin)) << entry.what;
        EXPECT_EQ(entry.events, events) << entry.what;
        EXPECT_EQ(entry.messages, Messages(log)) << entry.what;
    }
}

TEST_F(SkinParserTest, ParsesTextAndKeepsUtf8)
{
    Record({"SKIN", "WIDGET"});
    // The first two values are UTF-8 bytes that must pass through unchanged. The third is a
    // character reference: U+65E5 becomes the bytes E6 97 A5.
    const std::string text = "<SKIN><WIDGET unit='\xC2\xB5s' angle='90\xC2\xB0' name='&#x65E5;'/></SKIN>";
    // The text comes from memory, so the folder in the name need not exist.
    EXPECT_TRUE(parser.ParseText("/nowhere/skin.xml", text.data(), text.size()));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET{angle=90\xC2\xB0,name=\xE6\x97\xA5,unit=\xC2\xB5s}", "-WIDGET",
                                    "-SKIN"));
    // After the parse this is still the element that started last, not SKIN, which ended last.
    EXPECT_STREQ("WIDGET", parser.GetCurrentElementName());

    // A file in a folder whose name is not ASCII.
    folder.Write("d\xC3\xA9j\xC3\xA0/skin.xml", "<SKIN><INCLUDE file='w.xml'/></SKIN>");
    folder.Write("d\xC3\xA9j\xC3\xA0/w.xml", "<WIDGET/>");
    events.clear();
    log.Clear();
    EXPECT_TRUE(parser.Parse(folder.Path("d\xC3\xA9j\xC3\xA0/skin.xml").c_str()));
    EXPECT_THAT(events, ElementsAre("+SKIN", "+WIDGET", "-WIDGET", "-SKIN"));
}

TEST_F(SkinParserTest, PublicStateCarriesTheFolders)
{
    struct CStateSaver
    {
        explicit CStateSaver(CSkinParser& parser) : parser(&parser) {}
        // Runs inside a start handler, while part.xml is being read, so the state saved is that of
        // the middle of a parse. A failed save would fail the parse as well.
        bool OnStart(const Containers::IConstNamedAttributes&) { return parser->GetPublicState().Serialize(saved); }
        CSkinParser* parser;
        Serialization::CMemDataObject saved;
    } saver(parser);
    parser.RegisterStartHandler("SAVE", SkinTest::StartHandler(&saver, &CStateSaver::OnStart));
    folder.Write("sub/part.xml", "<SAVE/>");
    EXPECT_TRUE(ParseSkin("<SKIN><INCLUDE file='sub/part.xml'/></SKIN>"));

    // A second parser that has parsed nothing, so any folder it knows can only come from the
    // loaded state.
    CoreUtilities::CMemMessageLog otherLog;
    CSkinParser other(&otherLog);
    ASSERT_TRUE(other.GetPublicState().DeSerialize(saver.saved));
    Serialization::CMemDataObject copy;
    // Saved once more from the second parser, so that the values read below have gone through both
    // loading and saving.
    ASSERT_TRUE(other.GetPublicState().Serialize(copy));
    char* root = nullptr;
    char* file = nullptr;
    ASSERT_TRUE(copy.ReadString("rootFilePath", root));
    ASSERT_TRUE(copy.ReadString("currentFile", file));
    // The root stays the folder of the skin itself, although the file being read lies in sub.
    EXPECT_EQ(folder.Root(), root);
    EXPECT_EQ(folder.Path("sub/part.xml"), file);
    // ReadString hands over arrays that the caller has to delete.
    delete[] root;
    delete[] file;
}

} // namespace

} // namespace SkinParserTests
