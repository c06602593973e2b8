// The 3D view element of a skin: refused inside another view without disturbing the enclosing
// one, its home viewpoint and ratios, the viewpoint it publishes and keeps persistent, the GL
// texts, a scene of skin elements drawn in a real window under the test display (Mesa), read
// back and written to "SkinView3D.png" in the build folder for a person to look at, and a skin
// file with a 3D view opened into a skin window.

#include "Zelvo/DataModel/GUIWidgets/OpenGL/3DObjects.h"
#include "Zelvo/GUI/OpenGL/OSX/GUI3DObjectViewer.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/SkinEngine/DynamicObjectsDictionary.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include "DataModel/GUIWidgets/GraphTestSupport.h"
#include "GUI/OpenGL/OSX/GLViewCapture.h"
#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace SkinUIView3DCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using Zelvo::Containers::CNamedAttributes;
using Zelvo::DataModel::GUIWidgets::C3DColorSurface;
using Zelvo::GUI::OpenGL::C3DCompositeObject;
using Zelvo::GUI::OpenGL::CGUI3DObjectViewer;
using Zelvo::GUI::OpenGL::I3DObject;
using Zelvo::SkinEngine::CSkinUIElementsHandler;
using Zelvo::SkinEngine::IConstStringObject;
using Zelvo::SkinEngine::IConstSurfaceObject;
using Zelvo::SkinEngine::IParamObject;
using Zelvo::SkinEngine::ISkinDynamicObjectsDictionary;
using SkinTest::Attributes;
typedef CSkinUIElementsHandler H;

// Records the ids added to a dictionary, in order.
class CAddedIds : public Zelvo::Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&>
{
public:
    void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override { ids.push_back(entry.id); }
    std::vector<std::string> ids;
};

// A skin driver whose widgets go into the content of a real window.
class SkinView3D : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        CSkinUIElementsHandler::CHandlerState state;
        state.parent.native = content;
        driver.Handler().SetState(state);
    }

    void TearDown() override
    {
        driver.window.skinData.Clear();
        CWindowFixture::TearDown();
    }

    bool Open(const char* name, H::OpenMember open, const CNamedAttributes& attributes)
    {
        driver.Handler().OpenElement(name);
        return (driver.Handler().*open)(attributes);
    }
    void Close(const char* name) { driver.Handler().CloseElement(name); }
    IParamObject* Published(const char* id)
    {
        return GetParameterObject(driver.Model().GetObjects(), id, false);
    }

    SkinUITest::CDriverFixture driver;
};

TEST_F(SkinView3D, AViewInsideAnotherIsRefusedAndTheEnclosingOneStays)
{
    ASSERT_TRUE(Open("VIEW_3D", &H::OnView3D, Attributes({})));
    I3DObject* outer = driver.Handler().GetCurrent3DObject();
    ASSERT_NE(nullptr, outer);
    IWidget* outerViewer = driver.Handler().GetCurrentParent().native;

    EXPECT_FALSE(Open("VIEW_3D", &H::OnView3D, Attributes({{"id", "inner"}})));
    EXPECT_EQ(outer, driver.Handler().GetCurrent3DObject()) << "creates nothing";
    Close("VIEW_3D");
    EXPECT_EQ(outer, driver.Handler().GetCurrent3DObject());
    EXPECT_EQ(outerViewer, driver.Handler().GetCurrentParent().native);

    ASSERT_TRUE(Open("GRID_3D", &H::OnGrid3D, Attributes({})));
    EXPECT_NE(outer, driver.Handler().GetCurrent3DObject());
    Close("GRID_3D");
    Close("VIEW_3D");
    EXPECT_EQ(nullptr, driver.Handler().GetCurrent3DObject());
    EXPECT_EQ(content, driver.Handler().GetCurrentParent().native);
    const std::vector<std::string> messages = driver.Messages();
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(), "E: Cannot instantiate a 3D viewer within another"));
}

