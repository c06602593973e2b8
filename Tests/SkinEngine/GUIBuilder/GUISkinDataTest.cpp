// The skin data: one begin and one end per gesture of the whole skin, and the teardown order.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Layout/GroupLayoutCell.h"
#include "Zelvo/Layout/TableLayoutCell.h"
#include "Zelvo/SkinEngine/GUIBuilder/GUISkinData.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GUISkinDataTests {

namespace {

using namespace Zelvo;
using Zelvo::SkinEngine::CGUISkinData;

// Checks how a skin's data merges the captures of its registered controls into one begin and one
// end, and in what order it lets go of the cells, widgets, rows and commands handed to it. The
// logging doubles append "what name" to a vector that the teardown test compares as a whole, so a
// changed order fails as surely as a lost call. The capture tests use plain captures and a
// recorder whose Take returns what was heard since the previous Take. The teardown test calls
// Unload twice and then Clear, emptying the log between the steps.
typedef std::vector<std::string> CLog;

// Writes what happens to one named object into the test's log.
class CLogged
{
public:
    // Keeps the address of the log, so the log must outlive every double that writes to it.
    CLogged(CLog& log, std::string name) : log(&log), name(std::move(name)) {}
    void Say(const char* what) const { log->push_back(std::string(what) + " " + name); }

private:
    CLog* log;
    std::string name;
};

class CLoggedCell : public Layout::CGroupLayoutCell
{
public:
    CLoggedCell(CLog& log, std::string name)
        : CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eVerticalLayout), logged(log, std::move(name))
    {
    }
    // The member is still alive here, because members are destroyed after the destructor's body
    // has run.
    ~CLoggedCell() override { logged.Say("delete"); }
    void Detach() override
    {
        // Logged before the base class does the real detaching, so repeated calls on the same cell
        // show up too.
        logged.Say("detach");
        CGroupLayoutCell::Detach();
    }

private:
    CLogged logged;
};

class CLoggedLightWidget : public GUI::LightWidgets::CGraphicsLightWidget
{
public:
    CLoggedLightWidget(CLog& log, std::string name)
        : CGraphicsLightWidget(new Graphics::CColorDrawer(Graphics::CColor(0, 0, 0), true), true),
          logged(log, std::move(name))
    {
    }
    ~CLoggedLightWidget() override { logged.Say("delete"); }

private:
    CLogged logged;
};

class CLoggedWidget : public GUI::IChildCreate
{
public:
    CLoggedWidget(CLog& log, std::string name) : logged(log, std::move(name)) {}
    ~CLoggedWidget() override { logged.Say("delete"); }
    // The creation calls are stubs that the interface demands; the test watches the deletion.
    bool Create(GUI::IWidgetBase&) override { return false; }
    bool CreateInNativeView(GUI::IWidget&) override { return false; }
    bool CreateInWindow(GUI::IWindow&) override { return false; }

private:
    CLogged logged;
};

// Logs no deletion, because the rows stand on the test's stack and the skin may remove them but
// not delete them.
class CLoggedRow : public Layout::ITableLayoutRow
{
public:
    CLoggedRow(CLog& log, std::string name) : logged(log, std::move(name)) {}
    void Remove() override { logged.Say("remove"); }

private:
    CLogged logged;
};

// Logs runs but not deletion, so the expected lists say nothing about when a command is freed.
class CLoggedCommand : public Core::ICommand
{
public:
    CLoggedCommand(CLog& log, std::string name) : logged(log, std::move(name)) {}
    void Execute() override { logged.Say("run"); }

private:
    CLogged logged;
};

TEST(CGUISkinData, ControlsCapturedTogetherMakeOneGestureOfTheSkin)
{
    // Declared before the skin, hence destroyed after it, so the skin never holds a registered
    // capture that is already gone.
    Core::CCapture knob;
    Core::CCapture slider;
    Core::CCapture late;
    CGUISkinData skin(nullptr, nullptr, nullptr);
    skin.AddCaptureObject(&knob);
    skin.AddCaptureObject(&slider);
    CEventRecorder events;
    events.Listen(skin.GetBeginCaptureEvent(), "begin");
    events.Listen(skin.GetEndCaptureEvent(), "end");

    knob.BeginCapture();
    slider.BeginCapture();
    EXPECT_TRUE(skin.IsCaptured());
    knob.EndCapture();
    // The count went 0, 1, 2 and back to 1: the second begin and the first end are silent.
    EXPECT_EQ("begin ", events.Take());
    slider.EndCapture();
    EXPECT_EQ("end ", events.Take());
    EXPECT_FALSE(skin.IsCaptured());

    // A control registered in the middle of its gesture: its end finds the count at 0.
    late.BeginCapture();
    skin.AddCaptureObject(&late);
    late.EndCapture();
    EXPECT_EQ("", events.Take());

    // Removed controls are no longer heard; Clear in a gesture ends it silently.
    skin.RemoveCaptureObject(&late);
    late.BeginCapture();
    EXPECT_EQ("", events.Take());
    knob.BeginCapture();
    EXPECT_EQ("begin ", events.Take());
    skin.Clear();
    EXPECT_FALSE(skin.IsCaptured());
    knob.EndCapture();
    // The slider was registered too, so its silence shows that Clear drops the registrations and
    // not just the open gesture.
    slider.BeginCapture();
    EXPECT_EQ("", events.Take());
}

