/*
 * Drives a template recorder by hand and checks what comes out when its templates are replayed.
 * Each test feeds start and end calls between BeginTemplate and EndTemplate, finds the template by
 * its id and instantiates it against a handler that turns the calls it receives into strings such
 * as "+E" and "-E". Those strings, the message log and the return values are then compared with
 * what is expected. Instantiate returns null when the replay ran to its end, and otherwise a
 * paused instance that the caller owns and resumes with Continue.
 */
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/SkinEngine/ParserElementHandler.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/TemplateParser.h"

#include "SkinEngine/SkinTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace TemplateParserTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::CEvents;
using SkinTest::Attributes;
using SkinTest::Messages;
using testing::ElementsAre;

namespace {

// Receives replays and notes what it receives, with the depth of the template it watches.
class CReplayRecorder : public IParserElementHandler
{
public:
    // The expected strings list attributes by name and not in the order recorded: x is recorded
    // before $a$ in the first test, yet the text reads "{$a$=name,x=...}".
    bool StartElement(const char* name, Containers::INamedAttributes& attributes) override
    {
        events.push_back("+" + std::string(name) + SkinTest::FormatAttributes(attributes));
        // Noted for start elements only, so a replay of two nested elements gives two depths, not
        // four.
        if (watched != nullptr)
            depths.push_back(watched->GetInstantiationDepth());
        return false; // replays ignore what handlers answer
    }
    bool EndElement(const char* name) override
    {
        events.push_back("-" + std::string(name));
        return false;
    }

    CEvents events;
    // Not owned. It stays null, and depths empty, unless a test sets it before instantiating.
    IParsedTemplate* watched = nullptr;
    std::vector<int> depths;
};

// A recorder of TEMPLATE elements, fed as the skin parser feeds it.
class TemplateParserTest : public testing::Test
{
protected:
    TemplateParserTest() : recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log) {}

    // For elements inside a template; the fixture's outer TEMPLATE goes through BeginTemplate and
    // EndTemplate instead.
    void Start(const char* name, std::initializer_list<std::pair<const char*, const char*>> attributes = {})
    {
        recorder.RecordStartElement(name, Attributes(attributes));
    }
    void End(const char* name) { recorder.RecordEndElement(name); }

    // Declared before the recorder, which is given its address: the log is built first and
    // destroyed last.
    CoreUtilities::CMemMessageLog log;
    CTemplateParser recorder;
    CReplayRecorder replay;
};

TEST_F(TemplateParserTest, ReplaysWithDefaultsOverriddenByTheInstance)
{
    // The id names the template; the other attributes become defaults for its parameters.
    ASSERT_TRUE(recorder.BeginTemplate(Attributes({{"id", "T"}, {"a", "da"}, {"b", "db"}})));
    EXPECT_NE(nullptr, recorder.GetTemplates().Find("T")); // findable while it is recorded
    // One value covers four cases: $a$ takes its default da, $b$ is overridden with B, $c$ comes
    // from the instance alone and $d$ has no value. The attribute named $a$ shows that parameters
    // are replaced in values but not in names.
    Start("E", {{"x", "$a$-$b$-$c$-$d$"}, {"$a$", "name"}});
    Start("F");
    // The open template counts as well: T, E and F make 3, and 1 is left when both elements have
    // ended.
    EXPECT_EQ(3, recorder.GetOpenElementCount());
    End("F");
    End("E");
    EXPECT_EQ(1, recorder.GetOpenElementCount());
    recorder.EndTemplate();
    EXPECT_EQ(0, recorder.GetOpenElementCount());

    IParsedTemplate* recorded = recorder.GetTemplates().Find("T");
    ASSERT_NE(nullptr, recorded);
    replay.watched = recorded;
    // c is no default but still a parameter; d is neither and stays as written.
    EXPECT_EQ(nullptr, recorded->Instantiate(Attributes({{"b", "B"}, {"c", "C"}}), replay));
    EXPECT_THAT(replay.events, ElementsAre("+E{$a$=name,x=da-B-C-$d$}", "+F", "-F", "-E"));
    EXPECT_THAT(replay.depths, ElementsAre(1, 1));
    EXPECT_EQ(0, recorded->GetInstantiationDepth());
    // The unresolved $d$ is not reported either.
    EXPECT_THAT(Messages(log), ElementsAre());
}

