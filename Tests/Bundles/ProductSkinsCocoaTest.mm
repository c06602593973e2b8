// Each variant's default skin opened in a skin window on the test display over a plug-in instance
// of the variant, the way the editor loads it: it opens without a message box at the size it asks
// for, its meters follow a render of noise, and it is captured to "ProductSkin<Variant>.png" in the
// build folder for a person to look at.

#include "Bundles/ProductSkinTestSupport.h"

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"
#include "Zelvo/SkinEngine/ModelFacets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ProductSkinsCocoaTests {

namespace {

using namespace ProductSkinTest;
using Zelvo::SkinEngine::CGUISkinWindow;

class ProductSkinsCocoaTest : public ::testing::TestWithParam<CVariant>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        Zelvo::GUI::TakeShownMessageBoxes();
        window = CocoaTest::OpenTestWindow(NSMakeRect(0, 0, 1200, 900), NSBorderlessWindowMask);
        content = Zelvo::GUI::AdaptNative([window contentView]);
        ASSERT_NE(nullptr, content);
    }
    void TearDown() override
    {
        // The skin's objects read the instance's: the skin goes first.
        skin.reset();
        instance.reset();
        [window orderOut:nil];
        [window close];
        [window release];
    }

    // The editor's steps: constants, pass 1, the plug-in's objects and actions, the view.
    bool Open()
    {
        instance.reset(new CProductInstance(GetParam()));
        if (!instance->assembled)
            return false;
        skin.reset(new CGUISkinWindow);
        Zelvo::Audio::Plugin::ExposePluginModelConstants(instance->Connections(), skin->GetVariables());
        const std::string path = instance->SkinPath();
        return skin->PreParse(path.c_str()) != nullptr &&
               exposure.Expose(instance->Connections(), skin->GetSkinData().GetSkinModel()) &&
               skin->Open(*content, path.c_str(), true);
    }

    Zelvo::System::CAutoreleasePool pool;
    NSWindow* window = nil;
    Zelvo::GUI::IWidget* content = nullptr;
    std::unique_ptr<CProductInstance> instance;
    CPluginExposure exposure;
    std::unique_ptr<CGUISkinWindow> skin;
};

TEST_P(ProductSkinsCocoaTest, OpensWithoutMessagesAndIsCaptured)
{
    ASSERT_TRUE(Open()) << (instance ? instance->assemblyError : "");
    std::string boxes;
    for (const Zelvo::GUI::CShownMessageBox& box : Zelvo::GUI::TakeShownMessageBoxes())
        boxes += std::string(box.title.GetString()) + ": " + box.text.GetString() + "\n";
    EXPECT_EQ("", boxes);

    // The size the skin asks for, wider than the analyser and the strips it lays out.
    const Zelvo::Core::C2DPoint size = skin->GetSize();
    EXPECT_GE(size.x, 900);
    EXPECT_GE(size.y, 600);

    NSView* view = static_cast<NSView*>(skin->GetNativeHandle());
    ASSERT_NE(nil, view);
    // Two seconds of noise, then the model's ticks until the master meter shows it.
    instance->RenderNoise(188);
    const int channels = instance->dsp->GetProcessInfo().GetInputs().GetCount();
    const std::string masterPeak =
        "dsp.output" + std::to_string(instance->dsp->GetOutputParamsInfo().GetCount() - 3 * channels);
    Zelvo::SkinEngine::IConstParamObject* meter = Zelvo::SkinEngine::GetConstParameterObject(
        skin->GetSkinData().GetSkinModel().GetObjects(), masterPeak.c_str(), false);
    ASSERT_NE(nullptr, meter) << masterPeak;
    EXPECT_TRUE(CocoaTest::RunUntil([meter] { return meter->GetValue() > -30.0f; })) << meter->GetValue();
    // For the picture only: half a second's worth more of the model's ticks draws the curves and
    // the meters' ballistics (nothing is asserted on it).
    EXPECT_TRUE(CocoaTest::RunTicks(50));
    [view setNeedsDisplay:YES];
    [window display];
    NSBitmapImageRep* capture = CocoaTest::CaptureView(view);
    ASSERT_NE(nil, capture);
    EXPECT_TRUE(CocoaTest::WriteStackedPNG({capture}, std::string("ProductSkin") + GetParam().name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Variants, ProductSkinsCocoaTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<CVariant>& info) { return std::string(info.param.name); });

} // namespace

} // namespace ProductSkinsCocoaTests
