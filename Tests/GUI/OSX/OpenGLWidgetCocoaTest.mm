// The OpenGL viewer: the wheel, the rotation setters and gestures on a widget without a window,
// then a real view in a real window under the test display (GNUstep's GL context over Mesa's
// software renderer): the GL strings, the GL state set up again on each resize, a drag that
// rotates, a drag step that turns nothing, a Control-drag that pans, a right click that resets,
// and the default scene read back and written to "OpenGLDefaultScene.png" in the build folder for
// a person to look at.

#include "GUI/GUITestSupport.h"
#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "GUI/OpenGL/OSX/GLViewCapture.h"
#include "Zelvo/GUI/OSX/OpenGLWidget.h"

#include <GL/gl.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace OpenGLWidgetCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using GUITest::CCounter;
using GUITest::CFakeMouseEvent;
using Zelvo::GUI::OpenGL::COpenGLWidget;

class CWheel : public IMouseWheelEvent
{
public:
    CWheel(int delta, bool shift) : delta(delta), shift(shift) {}
    const INativeEvent& GetNativeEvent() const override { return native; }
    int GetDelta() const override { return delta; }
    bool IsModifierDown(int modifier) const override { return shift && modifier == eModifierShift; }

    int delta;
    bool shift;
    Zelvo::GUI::Private::CDummyEvent native;
};

TEST(OpenGLWidget, TheWheelMovesAlongZWithinItsRange)
{
    const struct
    {
        float from;
        int delta;
        bool shift;
        float expected;
    } cases[] = {
        {-0.2f, 1, false, -0.5f}, {-0.2f, 1, true, -0.23f}, {-0.2f, -1, false, 0.0f},
        {-9.9f, 1, false, -10.0f}, {-0.2f, 0, false, -0.2f}, {-5.0f, -3, false, -4.1f},
    };
    COpenGLWidget widget;
    for (const auto& c : cases)
    {
        widget.SetPositionZ(c.from);
        CCounter begins(widget.GetCapture().GetBeginCaptureEvent());
        CCounter ends(widget.GetCapture().GetEndCaptureEvent());
        widget.GetMouseTarget().OnMouseWheel(CWheel(c.delta, c.shift));
        EXPECT_NEAR(c.expected, widget.GetPositionZ(), 1e-6f) << c.from << " by " << c.delta;
        EXPECT_EQ(1, begins.count);
        EXPECT_EQ(1, ends.count);
    }
    // The setters themselves are not clamped.
    widget.SetPositionZ(-20.0f);
    EXPECT_EQ(-20.0f, widget.GetPositionZ());
}

TEST(OpenGLWidget, RotationsAreGivenInDegreesAndSettersNotifyRealChanges)
{
    COpenGLWidget widget;
    CCounter rotated(widget.GetRotationXEvent());
    widget.SetRotationX(90.0f);
    EXPECT_NEAR(90.0f, widget.GetRotationX(), 1e-4f);
    EXPECT_EQ(1, rotated.count);
    widget.SetRotationX(90.0f);
    widget.SetRotationX(NAN);
    EXPECT_EQ(1, rotated.count);
    EXPECT_NEAR(90.0f, widget.GetRotationX(), 1e-4f);

    CCounter moved(widget.GetPositionYEvent());
    widget.SetScaleY(2.0f);
    EXPECT_EQ(2.0f, widget.GetScaleY());
    EXPECT_EQ(0, moved.count);

    // A reset notifies all six events, changed or not.
    std::vector<std::unique_ptr<CCounter>> counters;
    for (Zelvo::Core::CEventProvider* event :
         {&widget.GetPositionXEvent(), &widget.GetPositionYEvent(), &widget.GetPositionZEvent(),
          &widget.GetRotationXEvent(), &widget.GetRotationYEvent(), &widget.GetRotationZEvent()})
        counters.emplace_back(new CCounter(*event));
    widget.SetHomeRotationY(45.0f);
    widget.SetHomePositionZ(-6.0f);
    widget.ResetView();
    for (const auto& counter : counters)
        EXPECT_EQ(1, counter->count);
    EXPECT_NEAR(0.0f, widget.GetRotationX(), 1e-6f);
    EXPECT_NEAR(45.0f, widget.GetRotationY(), 1e-4f);
    EXPECT_EQ(-6.0f, widget.GetPositionZ());
}

// Notes the viewport each InitGL set up.
class CInitCountingWidget : public COpenGLWidget
{
public:
    void InitGL() override
    {
        COpenGLWidget::InitGL();
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        viewports.push_back(C2DPoint(viewport[2], viewport[3]));
    }

    std::vector<C2DPoint> viewports;
};

