/*
 * Checks when an action runs its command, what it announces, and which commands and drawables get
 * deleted. The helper classes report their deletion through a pointer to an integer in the test,
 * so the count can still be read once the object is gone. The flag passed beside a command or
 * drawable decides ownership: 1 hands the object over, 0 leaves it with the caller.
 */
#include "Zelvo/DataModel/Objects/Action.h"
#include "Zelvo/Graphics/GraphicsBase.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

namespace ActionTests {

using Zelvo::DataModel::Objects::CAction;
using Zelvo::DataModel::Objects::CActionInfo;

namespace {

class CCountingCommand : public Zelvo::Core::ICommand
{
public:
    explicit CCountingCommand(int* deletions = nullptr) : deletions(deletions) {}
    ~CCountingCommand() override
    {
        // The counter is optional, since commands that live on the stack are made without one.
        if (deletions != nullptr)
            ++*deletions;
    }
    void Execute() override { ++runs; }

    int runs = 0;

private:
    int* deletions;
};

class CCountedGraphics : public Zelvo::Graphics::C2DGraphicsBase
{
public:
    explicit CCountedGraphics(int* deletions) : deletions(deletions) {}
    // Unlike the command's counter, this one is written without a null check, so a valid pointer
    // is required.
    ~CCountedGraphics() override { ++*deletions; }

    void Draw(Zelvo::Graphics::IDrawSurface&, const Zelvo::Graphics::ISimple2DRegion*) override {}
    bool HitTest(const Zelvo::Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return false; }

private:
    int* deletions;
};

TEST(Action, RunsItsCommandOnlyWhileEnabledAndNotifiesEachSwitch)
{
    CCountingCommand command;
    CAction action(&command, 0);
    CEventRecorder events;
    events.Listen(action.GetEnabledEventProvider(), "enabled");
    EXPECT_TRUE(action.IsEnabled());

    action.SetEnabled(true);
    action.Execute();
    EXPECT_EQ("", events.Take());
    EXPECT_EQ(1, command.runs);

    // The disabled action drops the following call, so runs stays at 1.
    action.SetEnabled(false);
    action.Execute();
    EXPECT_EQ("enabled ", events.Take());
    EXPECT_EQ(1, command.runs);

    CAction placeholder(nullptr, 1);
    // With no command there is nothing to run, even though the ownership flag is 1.
    placeholder.Execute();
    EXPECT_STREQ("", placeholder.GetInfo().GetName());
    EXPECT_STREQ("", placeholder.GetInfo().GetDescription());
    EXPECT_EQ(nullptr, placeholder.GetInfo().GetGraphics());
}

TEST(Action, DeletesOnlyAnOwnedCommandAndOnlyOnce)
{
    int deletions = 0;
    CCountingCommand* borrowed = new CCountingCommand(&deletions);
    {
        CAction owning(new CCountingCommand(&deletions), 1);
        CAction borrowing(borrowed, 0);
    }
    EXPECT_EQ(1, deletions);
    delete borrowed;
    EXPECT_EQ(2, deletions);
}

TEST(ActionInfo, ReplacingThePictureDeletesOnlyAnOwnedOne)
{
    int deletions = 0;
    // This one lives on the stack, so info must not delete it; the final count of 2 comes from the
    // two heap drawables alone.
    CCountedGraphics borrowed(&deletions);
    {
        CActionInfo info("Undo", "Undo the last change", new CCountedGraphics(&deletions), 1);
        CEventRecorder events;
        events.Listen(info.GetInfoChangedEvent(), "changed");

        info.SetGraphics(&borrowed, 0);
        EXPECT_EQ(1, deletions);
        EXPECT_EQ(&borrowed, info.GetGraphics());
        EXPECT_EQ("", events.Take());

        // The held drawable passed in again is kept, not deleted.
        const Zelvo::Graphics::I2DGraphics* owned = new CCountedGraphics(&deletions);
        info.SetGraphics(owned, 1);
        info.SetGraphics(owned, 1);
        EXPECT_EQ(1, deletions);
    }
    EXPECT_EQ(2, deletions);
}

} // namespace

} // namespace ActionTests
