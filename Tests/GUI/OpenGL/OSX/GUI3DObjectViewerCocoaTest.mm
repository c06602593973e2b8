// The 3D object viewer: what redraws it and what it deletes, on a viewer without a window; then a
// colour surface drawn by a real viewer in a window under the test display (Mesa's software
// renderer), read back, checked on its pixels and written to "GUI3DObjectViewer.png" in the build
// folder for a person to look at.

#include "DataModel/GUIWidgets/GraphTestSupport.h"
#include "GUI/GUITestSupport.h"
#include "GUI/OpenGL/OSX/GLViewCapture.h"
#include "Zelvo/DataModel/GUIWidgets/OpenGL/3DObjects.h"
#include "Zelvo/GUI/OpenGL/OSX/GUI3DObjectViewer.h"

namespace GUI3DObjectViewerCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using Zelvo::DataModel::GUIWidgets::C3DColorSurface;
using Zelvo::GUI::OpenGL::C3DCompositeObject;
using Zelvo::GUI::OpenGL::CGUI3DObjectViewer;

class CCountingViewer : public CGUI3DObjectViewer
{
public:
    explicit CCountingViewer(Zelvo::GUI::OpenGL::I3DObject* root) : CGUI3DObjectViewer(root) {}
    void Invalidate() override
    {
        ++redraws;
        CGUI3DObjectViewer::Invalidate();
    }

    int redraws = 0;
};

// Notes its own deletion.
class CTracedObject : public C3DCompositeObject
{
public:
    explicit CTracedObject(std::vector<int>& deleted, int tag) : deleted(deleted), tag(tag) {}
    ~CTracedObject() override { deleted.push_back(tag); }

private:
    std::vector<int>& deleted;
    int tag;
};

TEST(GUI3DObjectViewer, RedrawsForSceneChangesThatReachItsRoot)
{
    CCountingViewer viewer(new C3DCompositeObject);
    auto* child = new C3DCompositeObject;
    child->SetVisible(false);
    viewer.GetRoot().AddChild(child);
    EXPECT_EQ(1, viewer.redraws) << "a child added";

    child->SetOpacity(0.5f);
    EXPECT_EQ(1, viewer.redraws) << "the opacity of a hidden object";
    child->SetVisible(true);
    EXPECT_EQ(2, viewer.redraws) << "shown";
    child->SetOpacity(0.25f);
    EXPECT_EQ(3, viewer.redraws) << "a visible object changed";

    viewer.GetRoot().SetVisible(false);
    const int hidden = viewer.redraws;
    child->SetOpacity(1.0f);
    EXPECT_EQ(hidden, viewer.redraws) << "below a hidden root";
}

TEST(GUI3DObjectViewer, DeletingTheViewerDeletesItsWholeScene)
{
    std::vector<int> deleted;
    {
        CGUI3DObjectViewer viewer(new CTracedObject(deleted, 0));
        auto* first = new CTracedObject(deleted, 1);
        viewer.GetRoot().AddChild(first);
        first->AddChild(new CTracedObject(deleted, 2));
        viewer.GetRoot().AddChild(new CTracedObject(deleted, 3));
    }
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3}), deleted);
}

class GUI3DObjectViewerView : public CWindowFixture
{
protected:
    static const int kWidth = 240;
    static const int kHeight = 180;

    CGUI3DObjectViewer& AddViewer()
    {
        viewer.reset(new CGUI3DObjectViewer(new C3DCompositeObject));
        viewer->SetSize(C2DPoint(kWidth, kHeight));
        EXPECT_TRUE(viewer->CreateInNativeView(*content));
        Display(); // binds the context to the view
        return *viewer;
    }

    void TearDown() override
    {
        viewer.reset();
        CWindowFixture::TearDown();
    }

    // Outlives the viewer, whose objects are bound to it.
    GraphTest::CSurface surface{[](float x, float y) { return x * y; }};
    std::unique_ptr<CGUI3DObjectViewer> viewer;
};

TEST_F(GUI3DObjectViewerView, DrawsAColourSurfaceAndReportsTheRenderer)
{
    CGUI3DObjectViewer& view = AddViewer();
    auto* object = new C3DColorSurface(surface);
    object->SetLowColor(CColor(255, 40, 0));
    object->SetHighColor(CColor(40, 120, 255));
    view.GetRoot().AddChild(object);
    ASSERT_TRUE(view.HasContext());
    EXPECT_STRNE("", view.GetVendor());
    EXPECT_STRNE("", view.GetRenderer());
    EXPECT_STRNE("", view.GetVersion());

    // The skin's default viewpoint: the unit cube of positions in front of the camera.
    view.SetPositionZ(-2.0f);
    NSBitmapImageRep* straight = GLViewTest::RenderAndCapture(view, kWidth, kHeight);
    ASSERT_NE(nil, straight);
    EXPECT_EQ(CColor(0, 0, 0), PixelAt(straight, 2, kHeight - 3)) << "bottom left stays clear";
    const CColor low = PixelAt(straight, kWidth / 2 + 3, kHeight / 2 - 3);
    EXPECT_GT(low.r, 200) << "the low corner sits at the origin, the view's centre";
    EXPECT_LT(low.b, 60);
    EXPECT_GT(GLViewTest::CountLit(straight), kWidth * kHeight / 8);

    // Turned and centred, for a person to look at.
    view.SetPositionX(-0.5f);
    view.SetPositionY(-0.4f);
    view.SetPositionZ(-2.6f);
    view.SetRotationX(-55.0f);
    view.SetRotationZ(-30.0f);
    NSBitmapImageRep* turned = GLViewTest::RenderAndCapture(view, kWidth, kHeight);
    ASSERT_NE(nil, turned);
    EXPECT_GT(GLViewTest::CountLit(turned), kWidth * kHeight / 10);

    // A hidden root leaves the view cleared.
    view.GetRoot().SetVisible(false);
    NSBitmapImageRep* hidden = GLViewTest::RenderAndCapture(view, kWidth, kHeight);
    ASSERT_NE(nil, hidden);
    EXPECT_EQ(0, GLViewTest::CountLit(hidden));

    EXPECT_TRUE(CocoaTest::WriteStackedPNG({straight, turned, hidden}, "GUI3DObjectViewer.png"));
    [straight release];
    [turned release];
    [hidden release];
}

} // namespace

} // namespace GUI3DObjectViewerCocoaTests