TEST_F(TemplateParserTest, PausesAtTheSplicePoint)
{
    recorder.BeginTemplate(Attributes({{"id", "T"}}));
    Start("G");
    Start("H");
    End("H");
    // Marks the place where the replay stops. Neither this element nor the NEVER inside it reaches
    // the handler, before or after the pause.
    Start("TEMPLATE_INNER_CONTENT");
    Start("NEVER");
    End("NEVER");
    End("TEMPLATE_INNER_CONTENT");
    Start("I");
    End("I");
    End("G");
    recorder.EndTemplate();

    std::unique_ptr<IParsedTemplateInstance> paused(
        recorder.GetTemplates().Find("T")->Instantiate(Containers::CNamedAttributes(), replay));
    ASSERT_NE(nullptr, paused);
    // G is still open at the pause; its end arrives only after Continue.
    EXPECT_THAT(replay.events, ElementsAre("+G", "+H", "-H"));
    // Continue takes no handler: it goes on with the one given to Instantiate, so that handler has
    // to outlive the paused instance.
    EXPECT_TRUE(paused->Continue());
    EXPECT_THAT(replay.events, ElementsAre("+G", "+H", "-H", "+I", "-I", "-G"));
}

TEST_F(TemplateParserTest, SplicePointsOnlyCountOnceAndOnlyAtTheirOwnLevel)
{
    // Two rounds, with a log and without. The single warning expected after the loop comes from
    // the first round.
    for (Core::IMessageLog* messages : {static_cast<Core::IMessageLog*>(&log), static_cast<Core::IMessageLog*>(nullptr)})
    {
        CTemplateParser quiet("TEMPLATE", "TEMPLATE_INNER_CONTENT", messages);
        quiet.BeginTemplate(Attributes({{"id", "T"}}));
        // Inside a nested definition the splice element belongs to the inner template.
        quiet.RecordStartElement("TEMPLATE", Attributes({{"id", "INNER"}}));
        // A TEMPLATE recorded within a template raises this count, and its end lowers it again.
        EXPECT_EQ(1, quiet.GetNestedDefinitionCount());
        quiet.RecordStartElement("TEMPLATE_INNER_CONTENT", Containers::CNamedAttributes());
        quiet.RecordEndElement("TEMPLATE_INNER_CONTENT");
        quiet.RecordEndElement("TEMPLATE");
        EXPECT_EQ(0, quiet.GetNestedDefinitionCount());
        quiet.RecordStartElement("TEMPLATE_INNER_CONTENT", Containers::CNamedAttributes());
        quiet.RecordEndElement("TEMPLATE_INNER_CONTENT");
        // The attribute tells this element apart from the nested one when both appear in the
        // events.
        quiet.RecordStartElement("TEMPLATE_INNER_CONTENT", Attributes({{"second", "1"}}));
        quiet.RecordEndElement("TEMPLATE_INNER_CONTENT");
        quiet.EndTemplate();

        CReplayRecorder received;
        // Declared after received, so the instance is destroyed before the handler it replays to.
        std::unique_ptr<IParsedTemplateInstance> paused(
            quiet.GetTemplates().Find("T")->Instantiate(Containers::CNamedAttributes(), received));
        ASSERT_NE(nullptr, paused);
        EXPECT_THAT(received.events, ElementsAre("+TEMPLATE{id=INNER}", "+TEMPLATE_INNER_CONTENT",
                                                 "-TEMPLATE_INNER_CONTENT", "-TEMPLATE"));
        // The second splice element replays as an ordinary element, with or without a log.
        EXPECT_TRUE(paused->Continue());
        EXPECT_THAT(received.events, ElementsAre("+TEMPLATE{id=INNER}", "+TEMPLATE_INNER_CONTENT",
                                                 "-TEMPLATE_INNER_CONTENT", "-TEMPLATE",
                                                 "+TEMPLATE_INNER_CONTENT{second=1}", "-TEMPLATE_INNER_CONTENT"));
    }
    EXPECT_THAT(Messages(log), ElementsAre("W: TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE"));
}

TEST_F(TemplateParserTest, RefusedTemplatesFailAndDropTheirContent)
{
    recorder.BeginTemplate(Attributes({{"id", "T"}}));
    Start("KEPT");
    End("KEPT");
    recorder.EndTemplate();

    EXPECT_FALSE(recorder.BeginTemplate(Attributes({{"name", "no id"}})));
    EXPECT_FALSE(recorder.BeginTemplate(Attributes({{"id", "T"}})));
    // Elements may still arrive after a refusal. They must not end up in the existing T, which the
    // replay below confirms by showing KEPT alone.
    Start("DROPPED");
    End("DROPPED");
    recorder.EndTemplate();
    EXPECT_THAT(Messages(log), ElementsAre("E: id attribute missing in template definition.",
                                           "E: 'T': template already defined."));
    recorder.GetTemplates().Find("T")->Instantiate(Containers::CNamedAttributes(), replay);
    EXPECT_THAT(replay.events, ElementsAre("+KEPT", "-KEPT"));

    // Without a log the failures are silent, but they are still failures.
    CTemplateParser silent("TEMPLATE", nullptr, nullptr);
    EXPECT_FALSE(silent.BeginTemplate(Containers::CNamedAttributes()));
    EXPECT_TRUE(silent.BeginTemplate(Attributes({{"id", "T"}})));
    silent.EndTemplate();
    EXPECT_FALSE(silent.BeginTemplate(Attributes({{"id", "T"}})));
}