class OpenGLView : public CWindowFixture
{
protected:
    template <class Widget = COpenGLWidget>
    Widget& AddViewer(const C2DRectangle& area)
    {
        viewer.reset(new Widget);
        viewer->SetPosition(C2DPoint(area.x, area.y));
        viewer->SetSize(C2DPoint(area.width, area.height));
        EXPECT_TRUE(viewer->CreateInNativeView(*content));
        Display(); // binds the context to the view
        return static_cast<Widget&>(*viewer);
    }

    NSEvent* MouseWith(NSEventType type, int x, int y, NSUInteger flags)
    {
        return [NSEvent mouseEventWithType:type
                                  location:At(x, y)
                             modifierFlags:flags
                                 timestamp:0
                              windowNumber:[window windowNumber]
                                   context:nil
                               eventNumber:0
                                clickCount:1
                                  pressure:1.0f];
    }

    void Drag(int fromX, int fromY, int toX, int toY, NSUInteger flags = 0)
    {
        Send(MouseWith(NSLeftMouseDown, fromX, fromY, flags));
        Send(MouseWith(NSLeftMouseDragged, (fromX + toX) / 2, (fromY + toY) / 2, flags));
        Send(MouseWith(NSLeftMouseDragged, toX, toY, flags));
        Send(MouseWith(NSLeftMouseUp, toX, toY, flags));
    }

    void TearDown() override
    {
        viewer.reset();
        CWindowFixture::TearDown();
    }

    std::unique_ptr<COpenGLWidget> viewer;
};

TEST_F(OpenGLView, TheContextReportsItsRenderer)
{
    COpenGLWidget& widget = AddViewer(C2DRectangle(10, 10, 200, 150));
    ASSERT_TRUE(widget.HasContext());
    EXPECT_STRNE("", widget.GetVendor());
    EXPECT_STRNE("", widget.GetVersion());
    EXPECT_STRNE("", widget.GetRenderer());
    std::printf("GL: %s / %s / %s\n", widget.GetVendor(), widget.GetRenderer(), widget.GetVersion());
}

TEST_F(OpenGLView, ADragRotatesAControlDragPansAndARightClickResets)
{
    COpenGLWidget& widget = AddViewer(C2DRectangle(10, 10, 200, 150));
    widget.SetPositionZ(-6.0f);
    CCounter rotatedX(widget.GetRotationXEvent());
    CCounter rotatedY(widget.GetRotationYEvent());
    CCounter begins(widget.GetCapture().GetBeginCaptureEvent());
    CCounter ends(widget.GetCapture().GetEndCaptureEvent());

    // A horizontal drag turns about the vertical axis.
    Drag(60, 85, 140, 85);
    EXPECT_GT(std::fabs(widget.GetRotationY()), 10.0f);
    EXPECT_NEAR(0.0f, widget.GetRotationX(), 1.0f);
    EXPECT_EQ(2, rotatedY.count) << "one per drag step";
    EXPECT_EQ(2, rotatedX.count);
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(1, ends.count);

    // With Control the object follows the pointer in its plane instead.
    const float rotationY = widget.GetRotationY();
    Drag(60, 85, 140, 45, NSControlKeyMask);
    EXPECT_GT(widget.GetPositionX(), 0.5f);
    EXPECT_GT(widget.GetPositionY(), 0.5f) << "upwards on screen is +y";
    EXPECT_EQ(rotationY, widget.GetRotationY());

    std::vector<std::unique_ptr<CCounter>> counters;
    for (Zelvo::Core::CEventProvider* event :
         {&widget.GetPositionXEvent(), &widget.GetPositionYEvent(), &widget.GetPositionZEvent(),
          &widget.GetRotationXEvent(), &widget.GetRotationYEvent(), &widget.GetRotationZEvent()})
        counters.emplace_back(new CCounter(*event));
    Send(MouseWith(NSRightMouseDown, 100, 85, 0));
    Send(MouseWith(NSRightMouseUp, 100, 85, 0));
    for (const auto& counter : counters)
        EXPECT_EQ(1, counter->count);
    EXPECT_EQ(0.0f, widget.GetPositionX());
    EXPECT_EQ(0.0f, widget.GetRotationY());
}

// Each change of the view's size sets the GL state up again, once, for the new size; a size set
// again unchanged does not.
TEST_F(OpenGLView, EveryResizeRunsInitGLOnceWithTheNewSize)
{
    CInitCountingWidget& widget = AddViewer<CInitCountingWidget>(C2DRectangle(10, 10, 200, 150));
    ASSERT_TRUE(widget.HasContext());
    ASSERT_EQ(std::vector<C2DPoint>{C2DPoint(200, 150)}, widget.viewports) << "bound to the view when first drawn";
    std::vector<C2DPoint> expected = widget.viewports;
    for (const C2DPoint& size : {C2DPoint(120, 90), C2DPoint(120, 90), C2DPoint(160, 40), C2DPoint(300, 180)})
    {
        if (size != expected.back())
            expected.push_back(size);
        widget.SetSize(size);
        EXPECT_EQ(expected, widget.viewports) << size.x << " x " << size.y;
        Display();
        EXPECT_EQ(expected, widget.viewports) << "drawing sets nothing up again";
    }
}

