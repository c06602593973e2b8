// The editor bridge with a recording plug-in GUI, a recording host container and a parameter
// object that answers 'igui' as a test says, on the test display (the private window is real).

#include "Support/CocoaTestSupport.h"
#include "ZelvoExt/AAXPlugin/PluginGUI.h"
#include "ZelvoExt/AAXPlugin/PluginParameters.h"

#include "Zelvo/Audio/Plugin/PluginGUI.h"

#include <cstring>
#include <memory>
#include <vector>

namespace PluginGUICocoaTests {

namespace {

using Zelvo::Core::C2DPoint;
using ZelvoExt::AAXPlugin::CAAXPluginGUI;

// Opens by taking the parent as its view.
class CRecordingGUI : public Zelvo::Audio::Plugin::CHeadlessPluginGUI
{
public:
    bool Open(void* parent) override
    {
        parents.push_back(parent);
        view = parent;
        return parent != nullptr;
    }
    void Close() override
    {
        ++closes;
        view = nullptr;
    }
    void SetVisible(bool visible) override { shown = visible; }
    C2DPoint GetSize() override { return size; }
    void* GetNativeHandle() override { return view; }
    Zelvo::Core::IEventProvider& GetSizeChangedEvent() override { return sizeChanged; }

    void Resize(const C2DPoint& newSize)
    {
        size = newSize;
        sizeChanged.Notify();
    }

    std::vector<void*> parents;
    void* view = nullptr;
    int closes = 0;
    bool shown = false;
    C2DPoint size = C2DPoint(320, 180);
    Zelvo::Core::CEventProvider sizeChanged;
};

class CRecordingContainer : public AAX_IViewContainer
{
public:
    explicit CRecordingContainer(int32_t type = AAX_eViewContainer_Cocoa) : type(type)
    {
        view = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)];
    }
    ~CRecordingContainer() override { [view release]; }
    int32_t GetType() const override { return type; }
    void* GetPtr() const override { return view; }
    AAX_Result SetViewSize(const AAX_Point& size) override
    {
        sizes.push_back(size);
        return AAX_SUCCESS;
    }

    int32_t type;
    NSView* view;
    std::vector<AAX_Point> sizes;
};

// Answers 'igui' with the pointer it holds, or fails when asked to.
class CParameters : public AAX_CEffectParameters
{
public:
    AAX_Result GetCustomData(AAX_CTypeID block, uint32_t size, void* data, uint32_t* written) override
    {
        if (block != ZelvoExt::AAXPlugin::kPluginGUIDataID)
            return AAX_CEffectParameters::GetCustomData(block, size, data, written);
        ++requests;
        if (fail || size != sizeof gui)
            return AAX_ERROR_NULL_OBJECT;
        std::memcpy(data, &gui, sizeof gui);
        *written = sizeof gui;
        return AAX_SUCCESS;
    }

    Zelvo::Audio::Plugin::IPluginGUI* gui = nullptr;
    bool fail = false;
    int requests = 0;
};

class CEditor : public CAAXPluginGUI
{
public:
    using CAAXPluginGUI::CreateViewContainer;
    using CAAXPluginGUI::DeleteViewContainer;
};

class EditorBridge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        parameters.gui = &gui;
        editor.reset(new CEditor);
        ASSERT_EQ(AAX_SUCCESS, editor->Initialize(&parameters));
    }

    AAX_Point ViewSize()
    {
        AAX_Point size = {-1.0f, -1.0f};
        EXPECT_EQ(AAX_SUCCESS, editor->GetViewSize(&size));
        return size;
    }

    CRecordingGUI gui;
    CParameters parameters;
    CRecordingContainer container;
    std::unique_ptr<CEditor> editor;
};

