/*
 * Tests three widgets that show text: one for a parameter's value, one for a string, and one for a
 * string the user can edit. The viewers must take up changes of the connected object and switch at
 * once when another one is connected. Recording parameters and strings log the gestures and writes
 * that reach them, so a test can tell an edit from a click that changed nothing. Drawing is
 * checked by rendering into a bitmap, and the edit dialogs by a fake opener that counts openings
 * and closings.
 */
#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"

#include "DataModel/GUIWidgets/GestureRecording.h"
#include "DataModel/GUIWidgets/SkinWidgetTestSupport.h"

#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace GUITextViewersTests {

namespace {

using namespace SkinWidgetTest;
using namespace Zelvo::DataModel::GUIWidgets;
using Zelvo::Core::C2DRectangle;
using Zelvo::Graphics::CColor;

CColor SystemColor(int index)
{
    return Zelvo::GUI::ColorOfSystemColor(Zelvo::GUI::GetSystemColor(index));
}

// The colour of a pixel of a widget's drawing.
std::uint32_t PixelOf(Zelvo::Graphics::I2DGraphics& graphics, const C2DPoint& size, int x, int y)
{
    Zelvo::Graphics::CDIBBitmap bitmap(size, 32);
    {
        // The inner scope destroys the draw surface before the pixels are read, so drawing through
        // it is over by then.
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
        graphics.Draw(*surface, nullptr);
    }
    return GraphicsTest::Word(static_cast<const unsigned char*>(bitmap.GetPixels()), size.x, x, y);
}

TEST(ParamTextWidget, ShowsTheValueInTheSystemTextColoursAndFollowsItsParameter)
{
    // "{text_value} {unit}": the description's own text of the value ("%.2f"), a blank, the unit.
    CRecordingParam gain(Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 6.0f, -6.0f);
    // The empty unit leaves the blank of the format in place, hence the trailing space in "0.25 "
    // below.
    CRecordingParam pan(Zelvo::DataModel::Objects::eParamTypeFloat, -1.0f, 1.0f, 0.25f, "Pan", "");
    CGUIParamTextWidget widget(gain);
    EXPECT_STREQ("-6.00 dB", widget.GetViewer().GetValue());
    EXPECT_TRUE(widget.GetTextDrawer().GetColor() == SystemColor(Zelvo::GUI::eTextColor));
    gain.SetValue(-3.5f);
    EXPECT_STREQ("-3.50 dB", widget.GetViewer().GetValue());

    widget.GetViewer().Connect(pan);
    EXPECT_STREQ("0.25 ", widget.GetViewer().GetValue()) << "the new parameter's text at once";
    gain.SetValue(0.0f);
    EXPECT_STREQ("0.25 ", widget.GetViewer().GetValue()) << "the old parameter is no longer followed";
    EXPECT_EQ(&widget.GetTextDrawer(), &widget.GetGraphics());
}

TEST(ParamTextWidget, AClickPassesOverItToTheWidgetBelow)
{
    CRecordingParam gain(Zelvo::DataModel::Objects::eParamTypeFloat, -60.0f, 6.0f, -6.0f);
    std::vector<std::string> log;
    LightWidgetTest::CBoxWidget root(C2DRectangle(0, 0, 100, 40), CColor(0, 0, 0), "root", &log);
    auto* text = new CGUIParamTextWidget(gain);
    text->SetSize(C2DPoint(80, 20));
    root.AddChild(text, true);
    CHosted hosted(root);
    hosted.Click(10, 10);
    // The log is not emptied between the clicks, so this is a running total: it stays at 1 after
    // the second click because that one did not reach the root.
    const auto clicks = [&log] { return std::count(log.begin(), log.end(), "root LeftClick 10,10"); };
    EXPECT_EQ(1, clicks()) << "the root got the click";

    text->SetMouseSensitive(true);
    hosted.Click(10, 10);
    EXPECT_EQ(1, clicks()) << "the text widget takes the click and ignores it";
    EXPECT_EQ("", gain.Take());
}

TEST(StringViewer, ShowsEveryChangeAndAReconnectedStringAtOnce)
{
    CRecordingString name, other;
    name.SetValue("Drums");
    other.SetValue("Bass");
    CGUIStringViewer viewer(name, true);
    EXPECT_STREQ("Drums", viewer.GetViewer().GetValue());
    // Attached only now, so the redraws counted come from the new text and not from building the
    // viewer.
    GraphicsTest::CDrawableListener listener(viewer.GetTextDrawer());
    name.SetValue("Drum bus");
    EXPECT_STREQ("Drum bus", viewer.GetViewer().GetValue());
    EXPECT_LT(0, listener.redrawEvents);
    viewer.GetViewer().Connect(other);
    EXPECT_STREQ("Bass", viewer.GetViewer().GetValue());
}

TEST(StringViewer, PaintsItsBackgroundOnlyWhenNotTransparent)
{
    CRecordingString name;
    const CColor background(10, 200, 30);
    const struct
    {
        bool transparent;
        // Read as alpha, red, green, blue: 255, 10, 200, 30 gives 0xFF0AC81E, while the
        // transparent viewer leaves the pixel at 0.
        std::uint32_t corner;
    } cases[] = {{false, 0xFF0AC81Eu}, {true, 0u}};
    for (const auto& c : cases)
    {
        CGUIStringViewer viewer(name, c.transparent);
        // With auto size on, the drawer could take its size from the text instead of keeping the
        // 40 x 16 set below.
        viewer.GetTextDrawer().SetAutoSize(false);
        viewer.GetTextDrawer().SetBackgroundColor(background);
        viewer.GetTextDrawer().SetSize(C2DPoint(40, 16));
        EXPECT_EQ(c.corner, PixelOf(viewer.GetGraphics(), C2DPoint(40, 16), 0, 0)) << c.transparent;
    }
}

class EditableStringViewer : public ::testing::Test
{
protected:
    EditableStringViewer() { Zelvo::DataModel::GUIWidgets::SetFineEditDialogOpener(&dialogs); }
    // The opener is set outside the widgets and must be cleared here: this body runs before the
    // dialogs member is destroyed, so no pointer to a dead object stays behind.
    ~EditableStringViewer() override { Zelvo::DataModel::GUIWidgets::SetFineEditDialogOpener(nullptr); }

