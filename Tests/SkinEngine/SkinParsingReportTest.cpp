/*
 * Checks what ReportSkinParsingMessages shows and logs for a table of message logs and two
 * visibility settings. Each case fills a fresh memory log, runs the report and compares the
 * message boxes collected since the previous TakeBoxes call with the expected ones. It then checks
 * whether the report appended its success note to the log. The cases share the record of shown
 * boxes, so that record has to be emptied before the first one.
 */
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/SkinEngine/SkinParsingReport.h"

#include "SkinEngine/SkinTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace SkinParsingReportTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using testing::ElementsAre;

namespace {

typedef Core::IMessageLog ILog;

struct CBox
{
    GUI::EMessageBoxStyle style;
    std::string title;
    std::string text;
    bool operator==(const CBox& other) const
    {
        return style == other.style && title == other.title && text == other.text;
    }
};

// Lets a failed EXPECT_EQ print a box as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const CBox& box)
{
    return out << box.style << " " << box.title << ": " << box.text;
}

// Converts the GUI strings to std::string so that boxes can be compared by value. The test relies
// on each call returning only the boxes shown since the call before.
std::vector<CBox> TakeBoxes()
{
    std::vector<CBox> boxes;
    for (const GUI::CShownMessageBox& shown : GUI::TakeShownMessageBoxes())
        boxes.push_back(CBox{shown.style, shown.title.GetString(), shown.text.GetString()});
    return boxes;
}

void Fill(CoreUtilities::CMemMessageLog& log, std::initializer_list<std::pair<int, const char*>> messages)
{
    for (const auto& message : messages)
        log.AddMessage(message.first, message.second, 0);
}

TEST(SkinParsingReport, ShowsOneBoxFilteredByTheSettings)
{
    // These lists need names that outlive the table: copying an initializer_list doesn't copy its
    // elements, so the cases refer to the arrays behind these variables.
    const std::initializer_list<std::pair<int, const char*>> everything = {
        {ILog::eWarning, "w1"}, {ILog::eError, "e1"}, {ILog::eInformation, "i1"}, {ILog::eWarning, "w2"}};
    const std::initializer_list<std::pair<int, const char*>> noErrors = {
        {ILog::eWarning, "w1"}, {ILog::eInformation, "i1"}, {ILog::eWarning, "w2"}};
    const std::initializer_list<std::pair<int, const char*>> nothing = {};
    const struct
    {
        const char* what;
        std::initializer_list<std::pair<int, const char*>> messages;
        // The switches cover warnings and information only. With both off, the log holding e1
        // still expects an error box, listing just that line.
        bool showWarnings;
        bool showInformation;
        std::vector<CBox> boxes;
    } cases[] = {
        {"errors, all shown", everything, true, true,
         {{GUI::eErrorBoxStyle, "Skin Parsing Error",
           "There were errors while parsing the skin:\n- warning: w1\n- error: e1\n- info: i1\n- warning: w2"}}},
        {"errors, warnings hidden", everything, false, true,
         {{GUI::eErrorBoxStyle, "Skin Parsing Error",
           "There were errors while parsing the skin:\n- error: e1\n- info: i1"}}},
        {"errors, all hidden", everything, false, false,
         {{GUI::eErrorBoxStyle, "Skin Parsing Error", "There were errors while parsing the skin:\n- error: e1"}}},
        {"warnings shown", noErrors, true, false,
         {{GUI::eWarningBoxStyle, "Skin Parsing Warning",
           "There were warnings while parsing the skin:\n- warning: w1\n- warning: w2"}}},
        {"warnings and information shown", noErrors, true, true,
         {{GUI::eWarningBoxStyle, "Skin Parsing Warning",
           "There were warnings while parsing the skin:\n- warning: w1\n- info: i1\n- warning: w2"}}},
        {"warnings hidden", noErrors, false, true,
         {{GUI::eInfoBoxStyle, "Skin Parsing Info",
           "Information logged during skin parsing:\n- i1\n- Skin parsing successful"}}},
        {"warnings and information hidden", noErrors, false, false, {}},
        {"empty log, information shown", nothing, true, true,
         {{GUI::eInfoBoxStyle, "Skin Parsing Info", "Information logged during skin parsing:\n- Skin parsing successful"}}},
        {"empty log, information hidden", nothing, true, false, {}},
    };
    // Drops boxes left over from earlier tests in the same process, which the first case would
    // otherwise count as its own.
    TakeBoxes();
    for (const auto& entry : cases)
    {
        CoreUtilities::CMemMessageLog log;
        Fill(log, entry.messages);
        // Taken after filling, so that only growth caused by the report counts: noErrors with
        // warnings hidden goes from 3 messages to 4.
        const int before = log.GetCount();
        ReportSkinParsingMessages(log, nullptr, entry.showWarnings, entry.showInformation);
        EXPECT_EQ(entry.boxes, TakeBoxes()) << entry.what;
        // Only a report without a box for errors or warnings notes the success.
        const bool noted = log.GetCount() == before + 1;
        // The empty check must come first, since boxes[0] doesn't exist when no box is expected.
        // Such a case still expects the note.
        EXPECT_EQ(entry.boxes.empty() || entry.boxes[0].style == GUI::eInfoBoxStyle, noted) << entry.what;
        if (noted)
        {
            EXPECT_EQ("I: Skin parsing successful", SkinTest::Messages(log).back()) << entry.what;
        }
    }
}

} // namespace

} // namespace SkinParsingReportTests