TEST_F(SkinView3D, TheViewpointIsPublishedAndKeptWhenAsked)
{
    // Without transform attributes the view starts at the home viewpoint (0, 0, -2).
    ASSERT_TRUE(Open("VIEW_3D", &H::OnView3D, Attributes({{"persistent_viewpoint", "TRUE"}, {"id", "plain"}})));
    auto* plain = dynamic_cast<CGUI3DObjectViewer*>(driver.Handler().GetCurrentParent().native);
    ASSERT_NE(nullptr, plain);
    Close("VIEW_3D");
    EXPECT_EQ(0.0f, plain->GetPositionX());
    EXPECT_EQ(-2.0f, plain->GetPositionZ());
    EXPECT_EQ(0.0f, plain->GetRotationY());

    const CNamedAttributes attributes =
        Attributes({{"id", "view"}, {"persistent_viewpoint", "true"}, {"transform.rx", "30"}, {"transform.tz", "-3"},
                    {"x_ratio", "0.5"}, {"width", "160"}, {"height", "120"}});
    driver.Handler().NoteViewpointIds(attributes);
    for (const char* id : {"view.x_ratio", "view.vendor", "view.renderer"})
        driver.Model().GetExposure()->AddReference(id);
    ASSERT_TRUE(Open("VIEW_3D", &H::OnView3D, attributes));
    auto* viewer = dynamic_cast<CGUI3DObjectViewer*>(driver.Handler().GetCurrentParent().native);
    ASSERT_NE(nullptr, viewer);
    Close("VIEW_3D");
    EXPECT_NEAR(30.0f, viewer->GetRotationX(), 1e-4f);
    EXPECT_EQ(-3.0f, viewer->GetPositionZ());
    EXPECT_EQ(0.5f, viewer->GetScaleX());
    EXPECT_EQ(C2DPoint(160, 120), viewer->GetSize());

    CAddedIds persistent;
    driver.Model().GetPersistentObjects().GetAddedEvent().AddListener(&persistent);
    ASSERT_TRUE(driver.Handler().BuildWidgets());
    driver.Model().GetPersistentObjects().GetAddedEvent().RemoveListener(&persistent);
    EXPECT_EQ((std::vector<std::string>{"view.transform.rx", "view.transform.ry", "view.transform.rz",
                                        "view.transform.tx", "view.transform.ty", "view.transform.tz"}),
              persistent.ids);

    IParamObject* rx = Published("view.transform.rx");
    ASSERT_NE(nullptr, rx);
    EXPECT_EQ(-180.0f, rx->GetInfo().GetMin());
    EXPECT_NEAR(30.0f, rx->GetValue(), 1e-4f);
    rx->SetValue(45.0f);
    EXPECT_NEAR(45.0f, viewer->GetRotationX(), 1e-4f);
    GUITest::CCounter begins(rx->GetBeginCaptureEvent());
    viewer->GetCapture().BeginCapture();
    viewer->GetCapture().EndCapture();
    EXPECT_EQ(1, begins.count) << "the view's gestures are the parameter's edits";
    ASSERT_NE(nullptr, Published("view.x_ratio"));
    EXPECT_EQ(0.5f, Published("view.x_ratio")->GetValue());
    EXPECT_EQ(nullptr, Published("plain.transform.rx")) << "not referenced";

    // The GL texts once the view's context is bound.
    Display();
    IConstStringObject* vendor = GetConstStringObject(driver.Model().GetObjects(), "view.vendor", false);
    ASSERT_NE(nullptr, vendor);
    EXPECT_STRNE("", vendor->GetValue());
    EXPECT_NE(nullptr, GetConstStringObject(driver.Model().GetObjects(), "view.renderer", false));
    EXPECT_EQ(nullptr, GetConstStringObject(driver.Model().GetObjects(), "view.version", false));
}