    CFakeDialogs dialogs;
    CRecordingString name{"Preset name", "Init"};
};

TEST_F(EditableStringViewer, EachClickOpensAFreshDialogAtThePointerOnTheControl)
{
    {
        // The viewer lives in this block so that its death shows in the closed count after it: 1
        // from the second click, 2 once the viewer is gone.
        CGUIStringEditableViewer viewer(name, true);
        viewer.SetSize(C2DPoint(100, 20));
        CHosted hosted(viewer);
        hosted.Click(12, 7);
        EXPECT_EQ(1, dialogs.openedForStrings);
        EXPECT_EQ(&viewer.GetControl(), dialogs.lastString) << "the dialog edits through the widget's control";
        C2DPoint expected(12, 7);
        Zelvo::GUI::LocalToScreen(viewer, expected);
        EXPECT_TRUE(expected == dialogs.lastPoint);
        hosted.Click(30, 5);
        EXPECT_EQ(2, dialogs.openedForStrings);
        EXPECT_EQ(1, dialogs.closed) << "the first dialog went before the second opened";
        EXPECT_TRUE(viewer.GetMouseEvents().IsDialogOpen());
    }
    EXPECT_EQ(2, dialogs.closed) << "the widget's death closes its dialog";
    EXPECT_EQ("", name.Take()) << "opening writes nothing";
}

TEST_F(EditableStringViewer, TheRightButtonWritesTheDefaultTextInOneGesture)
{
    const struct
    {
        const char* defaultText;
        const char* expected;
    } cases[] = {{"Init", "begin set:Init end"}, {"", "begin set: end"}};
    for (const auto& c : cases)
    {
        CRecordingString string("Name", c.defaultText);
        string.SetValue("Lead vocal");
        // Drops the record of the setup's own write, so the comparison below sees just the right
        // button's gesture.
        string.Take();
        CGUIStringEditableViewer viewer(string, true);
        viewer.SetSize(C2DPoint(100, 20));
        CHosted hosted(viewer);
        hosted.tree.mouse.OnRightButtonDown(RightPress(5, 5));
        hosted.tree.mouse.OnRightButtonUp(Release(5, 5));
        EXPECT_EQ(c.expected, string.Take());
        EXPECT_STREQ(c.defaultText, viewer.GetControl().GetValue());
        EXPECT_EQ(0, dialogs.opened);
    }
}

} // namespace

} // namespace GUITextViewersTests