// A drag step whose two trackball vectors coincide turns nothing, but the pointer's place still
// counts as the drag's last point: a pan that follows starts there.
TEST_F(OpenGLView, ADragStepWithCoincidentTrackballVectorsTurnsNothing)
{
    COpenGLWidget& widget = AddViewer(C2DRectangle(10, 10, 200, 150));
    widget.SetPositionZ(-6.0f); // the trackball's centre at the view's middle, (100, 75)
    std::vector<std::unique_ptr<CCounter>> rotated;
    for (Zelvo::Core::CEventProvider* event : {&widget.GetRotationXEvent(), &widget.GetRotationYEvent(), &widget.GetRotationZEvent()})
        rotated.emplace_back(new CCounter(*event));
    const auto rotations = [&] {
        int count = 0;
        for (const auto& counter : rotated)
            count += counter->count;
        return count;
    };

    // No movement at all.
    Send(MouseWith(NSLeftMouseDown, 70, 85, 0));
    Send(MouseWith(NSLeftMouseDragged, 70, 85, 0));
    EXPECT_EQ(0, rotations());
    EXPECT_EQ(0.0f, widget.GetRotationX());
    EXPECT_EQ(0.0f, widget.GetRotationY());
    Send(MouseWith(NSLeftMouseUp, 70, 85, 0));

    // A pan from the view's point (190, 3) to (150, 40), with Control all the way.
    const auto panFrom = [&](int x, int y, std::initializer_list<C2DPoint> before) {
        widget.SetPositionX(0.0f);
        widget.SetPositionY(0.0f);
        Send(MouseWith(NSLeftMouseDown, 10 + x, 10 + y, 0));
        for (const C2DPoint& p : before)
            Send(MouseWith(NSLeftMouseDragged, 10 + p.x, 10 + p.y, 0));
        Send(MouseWith(NSLeftMouseDragged, 10 + 150, 10 + 40, NSControlKeyMask));
        Send(MouseWith(NSLeftMouseUp, 10 + 150, 10 + 40, NSControlKeyMask));
        return std::make_pair(widget.GetPositionX(), widget.GetPositionY());
    };
    const auto direct = panFrom(190, 3, {});
    ASSERT_GT(std::fabs(direct.first), 0.1f);
    ASSERT_GT(std::fabs(direct.second), 0.1f);
    // Pressed at (180, 11) and moved to (190, 3): both lie outside the trackball's sphere on one
    // ray from its centre, so both give one vector.
    const int before = rotations();
    const auto afterStep = panFrom(180, 11, {C2DPoint(190, 3)});
    EXPECT_EQ(before, rotations()) << "the step turned nothing";
    EXPECT_EQ(0.0f, widget.GetRotationX());
    EXPECT_EQ(0.0f, widget.GetRotationY());
    EXPECT_FLOAT_EQ(direct.first, afterStep.first) << "the pan started where the step ended";
    EXPECT_FLOAT_EQ(direct.second, afterStep.second);
}

TEST_F(OpenGLView, AViewOnePixelWideIgnoresDrags)
{
    COpenGLWidget& widget = AddViewer(C2DRectangle(10, 10, 1, 150));
    CCounter rotated(widget.GetRotationYEvent());
    Drag(10, 20, 10, 120);
    EXPECT_EQ(0, rotated.count);
    EXPECT_EQ(0.0f, widget.GetRotationX());
}

TEST_F(OpenGLView, TheDefaultSceneIsDrawnAndWrittenForAPerson)
{
    const int width = 240, height = 160;
    COpenGLWidget& widget = AddViewer(C2DRectangle(0, 0, width, height));
    widget.SetPositionZ(-7.0f);
    widget.SetRotationX(20.0f);
    widget.SetRotationY(-30.0f);
    NSBitmapImageRep* image = GLViewTest::RenderAndCapture(widget, width, height);
    ASSERT_NE(nil, image);
    EXPECT_EQ(CColor(0, 0, 0), PixelAt(image, 2, 2)) << "the background is clear";
    EXPECT_GT(GLViewTest::CountLit(image), width * height / 10) << "the pyramid and the cube cover part of the view";
    EXPECT_TRUE(CocoaTest::WriteStackedPNG({image}, "OpenGLDefaultScene.png"));
    [image release];
}

} // namespace

} // namespace OpenGLWidgetCocoaTests
