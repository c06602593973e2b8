/*
 * Tests the ready-made light widgets against a platform and a host that the tests control. One
 * test installs a platform with known colours and reads what a text widget took from it, and
 * another counts destructions to see who owns a drawing. The others hang a widget under a box root
 * in a hosted tree and watch the host's redraw records, which they clear right before the step
 * under test so that the setup does not count.
 */
#include "Zelvo/GUI/LightWidgets/BitmapLightWidget.h"
#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Graphics/ColorDrawer.h"

#include "GUI/LightWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace ReadyMadeLightWidgetsTests {

using namespace LightWidgetTest;
using namespace Zelvo::GUI::LightWidgets;

namespace {

// Counts its own destruction.
class CCountedDrawer : public Zelvo::Graphics::CColorDrawer
{
public:
    explicit CCountedDrawer(int& deaths) : CColorDrawer(Zelvo::Graphics::CColor(), true), m_deaths(deaths) {}
    ~CCountedDrawer() override { ++m_deaths; }

private:
    int& m_deaths;
};

// Answers the system text colours packed as the platform packs them, red in the low byte.
class CColouredPlatform : public Zelvo::GUI::CNullGUIPlatformOperations
{
public:
    // Index 0 unpacks to red 0x11, green 0x22 and blue 0x33; its high byte is 0xFF so that a
    // failure to drop it would show.
    unsigned GetSystemTextColor(int index) override { return index == 0 ? 0xFF332211u : 0x00CCBBAAu; }
};

} // namespace

TEST(ReadyMadeLightWidgetsTest, TextTakesTheSystemTextColourRedFromTheLowByte)
{
    EXPECT_EQ(Zelvo::Graphics::CColor(0x11, 0x22, 0x33), Zelvo::GUI::ColorOfSystemColor(0x00332211u));

    CColouredPlatform platform;
    Zelvo::GUI::SetGUIPlatformOperations(&platform);
    EXPECT_EQ(0x00332211u, Zelvo::GUI::GetSystemColor(Zelvo::GUI::eTextColor)); // the unused high byte dropped
    CTextLightWidget text(true);
    // Unset before the local platform goes out of scope, or a dangling pointer would remain; the
    // colour expected below must therefore have been taken while the widget was built.
    Zelvo::GUI::SetGUIPlatformOperations(nullptr);
    EXPECT_EQ(Zelvo::Graphics::CColor(0x11, 0x22, 0x33), text.GetGraphics().GetColor());
}

TEST(ReadyMadeLightWidgetsTest, TextSetWhileHiddenSendsNoRedrawToTheHost)
{
    CBoxWidget root(C2DRectangle(0, 0, 200, 50));
    CHostedTree tree(root);
    auto* text = new CTextLightWidget(false);
    root.AddChild(text, true);
    text->GetGraphics().SetAutoSize(false);
    text->SetSize(C2DPoint(80, 16));
    // Black text on a white background until a platform answers the system colours.
    EXPECT_EQ(Zelvo::Graphics::CColor(0, 0, 0), text->GetGraphics().GetColor());

    tree.host.invalidated.clear();
    text->GetText().SetValue("-6.0 dB");
    EXPECT_FALSE(tree.host.invalidated.empty());
    text->SetVisible(false);
    // Hiding may itself ask for a redraw, so the records are cleared again and only the text
    // change is measured.
    tree.host.invalidated.clear();
    text->GetText().SetValue("-12.0 dB");
    EXPECT_TRUE(tree.host.invalidated.empty());
    EXPECT_STREQ("-12.0 dB", text->GetText().GetValue());
}

TEST(ReadyMadeLightWidgetsTest, AGraphicsWidgetDeletesItsDrawingOnlyWhenItOwnsIt)
{
    int deaths = 0;
    CCountedDrawer borrowed(deaths);
    {
        CGraphicsLightWidget notOwning(&borrowed, false);
        CGraphicsLightWidget owning(new CCountedDrawer(deaths), true);
        EXPECT_EQ(&borrowed, &notOwning.GetGraphics());
    }
    // Only the owned drawer has died; the borrowed one is on the stack and dies after this check.
    EXPECT_EQ(1, deaths);
    borrowed.SetSize(C2DPoint(3, 3)); // alive, and nobody listens any more
}

TEST(ReadyMadeLightWidgetsTest, ABitmapWidgetShowsItsImageGraphics)
{
    CBitmapLightWidget image;
    CBoxWidget root(C2DRectangle(0, 0, 20, 20));
    CHostedTree tree(root);
    // The image is on the stack, so the root must not own it.
    root.AddChild(&image, false);
    tree.host.invalidated.clear();
    image.GetGraphics().SetSize(C2DPoint(8, 8)); // a size change of its drawing repaints it
    EXPECT_EQ(C2DPoint(8, 8), image.GetSize());
    EXPECT_FALSE(tree.host.invalidated.empty());
    root.RemoveChild(&image);
}

} // namespace ReadyMadeLightWidgetsTests
