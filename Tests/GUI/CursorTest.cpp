/*
 * Checks that cursor objects share one platform cursor, release it once and map standard ids to
 * platform cursors. Tests built on the fixture read the handles, requests and releases that the
 * fake platform records in the fixture's platform member. The last test uses no fixture, so no
 * fake is registered while it runs and each way of getting a cursor must answer null.
 */
#include "Zelvo/GUI/Cursor.h"

#include "GUI/GUITestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace CursorTests {

using namespace GUITest;
using Zelvo::GUI::CCursor;
using Zelvo::GUI::ICursor;

namespace {

class CursorTest : public CFakePlatformTest
{
};

TEST_F(CursorTest, ClonesShareOnePlatformCursorReleasedWithTheLastOne)
{
    std::unique_ptr<CCursor> cursor(CCursor::CreateStandard(1));
    ASSERT_NE(nullptr, cursor);
    void* native = cursor->GetNativeCursor();
    std::unique_ptr<ICursor> first(cursor->Clone());
    std::unique_ptr<ICursor> second(first->Clone());
    EXPECT_EQ(native, first->GetNativeCursor());
    EXPECT_EQ(native, second->GetNativeCursor());

    cursor.reset();
    first.reset();
    // Two of the three holders are gone, the creator among them, so the handle may not depend on
    // the cursor that made it.
    EXPECT_TRUE(platform.released.empty());
    second.reset();
    EXPECT_EQ(std::vector<void*>{native}, platform.released);
    EXPECT_EQ(0, platform.liveCursors);
}

TEST_F(CursorTest, SetNativeCursorLeavesTheSharedRecord)
{
    CCursor cursor(platform.CreateStandardCursor(Zelvo::GUI::eArrowCursor));
    void* arrow = cursor.GetNativeCursor();
    std::unique_ptr<ICursor> clone(cursor.Clone());
    // The fake numbers its handles by request: the arrow got the first address and the I-beam gets
    // the next, so the two differ.
    cursor.SetNativeCursor(platform.CreateStandardCursor(Zelvo::GUI::eIBeamCursor));
    EXPECT_NE(arrow, cursor.GetNativeCursor());
    EXPECT_EQ(arrow, clone->GetNativeCursor());
    EXPECT_TRUE(platform.released.empty()); // the clone still holds the arrow
    clone.reset();
    EXPECT_EQ(std::vector<void*>{arrow}, platform.released);

    CCursor none(nullptr); // a null platform cursor is never released
    std::unique_ptr<ICursor>(none.Clone()).reset();
}

TEST_F(CursorTest, StandardIdsMapToThePlatformsCursors)
{
    using namespace Zelvo::GUI;
    // Ids 3, 8, 9, 11 and 14, and the outliers 99 and -1, expect the arrow just as id 0 does.
    const struct
    {
        int id;
        EStandardCursor cursor;
    } cases[] = {
        {0, eArrowCursor},           {1, ePointingHandCursor},    {2, eCrosshairCursor},
        {3, eArrowCursor},           {4, eResizeUpCursor},        {5, eResizeLeftRightCursor},
        {6, eResizeLeftRightCursor}, {7, eResizeUpDownCursor},    {8, eArrowCursor},
        {9, eArrowCursor},           {10, eOperationNotAllowedCursor}, {11, eArrowCursor},
        {12, eIBeamCursor},          {13, eOpenHandCursor},       {14, eArrowCursor},
        {99, eArrowCursor},          {-1, eArrowCursor},
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so a size of one proves a single request and entry 0 belongs to
        // this id.
        platform.cursors.clear();
        std::unique_ptr<CCursor> cursor(CCursor::CreateStandard(c.id));
        ASSERT_EQ(1u, platform.cursors.size()) << c.id;
        EXPECT_EQ(c.cursor, platform.cursors[0]) << c.id;
    }
}

TEST(CursorWithoutPlatformTest, NoPlatformCursorGivesNoCursor)
{
    EXPECT_EQ(nullptr, CCursor::CreateStandard(0));
    EXPECT_EQ(nullptr, CCursor::CreateFromFile("hand.cur"));
    EXPECT_EQ(nullptr, Zelvo::GUI::GetCurrentCursor());
}

} // namespace

} // namespace CursorTests
