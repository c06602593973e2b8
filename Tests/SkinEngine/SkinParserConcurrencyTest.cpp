// Skins are parsed on the main thread while the plug-in model parses its model file on its own
// thread: parsers on two threads must not disturb each other, nor the process locale.

#include "Zelvo/SkinEngine/SkinParser.h"

#include "SkinEngine/SkinTestSupport.h"
#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <string>
#include <thread>

namespace SkinParserConcurrencyTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::CTempFolder;

namespace {

// What one parsing thread found. The flags start true and each pass can only turn them false, so
// one bad pass stays visible after good ones. The thread owns its outcome until it is joined,
// which is why plain bools do.
struct CParseOutcome
{
    bool allParsed = true;
    bool sameEveryTime = true;
    bool threadLocaleKept = true;
    // Events of pass 0. Later passes are compared with them here, and the test compares them with
    // the expected list.
    SkinTest::CEvents first;
};

// Parses root repeatedly with a parser of its own, comparing every outcome with the first. The
// thread reads numbers with a decimal comma when such a locale can be made: the parse must not
// follow it, and must give it back.
void ParseRepeatedly(const std::string& root, const char* rootElement, int times, std::atomic<bool>& go,
                     CParseOutcome& outcome)
{
    // With the fallback, the later query returns LC_GLOBAL_LOCALE as well, so the check of the
    // kept locale holds either way.
    const locale_t threadLocale = CommaDecimalLocale() != static_cast<locale_t>(0) ? CommaDecimalLocale() : LC_GLOBAL_LOCALE;
    uselocale(threadLocale);
    // Holds back whichever thread starts first until both have been created, so that the parses
    // are likely to overlap.
    while (!go.load())
        std::this_thread::yield();
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.SetRootElement(rootElement);
    SkinTest::CEvents events;
    SkinTest::RecordElements(parser, {rootElement, "W"}, events);
    for (int i = 0; i < times; ++i)
    {
        events.clear();
        // A parse leaves no variables behind, so this one is set before each. Set only once, $run$
        // would stay unreplaced from the second pass on and the events would differ.
        parser.SetVariable("run", "fixed");
        // Parse stands first so that short-circuiting cannot skip it after a failed pass.
        outcome.allParsed = parser.Parse(root.c_str()) && log.GetCount() == 0 && outcome.allParsed;
        // uselocale with a zero argument only asks for the thread's locale and changes nothing.
        outcome.threadLocaleKept = uselocale(static_cast<locale_t>(0)) == threadLocale && outcome.threadLocaleKept;
        if (i == 0)
            outcome.first = events;
        else
            outcome.sameEveryTime = outcome.sameEveryTime && events == outcome.first;
    }
}

TEST(SkinParserConcurrency, TwoThreadsParseTheirOwnFilesAtOnce)
{
    CTempFolder folder;
    folder.Write("skin/part.xml", "<W from='part' unit='\xC2\xB5s'/>");
    // With n = 3 the count is 3 * 1.5 - 1.5 = 3, and 5/4 must come out as 1.25: numbers that need
    // the decimal point whatever the thread's locale says.
    const std::string skin = folder.Write("skin/skin.xml", R"(<SKIN>
        <VARIABLE id="n" value="3"/><VARIABLE id="ratio" formula="5/4"/>
        <TEMPLATE id="T" v="d"><W v="$v$" run="$run$"/><TEMPLATE_INNER_CONTENT/></TEMPLATE>
        <REPEAT count="$n$ * 1.5 - 1.5"><T v="$index$"><INCLUDE file="part.xml"/></T></REPEAT>
        <W ratio="$ratio$"/></SKIN>)");
    folder.Write("model/shared.xml", "<W from='shared'/>");
    const std::string model = folder.Write("model/model.xml", R"(<MODEL>
        <DEFINE><P base_type="W" kind="param"/></DEFINE>
        <REPEAT index_list="gain;pan;mute"><P id="$index$"/></REPEAT>
        <INCLUDE_ONCE file="shared.xml"/><INCLUDE_ONCE file="shared.xml"/></MODEL>)");

    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C.UTF-8"));
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);

    std::atomic<bool> go(false);
    CParseOutcome skinOutcome;
    CParseOutcome modelOutcome;
    std::thread skinThread(ParseRepeatedly, skin, "SKIN", 40, std::ref(go), std::ref(skinOutcome));
    std::thread modelThread(ParseRepeatedly, model, "MODEL", 40, std::ref(go), std::ref(modelOutcome));
    go.store(true);
    skinThread.join();
    modelThread.join();

    for (const CParseOutcome* outcome : {&skinOutcome, &modelOutcome})
    {
        EXPECT_TRUE(outcome->allParsed);
        EXPECT_TRUE(outcome->sameEveryTime);
        EXPECT_TRUE(outcome->threadLocaleKept);
    }
    EXPECT_EQ((SkinTest::CEvents{"+SKIN", "+W{run=fixed,v=0}", "-W", "+W{from=part,unit=\xC2\xB5s}", "-W",
                                 "+W{run=fixed,v=1}", "-W", "+W{from=part,unit=\xC2\xB5s}", "-W", "+W{run=fixed,v=2}",
                                 "-W", "+W{from=part,unit=\xC2\xB5s}", "-W", "+W{ratio=1.25}", "-W", "-SKIN"}),
              skinOutcome.first);
    EXPECT_EQ((SkinTest::CEvents{"+MODEL", "+W{base_type=W,id=gain,kind=param}", "-W", "+W{base_type=W,id=pan,kind=param}",
                                 "-W", "+W{base_type=W,id=mute,kind=param}", "-W", "+W{from=shared}", "-W", "-MODEL"}),
              modelOutcome.first);
    EXPECT_EQ(processLocale, std::setlocale(LC_ALL, nullptr));
    // The locale belongs to the whole process, so tests that run later would inherit it.
    std::setlocale(LC_ALL, "C");
}

} // namespace

} // namespace SkinParserConcurrencyTests
