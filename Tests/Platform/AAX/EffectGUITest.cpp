/*
 * Checks how the editor base reacts when a host gives it a view container, replaces it or takes it
 * away. CTestEditor overrides the view operations and logs each one together with whether the
 * container could be reached at that moment. The second test covers the link to the parameter
 * object, which is set once, and the view size the base reports.
 */
#include "AAX/EffectGUI.h"
#include "AAX/EffectParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EffectGUITests {

namespace {

class CFakeContainer : public AAX_IViewContainer
{
public:
    int32_t GetType() const override { return AAX_eViewContainer_Cocoa; }
    // Returns its own address because the editor needs some pointer that is not null.
    void* GetPtr() const override { return const_cast<CFakeContainer*>(this); }
    AAX_Result SetViewSize(const AAX_Point&) override { return AAX_SUCCESS; }
};

// Records the view operations the base runs, with the container type seen at each.
class CTestEditor : public AAX_CEffectGUI
{
public:
    std::vector<std::string> calls;
    AAX_IEffectParameters* Parameters() const { return GetEffectParameters(); }

protected:
    void CreateViewContainer() override { Record("create container"); }
    void CreateViewContents() override { Record("create contents"); }
    void DeleteViewContainer() override { Record("delete container"); }

private:
    void Record(const char* what)
    {
        // The suffix proves that the container is set before the create calls and cleared only
        // after the delete call.
        calls.push_back(std::string(what) + (GetViewContainerType() == AAX_eViewContainer_Cocoa && GetViewContainerPtr() != nullptr ? " in view" : ""));
    }
};

TEST(EffectGUITest, RunsTheViewOperationsAroundEachContainer)
{
    CTestEditor editor;
    CFakeContainer first;
    CFakeContainer second;
    // No container is set yet, so this call must not log a delete.
    EXPECT_EQ(editor.SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(editor.SetViewContainer(&first), AAX_SUCCESS);
    // Replacing a container directly has to close the first view before the second one is created.
    EXPECT_EQ(editor.SetViewContainer(&second), AAX_SUCCESS);
    EXPECT_EQ(editor.SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"create container in view", "create contents in view", "delete container in view",
                                                      "create container in view", "create contents in view", "delete container in view"}));
}

TEST(EffectGUITest, KnowsItsParameterObjectOnceAndHasNoSizeOfItsOwn)
{
    CTestEditor editor;
    AAX_CEffectParameters parameters;
    EXPECT_EQ(editor.Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(editor.Initialize(&parameters), AAX_SUCCESS);
    // The refused second call leaves the first parameter object in place.
    EXPECT_EQ(editor.Initialize(&parameters), AAX_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(editor.Parameters(), &parameters);

    // Starts away from zero, so the zeros below must have been written by GetViewSize.
    AAX_Point size = {5.0f, 5.0f};
    EXPECT_EQ(editor.GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.vert, 0.0f);
    EXPECT_EQ(size.horz, 0.0f);
    EXPECT_EQ(editor.GetViewSize(nullptr), AAX_ERROR_NULL_OBJECT);
}

} // namespace

} // namespace EffectGUITests
