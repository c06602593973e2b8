/*
 * Checks an in-memory message log through what it hands back: the counts by type and the stored
 * messages in order. One helper flattens the log to pairs of type and text, so a single comparison
 * covers both along with their order; the other checks the total beside the count of each type.
 * Each test builds its own log, so no state passes between them.
 */
#include "Zelvo/CoreUtilities/MemMessageLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace MemMessageLogTests {

using Zelvo::Core::IMessageLog;
using Zelvo::CoreUtilities::CMemMessageLog;

namespace {

// The level is left out, so a test that cares about it has to read GetMessages itself.
std::vector<std::pair<int, std::string>> Contents(const CMemMessageLog& log)
{
    std::vector<std::pair<int, std::string>> contents;
    for (const CMemMessageLog::CMessage& message : log.GetMessages())
        contents.emplace_back(message.type, message.text.GetString());
    return contents;
}

void ExpectCounts(const CMemMessageLog& log, int all, int errors, int warnings, int informations)
{
    EXPECT_EQ(all, log.GetCount());
    EXPECT_EQ(errors, log.GetCount(IMessageLog::eError));
    EXPECT_EQ(warnings, log.GetCount(IMessageLog::eWarning));
    EXPECT_EQ(informations, log.GetCount(IMessageLog::eInformation));
}

} // namespace

TEST(MemMessageLog, CountsByType)
{
    CMemMessageLog log;
    ExpectCounts(log, 0, 0, 0, 0);

    // Messages go in through the interface while the counts are read from the concrete class.
    IMessageLog& producer = log;
    producer.AddMessage(IMessageLog::eError, "bad element", 0);
    producer.AddMessage(IMessageLog::eWarning, "unknown attribute", 0);
    producer.AddMessage(IMessageLog::eInformation, "using default", 0);
    producer.AddMessage(IMessageLog::eWarning, "missing image", 1000); // every level is admitted
    ExpectCounts(log, 4, 1, 2, 1);
    EXPECT_EQ(1000u, log.GetMessages().back().level);
}

TEST(MemMessageLog, KeepsItsOwnCopyOfTheText)
{
    CMemMessageLog log;
    std::string text = "first";
    log.AddMessage(IMessageLog::eError, text.c_str(), 0);
    // Overwrites the string that was passed in, so a log that had kept only the pointer would no
    // longer show "first".
    text = "changed";
    log.AddMessage(IMessageLog::eWarning, nullptr, 0);
    // A null text is expected back as an empty string. The numbers 0 and 1 are the values of
    // eError and eWarning.
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{0, "first"}, {1, ""}}), Contents(log));
}

TEST(MemMessageLog, RemoveMessagesKeepsTheOrderOfTheRest)
{
    CMemMessageLog log;
    log.AddMessage(IMessageLog::eError, "e", 0);
    log.AddMessage(IMessageLog::eWarning, "w1", 0);
    log.AddMessage(IMessageLog::eInformation, "i", 0);
    log.AddMessage(IMessageLog::eWarning, "w2", 0);

    // The two warnings are not adjacent, so the removal has to close two separate gaps.
    log.RemoveMessages(IMessageLog::eWarning);
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{0, "e"}, {2, "i"}}), Contents(log));
    ExpectCounts(log, 2, 1, 0, 1);

    // Removing a type that is no longer present changes nothing.
    log.RemoveMessages(IMessageLog::eWarning);
    ExpectCounts(log, 2, 1, 0, 1);
}

TEST(MemMessageLog, Clear)
{
    CMemMessageLog log;
    log.Clear();
    ExpectCounts(log, 0, 0, 0, 0);

    log.AddMessage(IMessageLog::eError, "e", 0);
    log.AddMessage(IMessageLog::eInformation, "i", 0);
    log.Clear();
    ExpectCounts(log, 0, 0, 0, 0);
    EXPECT_TRUE(log.GetMessages().empty());
}

} // namespace MemMessageLogTests
