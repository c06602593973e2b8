// A fixture skin with the four native elements opened into a real skin window: "TOOLTIP" with a
// fixed text and bound to a string, "PARAM_TOOLTIP", "TEXT_EDIT_BOX" and "PARAM_TEXT_EDIT_BOX",
// each bound by id to the skin's model. The tooltip areas the window registers are recorded at
// the platform and asked for their texts as the system would. The window is captured to
// "SkinEditElements.png" in the build folder for a person to look at.

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include "SkinEngine/SkinTestSupport.h"

#include <objc/runtime.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace SkinUIEditElementsCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using Zelvo::DataModel::GUIWidgets::CGUISysParamTextEditBox;
using Zelvo::DataModel::GUIWidgets::CGUISysStringEditBox;
using Zelvo::GUI::CastObjCFunction;
using Zelvo::SkinEngine::CGUISkinWindow;

// The tooltip areas registered on any view while installed: NSView's registration records its
// arguments, then does what it always does.
struct CToolTipArea
{
    id view;
    NSRect rect;
    id owner;
    void* userData;
    NSInteger tag;
};
std::vector<CToolTipArea> recordedAreas;
IMP platformAddToolTipRect = nullptr;

NSInteger RecordingAddToolTipRect(id self, SEL selector, NSRect rect, id owner, void* userData)
{
    const auto platform = CastObjCFunction<NSInteger (*)(id, SEL, NSRect, id, void*)>(platformAddToolTipRect);
    const NSInteger tag = platform(self, selector, rect, owner, userData);
    recordedAreas.push_back({self, rect, owner, userData, tag});
    return tag;
}

class SkinEditElements : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        Zelvo::GUI::TakeShownMessageBoxes();
        Method method = class_getInstanceMethod([NSView class], @selector(addToolTipRect:owner:userData:));
        platformAddToolTipRect = method_setImplementation(method, CastObjCFunction<IMP>(&RecordingAddToolTipRect));
        recordedAreas.clear();
    }

    void TearDown() override
    {
        skin.reset();
        Method method = class_getInstanceMethod([NSView class], @selector(addToolTipRect:owner:userData:));
        method_setImplementation(method, platformAddToolTipRect);
        CWindowFixture::TearDown();
    }

    // What the system gets for the area at the middle of its rectangle, or "(none)".
    static std::string Ask(const CToolTipArea& area)
    {
        const NSPoint middle = NSMakePoint(NSMidX(area.rect), NSMidY(area.rect));
        NSString* text = [area.owner view:area.view stringForToolTip:area.tag point:middle userData:area.userData];
        return text != nil ? [text UTF8String] : "(none)";
    }

    std::vector<std::string> TooltipTexts() const
    {
        std::vector<std::string> texts;
        for (const CToolTipArea& area : recordedAreas)
            texts.push_back(Ask(area));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    template <class W>
    static void Collect(NSView* view, std::vector<W*>& found)
    {
        if (auto* widget = dynamic_cast<W*>(Zelvo::GUI::WidgetOfView(view)))
            found.push_back(widget);
        NSArray* children = [view subviews];
        for (NSUInteger i = 0; i < [children count]; ++i)
            Collect(static_cast<NSView*>([children objectAtIndex:i]), found);
    }

    SkinTest::CTempFolder folder;
    std::unique_ptr<CGUISkinWindow> skin;
};

const char* const kFixtureSkin =
    "<SKIN width=\"260\" height=\"90\">"
    "<PARAM id=\"gain\" min=\"-60\" max=\"12\" default=\"-6\"/>"
    "<STRING id=\"name\" default=\"Kick\"/>"
    "<TOOLTIP text=\"Mixer\" tip_style=\"balloon\" delay_ms=\"300\"/>"
    "<PARAM_TOOLTIP param_id=\"gain\" value_format=\".1\" content=\"{value} dB\"/>"
    "<TOOLTIP string_id=\"name\" text=\"not shown\"/>"
    "<ROW>"
    "<PARAM_TEXT_EDIT_BOX param_id=\"gain\" value_format=\".2\" content=\"{value}\"/>"
    "<TEXT_EDIT_BOX string_id=\"name\" width=\"90\" height=\"24\" change_on_type=\"true\"/>"
    "</ROW>"
    "</SKIN>";

