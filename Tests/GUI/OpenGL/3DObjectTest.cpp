/*
 * Checks how a tree of 3D objects draws itself, reports changes upward and is freed. Drawing is
 * compared as text: the OpenGL calls land in GLCallRecorder, and Trace turns them into one string
 * that shows the nesting of pushes, translations, vertices and pops. The recorded calls are shared
 * state, so a test clears them right before each render it examines. Changes are counted by a
 * command, either registered on the root's event or handed to a scene as its redraw.
 */
#include "Zelvo/GUI/OpenGL/3DObject.h"

#include "Support/GLCallRecorder.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace Object3DTests {

using Zelvo::GUI::OpenGL::C3DCompositeObject;
using Zelvo::GUI::OpenGL::C3DObjectBase;
using Zelvo::GUI::OpenGL::C3DScene;
using Zelvo::GUI::OpenGL::I3DObject;

namespace {

// Draws one vertex carrying its tag, and counts the live objects.
class CTagObject : public C3DObjectBase
{
public:
    explicit CTagObject(float tag) : tag(tag) { ++Live(); }
    ~CTagObject() override { --Live(); }
    static int& Live()
    {
        // One count for the whole process, so the exact 2 and 0 expected in the scene test also
        // need the objects of earlier tests to be gone.
        static int live = 0;
        return live;
    }
    // A setting of the object, as the skin objects have.
    void Touch() { OnChildChanged(); }

protected:
    void Draw() override { glVertex3f(tag, 0, 0); }

private:
    float tag;
};

// The calls as names, a vertex as its tag.
std::string Trace()
{
    std::string trace;
    for (const GLCallRecorder::CCall& call : GLCallRecorder::Calls())
    {
        // Tags and x offsets are cut to whole numbers and the other coordinates are dropped. Other
        // calls lose just their two-letter prefix: glPopMatrix becomes PopMatrix.
        if (call.name == "glVertex3f")
            trace += std::to_string(int(call.args[0])) + " ";
        else if (call.name == "glTranslatef")
            trace += "T(" + std::to_string(int(call.args[0])) + ") ";
        else
            trace += call.name.substr(2) + " ";
    }
    return trace;
}

struct CRedrawCount : Zelvo::Core::ICommand
{
    void Execute() override { ++count; }
    int count = 0;
};

} // namespace

TEST(C3DObjectTest, RenderDrawsVisibleChildrenInsideEachTranslation)
{
    CTagObject root(1);
    CTagObject* a = new CTagObject(2);
    CTagObject* b = new CTagObject(3);
    CTagObject* c = new CTagObject(4);
    root.AddChild(a);
    root.AddChild(b);
    b->AddChild(c);
    a->SetPosition(10, 0, 0);
    GLCallRecorder::Clear();
    root.Render();
    EXPECT_EQ("PushMatrix T(0) 1 PushMatrix T(10) 2 PopMatrix PushMatrix T(0) 3 PushMatrix T(0) 4 PopMatrix PopMatrix "
              "PopMatrix ",
              Trace());

    b->SetVisible(false);
    // c is visible by its own flag, yet 4 must stay out of the trace because its parent b is
    // hidden.
    c->SetVisible(true);
    GLCallRecorder::Clear();
    root.Render();
    EXPECT_EQ("PushMatrix T(0) 1 PushMatrix T(10) 2 PopMatrix PopMatrix ", Trace()) << "a hidden object hides its subtree";
}

TEST(C3DObjectTest, ChangesTravelUpThroughVisibleObjectsOnly)
{
    CTagObject root(0);
    CTagObject* child = new CTagObject(1);
    CRedrawCount changes;
    root.GetChangedEvent().AddListener(&changes);
    root.AddChild(child);
    EXPECT_EQ(1, changes.count) << "a child added";

    // The steps share two objects and depend on their order. Setting 0.5 again fires nothing, and
    // while the child is hidden its opacity and settings stay quiet, but a move still fires.
    const struct
    {
        const char* what;
        std::function<void()> change;
        int fired;
    } steps[] = {
        {"opacity while visible", [&] { child->SetOpacity(0.5f); }, 1},
        {"the same opacity", [&] { child->SetOpacity(0.5f); }, 0},
        {"hidden", [&] { child->SetVisible(false); }, 1},
        {"opacity while hidden", [&] { child->SetOpacity(0.25f); }, 0},
        {"a setting while hidden", [&] { child->Touch(); }, 0},
        {"moved while hidden", [&] { child->SetPosition(1, 2, 3); }, 1},
        {"shown", [&] { child->SetVisible(true); }, 1},
        {"a setting while visible", [&] { child->Touch(); }, 1},
        {"the parent hidden", [&] { root.SetVisible(false); }, 1},
        {"the child's setting under a hidden parent", [&] { child->Touch(); }, 0},
    };
    for (const auto& step : steps)
    {
        changes.count = 0;
        step.change();
        EXPECT_EQ(step.fired, changes.count) << step.what;
    }
    // The value set while hidden was stored even though no change was reported.
    EXPECT_FLOAT_EQ(0.25f, child->GetOpacity());
    // The counter is declared after root and so dies first; its address must not stay in root's
    // event.
    root.GetChangedEvent().RemoveListener(&changes);
}

TEST(C3DSceneTest, DrawsAVisibleRootRedrawsOnChangesAndDeletesTheScene)
{
    CRedrawCount redraws;
    {
        C3DCompositeObject* root = new C3DCompositeObject;
        C3DScene scene(root, redraws);
        CTagObject* object = new CTagObject(7);
        CTagObject* grandchild = new CTagObject(8);
        // Joined before object hangs under root, so this addition is not reported and the count
        // below is 1, not 2.
        object->AddChild(grandchild);
        root->AddChild(object);
        EXPECT_EQ(1, redraws.count) << "an object added after the viewer was shown";
        EXPECT_EQ(2, CTagObject::Live());

        GLCallRecorder::Clear();
        scene.DrawScene();
        EXPECT_EQ("PushMatrix T(0) PushMatrix T(0) 7 PushMatrix T(0) 8 PopMatrix PopMatrix PopMatrix ", Trace());

        object->SetVisible(false);
        // Hiding the object is itself a change, so the count restarts after it.
        redraws.count = 0;
        object->SetOpacity(0.5f);
        EXPECT_EQ(0, redraws.count) << "the opacity of a hidden object";
        object->SetVisible(true);
        EXPECT_EQ(1, redraws.count);

        root->SetVisible(false);
        GLCallRecorder::Clear();
        scene.DrawScene();
        EXPECT_TRUE(GLCallRecorder::Calls().empty()) << "a hidden root draws nothing";
    }
    EXPECT_EQ(0, CTagObject::Live()) << "the scene deleted every object";
}

} // namespace Object3DTests