TEST_F(SkinView3D, ASceneOfSkinElementsIsDrawn)
{
    const int width = 240, height = 180;
    GraphTest::CSurface wave([](float x, float y) {
        return 0.5f + 0.35f * std::sin(6.0f * x) * std::cos(5.0f * y);
    });
    ASSERT_TRUE(driver.Model().RegisterSurface("wave", static_cast<IConstSurfaceObject*>(&wave), 1, 0));
    ASSERT_TRUE(Open("VIEW_3D", &H::OnView3D,
                     Attributes({{"width", "240"}, {"height", "180"}, {"transform.tx", "-0.45"}, {"transform.ty", "-0.2"},
                                 {"transform.tz", "-2.7"}, {"transform.rx", "-40"}, {"transform.rz", "-20"},
                                 {"text_color", "#ffff00"}})));
    auto* viewer = dynamic_cast<CGUI3DObjectViewer*>(driver.Handler().GetCurrentParent().native);
    ASSERT_NE(nullptr, viewer);
    ASSERT_TRUE(Open("COLOR_SURFACE_3D", &H::OnColorSurface3D,
                     Attributes({{"surface_id", "wave"}, {"low_color", "#2040ff"}, {"high_color", "#ff4020"}, {"draw_style", "wireframe"},
                                 {"x_positions_count", "17"}, {"y_positions_count", "17"}})));
    Close("COLOR_SURFACE_3D");
    ASSERT_TRUE(Open("GRID_3D", &H::OnGrid3D, Attributes({{"opacity", "0.6"}})));
    Close("GRID_3D");
    Close("VIEW_3D");
    ASSERT_TRUE(driver.Handler().BuildWidgets());
    Display();

    NSBitmapImageRep* image = GLViewTest::RenderAndCapture(*viewer, width, height);
    ASSERT_NE(nil, image);
    EXPECT_GT(GLViewTest::CountLit(image), width * height / 20);
    EXPECT_TRUE(CocoaTest::WriteStackedPNG({image}, "SkinView3D.png"));
    [image release];
    driver.window.skinData.Clear(); // before the surface goes
}

// A skin file opened into a skin window: the parser reaches the 3D elements, the view is placed
// as a native widget of the skin and draws its scene.
class SkinFileWith3DView : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        Zelvo::GUI::SetMessageBoxesRecordOnly(true);
        Zelvo::GUI::TakeShownMessageBoxes();
    }

    void TearDown() override
    {
        skin.reset();
        CWindowFixture::TearDown();
    }

    bool Open(const std::string& text)
    {
        const std::string path = folder.Write("skin.xml", text);
        skin.reset(new Zelvo::SkinEngine::CGUISkinWindow);
        return skin->Open(*content, path.c_str(), true);
    }

    // The first 3D view among the views below the skin's.
    CGUI3DObjectViewer* FindViewer(NSView* view)
    {
        NSArray* children = [view subviews];
        for (NSUInteger i = 0; i < [children count]; ++i)
        {
            NSView* child = [children objectAtIndex:i];
            if (auto* viewer = dynamic_cast<CGUI3DObjectViewer*>(Zelvo::GUI::WidgetOfView(child)))
                return viewer;
            if (CGUI3DObjectViewer* found = FindViewer(child))
                return found;
        }
        return nullptr;
    }

    SkinTest::CTempFolder folder;
    std::unique_ptr<Zelvo::SkinEngine::CGUISkinWindow> skin;
};

TEST_F(SkinFileWith3DView, OpensAndDrawsItsScene)
{
    ASSERT_TRUE(Open("<SKIN width=\"200\" height=\"150\"><ROW><VIEW_3D id=\"view\" width=\"160\" height=\"120\" "
                     "transform.tx=\"-0.5\" transform.ty=\"-0.5\" transform.tz=\"-2.2\">"
                     "<COLOR_SURFACE_3D low_color=\"#ff0000\" high_color=\"#ff0000\"/><GRID_3D/></VIEW_3D></ROW></SKIN>"));
    EXPECT_TRUE(Zelvo::GUI::TakeShownMessageBoxes().empty());
    CGUI3DObjectViewer* viewer = FindViewer(static_cast<NSView*>(skin->GetNativeHandle()));
    ASSERT_NE(nullptr, viewer);
    EXPECT_EQ(C2DPoint(160, 120), viewer->GetSize());
    Display();
    NSBitmapImageRep* image = GLViewTest::RenderAndCapture(*viewer, 160, 120);
    ASSERT_NE(nil, image);
    EXPECT_EQ(CColor(255, 0, 0), PixelAt(image, 80, 60)) << "the surface fills the middle of the view";
    [image release];
}

TEST_F(SkinFileWith3DView, AnObjectOutsideTheViewFailsTheSkin)
{
    EXPECT_FALSE(Open("<SKIN><VIEW_3D><GRID_3D/></VIEW_3D><GRID_3D/></SKIN>"));
    EXPECT_FALSE(Open("<SKIN><VIEW_3D><VIEW_3D/></VIEW_3D></SKIN>"));
}

} // namespace

} // namespace SkinUIView3DCocoaTests