// A skin about to close ends every gesture still open, once each, its collection items' too; a
// later end (the dialog or the key that began it, going with the skin) changes nothing.
TEST(CGUISkinData, EndGesturesEndsEachOpenGestureOnce)
{
    Core::CCapture dialogKnob;
    Core::CCapture idle;
    Core::CCapture heldKey;
    CGUISkinData item(nullptr, nullptr, nullptr);
    item.AddCaptureObject(&heldKey);
    CGUISkinData skin(nullptr, nullptr, nullptr);
    skin.AddCaptureObject(&dialogKnob);
    skin.AddCaptureObject(&idle);
    // Skin data can itself be registered as a capture object, so the held key reaches the skin
    // through its item.
    skin.AddCaptureObject(&item);
    CEventRecorder events;
    // Listening starts after the registrations above, so the skin is told of the knob's end before
    // the recorder is.
    events.Listen(dialogKnob.GetEndCaptureEvent(), "knob-end");
    events.Listen(idle.GetEndCaptureEvent(), "idle-end");
    events.Listen(heldKey.GetEndCaptureEvent(), "key-end");
    events.Listen(skin.GetEndCaptureEvent(), "skin-end");
    dialogKnob.BeginCapture();
    heldKey.BeginCapture();

    // Two gestures are open in the skin. Ending the item's takes the count from 2 to 1, the idle
    // control stays silent, and ending the knob's takes it to 0, which gives the single
    // "skin-end".
    skin.EndGestures();
    // The last registered first; the skin hears the knob's end (and so ends its own gesture)
    // before the test does.
    EXPECT_EQ("key-end skin-end knob-end ", events.Take());
    EXPECT_FALSE(dialogKnob.IsCaptured());
    EXPECT_FALSE(heldKey.IsCaptured());
    EXPECT_FALSE(skin.IsCaptured());
    dialogKnob.EndCapture();
    skin.EndGestures();
    EXPECT_EQ("", events.Take());
}

TEST(CGUISkinData, TearsDownFromTheLastRegisteredToTheFirst)
{
    CLog log;
    Layout::CGroupLayoutCell root(0, 0, 0, 0, 0, Layout::eVerticalLayout);
    // A separate log keeps the root's own entries out of the compared one.
    CLog rootLog;
    CLoggedLightWidget lightRoot(rootLog, "root");
    CLoggedRow firstRow(log, "row1");
    CLoggedRow secondRow(log, "row2");
    {
        // The inner scope makes the skin's destructor run before the last check, while the roots
        // and rows still exist.
        CGUISkinData skin(nullptr, nullptr, nullptr);
        for (const char* name : {"cell1", "cell2"})
        {
            auto* cell = new CLoggedCell(log, name);
            root.AddCell(cell, Layout::CLayoutOptions(), 0);
            // The cell now hangs in the root and is registered with the skin, which deletes it; it
            // has to be detached first or the root would keep a dead pointer.
            skin.AddLayoutCell(cell);
        }
        for (const char* name : {"light1", "light2"})
        {
            auto* widget = new CLoggedLightWidget(log, name);
            widget->SetParent(&lightRoot, false);
            skin.AddLightWidget(widget);
        }
        skin.AddWidget(new CLoggedWidget(log, "widget1"));
        skin.AddWidget(new CLoggedWidget(log, "widget2"));
        skin.AddTableRow(&firstRow);
        skin.AddTableRow(&secondRow);
        skin.AddUnlinkCommand(new CLoggedCommand(log, "unlink1"));
        skin.AddUnlinkCommand(new CLoggedCommand(log, "unlink2"));

        // Unload detaches the cells backwards but runs the unlink commands in the order they were
        // added, and deletes nothing.
        skin.Unload();
        EXPECT_EQ((CLog{"detach cell2", "detach cell1", "run unlink1", "run unlink2"}), log);
        std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(lightRoot.CreateChildrenIterator());
        children->GoToFirst();
        EXPECT_TRUE(children->IsEnd());
        log.clear();
        // A second Unload detaches the cells again, so Detach must bear repetition, while the
        // unlink commands run just once.
        skin.Unload();
        EXPECT_EQ((CLog{"detach cell2", "detach cell1"}), log);
        log.clear();
        // Clear detaches once more, then handles cells, rows, widgets and light widgets in turn,
        // each group from last to first.
        skin.Clear();
        EXPECT_EQ((CLog{"detach cell2", "detach cell1", "delete cell2", "delete cell1", "remove row2", "remove row1",
                        "delete widget2", "delete widget1", "delete light2", "delete light1"}),
                  log);
        log.clear();
    }
    // The destructor finds nothing left.
    EXPECT_TRUE(log.empty());
}

TEST(CGUISkinData, KeepsTheRefreshPriorityAcrossClear)
{
    CGUISkinData skin(nullptr, nullptr, nullptr);
    EXPECT_EQ(0, skin.GetRefreshPriority());
    skin.SetRefreshPriority(2);
    // Clear empties the skin but leaves this setting alone.
    skin.Clear();
    EXPECT_EQ(2, skin.GetRefreshPriority());
    EXPECT_EQ(&skin.GetSkinModel(), skin.GetModel());
}

} // namespace

} // namespace GUISkinDataTests