TEST_F(EditorBridge, TheSizeOpensTheGUIOnceInAHiddenWindow)
{
    EXPECT_EQ(AAX_ERROR_NULL_OBJECT, editor->GetViewSize(nullptr));
    const AAX_Point size = ViewSize();
    EXPECT_EQ(180.0f, size.vert);
    EXPECT_EQ(320.0f, size.horz);
    ASSERT_EQ(1u, gui.parents.size());
    NSView* parent = static_cast<NSView*>(gui.parents[0]);
    ASSERT_TRUE([parent isKindOfClass:[NSView class]]);
    NSWindow* window = [parent window];
    ASSERT_NE(nil, window);
    EXPECT_FALSE([window isVisible]);
    EXPECT_LE(1.0, [window frame].size.width);

    ViewSize();
    EXPECT_EQ(1u, gui.parents.size()) << "already open";

    // The host's container takes the GUI over; deleting the editor leaves that GUI open.
    ASSERT_EQ(AAX_SUCCESS, editor->SetViewContainer(&container));
    EXPECT_EQ(container.view, gui.GetNativeHandle());
    EXPECT_TRUE(gui.shown);
}

TEST_F(EditorBridge, OneSizeListenerFollowsTheGUIHeightFirst)
{
    ASSERT_EQ(AAX_SUCCESS, editor->SetViewContainer(&container));
    editor->CreateViewContainer();
    gui.Resize(C2DPoint(400, 250));
    ASSERT_EQ(1u, container.sizes.size()) << "exactly one listener";
    EXPECT_EQ(250.0f, container.sizes[0].vert);
    EXPECT_EQ(400.0f, container.sizes[0].horz);
    EXPECT_EQ(container.view, gui.parents.back());

    ASSERT_EQ(AAX_SUCCESS, editor->SetViewContainer(nullptr));
    EXPECT_EQ(1, gui.closes);
    gui.Resize(C2DPoint(10, 10));
    EXPECT_EQ(1u, container.sizes.size()) << "no listener after the container went";
}

TEST_F(EditorBridge, AContainerOfAnotherKindIsLeftAlone)
{
    CRecordingContainer other(AAX_eViewContainer_None + 7);
    ASSERT_EQ(AAX_SUCCESS, editor->SetViewContainer(&other));
    EXPECT_TRUE(gui.parents.empty());
    gui.Resize(C2DPoint(5, 5));
    EXPECT_TRUE(other.sizes.empty());
}

TEST_F(EditorBridge, WithoutAGUIEveryOperationIsANoOp)
{
    for (const bool fail : {false, true})
    {
        parameters.gui = nullptr;
        parameters.fail = fail;
        std::unique_ptr<CEditor> bare(new CEditor);
        ASSERT_EQ(AAX_SUCCESS, bare->Initialize(&parameters));
        AAX_Point size = {-1.0f, -1.0f};
        EXPECT_EQ(AAX_SUCCESS, bare->GetViewSize(&size));
        EXPECT_EQ(0.0f, size.vert);
        EXPECT_EQ(0.0f, size.horz);
        EXPECT_EQ(AAX_SUCCESS, bare->SetViewContainer(&container));
        bare->DeleteViewContainer();
        bare.reset();
        EXPECT_TRUE(gui.parents.empty());
        EXPECT_EQ(0, gui.closes);
        EXPECT_LT(0, parameters.requests);
    }
    AAX_Point size = {-1.0f, -1.0f};
    CEditor unconnected;
    EXPECT_EQ(AAX_SUCCESS, unconnected.GetViewSize(&size));
    EXPECT_EQ(0.0f, size.horz);
}

TEST_F(EditorBridge, DeletingTheContainerWithoutOneClosesTheGUI)
{
    editor->DeleteViewContainer();
    EXPECT_EQ(1, gui.closes);
    EXPECT_TRUE(gui.parents.empty());
}

TEST_F(EditorBridge, AnEditorDeletedWithItsContainerLeavesNoListener)
{
    ASSERT_EQ(AAX_SUCCESS, editor->SetViewContainer(&container));
    editor.reset();
    gui.Resize(C2DPoint(200, 100)); // would reach the deleted editor
    EXPECT_TRUE(container.sizes.empty());
    EXPECT_EQ(0, gui.closes) << "the GUI lives in the host's view";
}

TEST_F(EditorBridge, AnEditorDeletedWithTheGUIInItsWindowClosesIt)
{
    ViewSize();
    editor.reset();
    EXPECT_EQ(1, gui.closes);
    EXPECT_EQ(nullptr, gui.GetNativeHandle());
}

} // namespace

} // namespace PluginGUICocoaTests