TEST_F(SkinEditElements, AFixtureSkinBuildsBindsAndIsCaptured)
{
    const std::string path = folder.Write("skin.xml", kFixtureSkin);
    skin.reset(new CGUISkinWindow);
    ASSERT_TRUE(skin->Open(*content, path.c_str(), true));
    EXPECT_TRUE(Zelvo::GUI::TakeShownMessageBoxes().empty());
    auto& objects = skin->GetSkinData().GetSkinModel().GetObjects();
    Zelvo::SkinEngine::IParamObject* gain = Zelvo::SkinEngine::GetParameterObject(objects, "gain", false);
    Zelvo::SkinEngine::IStringObject* name = Zelvo::SkinEngine::GetStringObject(objects, "name", false);
    ASSERT_NE(nullptr, gain);
    ASSERT_NE(nullptr, name);

    NSView* skinView = static_cast<NSView*>(skin->GetNativeHandle());
    std::vector<CGUISysParamTextEditBox*> paramBoxes;
    std::vector<CGUISysStringEditBox*> stringBoxes;
    Collect(skinView, paramBoxes);
    Collect(skinView, stringBoxes);
    ASSERT_EQ(1u, paramBoxes.size());
    ASSERT_EQ(1u, stringBoxes.size());
    CGUISysParamTextEditBox& gainBox = *paramBoxes[0];
    CGUISysStringEditBox& nameBox = *stringBoxes[0];
    EXPECT_EQ(C2DPoint(100, 20), gainBox.GetSize()) << "the default size";
    EXPECT_EQ(C2DPoint(90, 24), nameBox.GetSize());
    EXPECT_EQ(gain, gainBox.GetTextControl().GetTargetParam());
    EXPECT_EQ(name, nameBox.GetStringControl().GetTarget());
    EXPECT_STREQ("-6.00", [[static_cast<NSTextField*>(gainBox.GetNativeHandle()) stringValue] UTF8String]);
    EXPECT_STREQ("Kick", [[static_cast<NSTextField*>(nameBox.GetNativeHandle()) stringValue] UTF8String]);

    // The three tooltips are registered, bound, and read at each request.
    ASSERT_EQ(3u, recordedAreas.size());
    EXPECT_EQ((std::vector<std::string>{"-6.0 dB", "Kick", "Mixer"}), TooltipTexts());
    gain->SetValue(-3.0f);
    name->SetValue("Snare");
    EXPECT_EQ((std::vector<std::string>{"-3.0 dB", "Mixer", "Snare"}), TooltipTexts());

    // An edit in a box writes when editing ends, and that write is one gesture of the skin (an
    // undo step); an edit that writes nothing is none.
    Zelvo::DataModel::TICaptureValue<const char*>& typed = *gainBox.GetTextValue();
    typed.BeginCapture();
    EXPECT_FALSE(skin->GetSkinData().IsCaptured()) << "nothing written yet";
    typed.SetValue("4.5");
    EXPECT_TRUE(skin->GetSkinData().IsCaptured());
    typed.EndCapture();
    EXPECT_FALSE(skin->GetSkinData().IsCaptured());
    typed.BeginCapture();
    typed.SetValue("abc");
    EXPECT_FALSE(skin->GetSkinData().IsCaptured()) << "a text that names no value";
    typed.EndCapture();
    EXPECT_FLOAT_EQ(4.5f, gain->GetValue());
    EXPECT_STREQ("4.50", [[static_cast<NSTextField*>(gainBox.GetNativeHandle()) stringValue] UTF8String]);

    Display();
    ASSERT_TRUE(CocoaTest::WriteStackedPNG({CocoaTest::CaptureView([window contentView])}, "SkinEditElements.png"));
}

} // namespace

} // namespace SkinUIEditElementsCocoaTests
