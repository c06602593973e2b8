// Message boxes as real alerts: shown modally on the main thread, posted from other threads,
// recorded only when there is no display or the tests ask for it. Writes "MessageBoxes.png" (one
// alert of each style) in the working folder for a person to look at.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/GUI/MessageBoxes.h"

#include <thread>

namespace MessageBoxesCocoaTests {

namespace {

using namespace Zelvo::GUI;
using CocoaTest::CModalStopper;

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        TakeShownMessageBoxes();
        SetMessageBoxesRecordOnly(false);
    }
    void TearDown() override { SetMessageBoxesRecordOnly(false); }

    Zelvo::System::CAutoreleasePool pool;
};

TEST_F(MessageBoxes, EachStyleShowsAModalAlertWithItsTextsUntilClosed)
{
    struct SCase
    {
        void (*show)(void*, const char*, const char*);
        EMessageBoxStyle style;
        const char* title;
        const char* text;
    };
    const SCase cases[] = {
        {&ShowErrorBox, eErrorBoxStyle, "Skin Parsing Error", "Line 12: unknown element \"KNOB\"."},
        {&ShowWarningBox, eWarningBoxStyle, "Skin Parsing Warning", "The image \"back.png\" was not found."},
        {&ShowInfoBox, eInfoBoxStyle, "Skin Parsing Info", "3 widgets were built."},
    };
    std::vector<NSBitmapImageRep*> captures;
    for (const SCase& c : cases)
    {
        std::vector<std::string> texts;
        bool wasVisible = false;
        CModalStopper stopper([&](NSWindow* alert) {
            wasVisible = [alert isVisible];
            CocoaTest::CollectTexts([alert contentView], texts);
            captures.push_back([CocoaTest::CaptureView([alert contentView]) retain]);
        });
        c.show(nullptr, c.text, c.title);
        EXPECT_FALSE(stopper.WatchdogFired()) << c.title;
        EXPECT_EQ(1, stopper.GetStoppedCount()) << c.title;
        EXPECT_TRUE(wasVisible) << c.title;
        EXPECT_TRUE(Contains(texts, c.title)) << c.title;
        EXPECT_TRUE(Contains(texts, c.text)) << c.title;
        const std::vector<CShownMessageBox> shown = TakeShownMessageBoxes();
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(c.style, shown[0].style);
        EXPECT_STREQ(c.title, shown[0].title.GetString());
    }
    ASSERT_EQ(3u, captures.size());
    EXPECT_TRUE(CocoaTest::WriteStackedPNG(captures, "MessageBoxes.png"));
    for (NSBitmapImageRep* capture : captures)
        [capture release];
}

TEST_F(MessageBoxes, RecordOnlyBoxesReturnAtOnce)
{
    SetMessageBoxesRecordOnly(true);
    CModalStopper stopper(nullptr);
    ShowErrorBox(nullptr, "text", "title");
    ShowInfoBox(nullptr, nullptr, nullptr);
    EXPECT_EQ(0, stopper.GetStoppedCount());
    const std::vector<CShownMessageBox> shown = TakeShownMessageBoxes();
    ASSERT_EQ(2u, shown.size());
    EXPECT_STREQ("", shown[1].title.GetString());
    EXPECT_STREQ("", shown[1].text.GetString());
}

TEST_F(MessageBoxes, BoxesAreOnlyRecordedWhileAnUnpresentedScopeLives)
{
    CModalStopper stopper(nullptr);
    {
        const CUnpresentedMessageBoxes outer;
        {
            const CUnpresentedMessageBoxes inner;
            ShowErrorBox(nullptr, "Could not load skin.", "Error");
        }
        ShowInfoBox(nullptr, "Loading global skin.", "Information");
    }
    EXPECT_EQ(0, stopper.GetStoppedCount());
    EXPECT_EQ(2u, TakeShownMessageBoxes().size());
    ShowInfoBox(nullptr, "Shown again.", "Information");
    EXPECT_EQ(1, stopper.GetStoppedCount());
    EXPECT_EQ(1u, TakeShownMessageBoxes().size());
}

TEST_F(MessageBoxes, BoxesFromOtherThreadsReturnAtOnceAndShowOnTheMainThread)
{
    CModalStopper stopper(nullptr);
    std::thread parser([] { ShowWarningBox(nullptr, "from a parsing thread", "Skin Parsing Warning"); });
    parser.join(); // returned without the main thread's help
    ASSERT_EQ(1u, TakeShownMessageBoxes().size());
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return stopper.GetStoppedCount() == 1; }));
    EXPECT_FALSE(stopper.WatchdogFired());
}

TEST_F(MessageBoxes, AProgramWithoutADisplayRecordsItsBoxesAndExitsNormally)
{
    std::string output;
    const int status = CocoaTest::RunThisProgram("MessageBoxesWithoutDisplay.*", false, output);
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("a box nobody sees")) << output;
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
}

// Run by the test above, in a child process with no display.
TEST(MessageBoxesWithoutDisplay, DISABLED_RecordsTheBox)
{
    ASSERT_FALSE(CocoaTest::HasDisplay());
    ShowErrorBox(nullptr, "a box nobody sees", "No Display");
    EXPECT_FALSE(OSXGUIUtils::LoadApplicationFramework());
    EXPECT_EQ(1u, TakeShownMessageBoxes().size());
}

} // namespace

} // namespace MessageBoxesCocoaTests
