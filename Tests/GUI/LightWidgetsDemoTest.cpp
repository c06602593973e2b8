// Draws a small tree of light widgets and writes it as "LightWidgetsDemo.png" in the build folder,
// so that a person can look at it: a dark background, a checkered image, two labels, a
// half-transparent panel holding a meter and a label, and a child that sticks out of its parent
// and is cut off at the parent's edge. The pixels that the drawing rules define are checked.

#include "Zelvo/GUI/LightWidgets/BitmapLightWidget.h"
#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/ColorDrawer.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Image.h"

#include "GUI/LightWidgetTestSupport.h"
#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace LightWidgetsDemoTests {

using namespace LightWidgetTest;
using namespace Zelvo::GUI::LightWidgets;
using Zelvo::Graphics::CColor;
using Zelvo::Graphics::CColorDrawer;

namespace {

const int kWidth = 320;
const int kHeight = 200;

// A plain panel of one colour at a place.
CGraphicsLightWidget* Panel(const C2DRectangle& area, const CColor& color)
{
    auto* drawer = new CColorDrawer(color, true);
    drawer->SetSize(C2DPoint(area.width, area.height));
    auto* panel = new CGraphicsLightWidget(drawer, true);
    panel->SetPosition(C2DPoint(area.x, area.y));
    return panel;
}

CTextLightWidget* Label(const C2DRectangle& area, const char* text, const CColor& color, int height)
{
    auto* label = new CTextLightWidget(true);
    Zelvo::Graphics::CFont font;
    font.SetFace("DejaVu Sans");
    font.SetHeight(height);
    label->GetGraphics().SetFont(font);
    label->GetGraphics().SetColor(color);
    label->GetGraphics().SetAutoSize(false);
    label->SetSize(C2DPoint(area.width, area.height));
    label->SetPosition(C2DPoint(area.x, area.y));
    label->GetText().SetValue(text);
    return label;
}

std::vector<int> RGB(const Zelvo::Graphics::IBitmap& bitmap, int x, int y)
{
    const std::uint32_t word = GraphicsTest::Word(bitmap.GetPixels(), kWidth, x, y);
    return {int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)};
}

} // namespace

TEST(LightWidgetsDemoTest, DrawsATreeOfLightWidgetsAsPNG)
{
    CGraphicsLightWidget* root = Panel(C2DRectangle(0, 0, kWidth, kHeight), CColor(28, 32, 44));
    std::unique_ptr<CGraphicsLightWidget> owner(root);

    // An image of 8 x 8 checks, 64 x 64.
    const std::unique_ptr<Zelvo::Graphics::ISharedImage> checks(GraphicsTest::MakeSharedImage(
        64, 64, [](int x, int y) { return ((x / 8 + y / 8) % 2 == 0) ? 0xFFE0E0E0u : 0xFF3070B0u; }));
    auto* image = new CBitmapLightWidget;
    image->GetGraphics().SetImage(checks.get(), nullptr);
    image->GetGraphics().FitToImage();
    image->SetPosition(C2DPoint(16, 40));
    root->AddChild(image, true);

    root->AddChild(Label(C2DRectangle(16, 8, 288, 24), "Light widgets", CColor(240, 220, 150), 16), true);
    root->AddChild(Label(C2DRectangle(16, 110, 64, 16), "image", CColor(160, 170, 190), 11), true);

    // A half-transparent panel over the image's right half, with a meter and a label in it.
    CGraphicsLightWidget* glass = Panel(C2DRectangle(48, 56, 150, 90), CColor(230, 80, 60));
    glass->SetOpacity(0.5f);
    root->AddChild(glass, true);
    glass->AddChild(Panel(C2DRectangle(120, 10, 14, 70), CColor(60, 220, 120)), true);
    glass->AddChild(Label(C2DRectangle(40, 36, 70, 16), "opacity 0.5", CColor(255, 255, 255), 11), true);

    // A frame whose child sticks out to the right and below: only the inside shows.
    CGraphicsLightWidget* frame = Panel(C2DRectangle(220, 40, 80, 80), CColor(70, 80, 110));
    root->AddChild(frame, true);
    frame->AddChild(Panel(C2DRectangle(40, 40, 80, 80), CColor(250, 200, 60)), true);
    root->AddChild(Label(C2DRectangle(220, 124, 90, 16), "clipped child", CColor(160, 170, 190), 11), true);

    Zelvo::Graphics::CDIBBitmap picture(C2DPoint(kWidth, kHeight), 32);
    {
        const std::unique_ptr<Zelvo::Graphics::IDrawSurface> surface(picture.CreateDrawSurface());
        root->GetRecursiveGraphics().Draw(*surface, nullptr);
    }
    const std::string path = "LightWidgetsDemo.png";
    ASSERT_TRUE(GraphicsTest::SaveBitmapAsPNG(picture, path));
    std::printf("light widgets demo written to %s\n", path.c_str());

    EXPECT_EQ((std::vector<int>{28, 32, 44}), RGB(picture, 5, 190));    // background
    EXPECT_EQ((std::vector<int>{224, 224, 224}), RGB(picture, 17, 41)); // first check of the image
    EXPECT_EQ((std::vector<int>{48, 112, 176}), RGB(picture, 26, 41));  // second check
    // The panel at alpha 128 over the background: (230 * 128 + 28 * 127) / 255 and so on.
    const std::vector<int> glassOverBackground = RGB(picture, 150, 140);
    const std::vector<int> expected{129, 56, 52};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], glassOverBackground[i], 2) << i;
    EXPECT_EQ((std::vector<int>{250, 200, 60}), RGB(picture, 299, 119)); // the child inside its frame
    EXPECT_EQ((std::vector<int>{28, 32, 44}), RGB(picture, 305, 100));   // cut off beyond it
}

} // namespace LightWidgetsDemoTests