TEST_F(TemplateParserTest, RemovedTemplatesBelongToTheCaller)
{
    recorder.BeginTemplate(Attributes({{"id", "T"}}));
    recorder.EndTemplate();
    // Remove hands over ownership, hence the unique_ptr; Find only lends its pointer.
    std::unique_ptr<IParsedTemplate> removed(recorder.GetTemplates().Remove("T"));
    EXPECT_NE(nullptr, removed);
    EXPECT_EQ(nullptr, recorder.GetTemplates().Find("T"));
    EXPECT_EQ(nullptr, recorder.GetTemplates().Remove("T"));
    // Removal frees the id, so defining T again is no duplicate.
    EXPECT_TRUE(recorder.BeginTemplate(Attributes({{"id", "T"}})));
}

TEST_F(TemplateParserTest, StoredTablesReplayAlikeWithoutSplicePoints)
{
    recorder.BeginTemplate(Attributes({{"id", "T"}, {"p", "1"}}));
    Start("G", {{"v", "$p$"}});
    Start("TEMPLATE_INNER_CONTENT");
    End("TEMPLATE_INNER_CONTENT");
    Start("H");
    End("H");
    End("G");
    recorder.EndTemplate();
    // A template without content has to survive storing too.
    recorder.BeginTemplate(Attributes({{"id", "U"}}));
    recorder.EndTemplate();

    Serialization::CMemDataObject stored;
    ASSERT_TRUE(recorder.GetTemplates().Serialize(stored));

    // Given the same splice element name as the first recorder, so a different replay comes from
    // the stored data and not from the setup.
    CTemplateParser reloaded("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    ASSERT_TRUE(reloaded.GetTemplates().DeSerialize(stored));
    ASSERT_TRUE(reloaded.GetTemplates().DeSerialize(stored)); // ids present already keep their template
    ASSERT_NE(nullptr, reloaded.GetTemplates().Find("U"));
    // The splice point is an ordinary element now: the replay runs to its end.
    EXPECT_EQ(nullptr, reloaded.GetTemplates().Find("T")->Instantiate(Attributes({{"p", "2"}}), replay));
    EXPECT_THAT(replay.events, ElementsAre("+G{v=2}", "+TEMPLATE_INNER_CONTENT", "-TEMPLATE_INNER_CONTENT", "+H", "-H",
                                           "-G"));

    // Loading fails for an object with nothing in it, and for one whose itemsCount announces an
    // item that is not there.
    Serialization::CMemDataObject empty;
    EXPECT_FALSE(reloaded.GetTemplates().DeSerialize(empty));
    Serialization::CMemDataObject missingItem;
    missingItem.WriteInt("itemsCount", 1);
    EXPECT_FALSE(reloaded.GetTemplates().DeSerialize(missingItem));
}

TEST_F(TemplateParserTest, ParametersThatWouldGrowTooLongAreLeftAsRecorded)
{
    recorder.BeginTemplate(Attributes({{"id", "T"}}));
    Start("E", {{"short", "$p$"}, {"long", "$p$$p$"}});
    End("E");
    recorder.EndTemplate();

    // One copy fits and two do not, whether the limit is even or odd: a limit of 100 gives 51
    // characters, and 102 for $p$$p$.
    const std::string half(SkinLimits::kMaxAttributeLength / 2 + 1, 'x');
    recorder.GetTemplates().Find("T")->Instantiate(Attributes({{"p", half.c_str()}}), replay);
    ASSERT_EQ(2u, replay.events.size());
    // The limit applies to each attribute by itself: short is filled in, while long keeps its
    // whole recorded text and is not cut.
    EXPECT_EQ("+E{long=$p$$p$,short=" + half + "}", replay.events[0]);
    // The first E is the severity, the second the name of the element.
    EXPECT_THAT(Messages(log), ElementsAre("E: E: the template parameters would make attribute 'long' too long; it is "
                                           "left as recorded"));
}

} // namespace

} // namespace TemplateParserTests
