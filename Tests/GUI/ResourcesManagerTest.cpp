/*
 * Checks the process-wide resources manager: one instance, the shared font manager, and what Clear
 * does to named objects and to cached images still in use.
 */
#include "Zelvo/GUI/ResourcesManager.h"
#include "Zelvo/Graphics/FontManager.h"
#include "Zelvo/Graphics/Image.h"

#include "Graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace ResourcesManagerTests {

using Zelvo::GUI::CResourcesManager;
using namespace GraphicsTest;

namespace {

// Counts its own destruction.
struct CTracked : public Zelvo::Core::IDestroy
{
    explicit CTracked(int& destroyed) : destroyed(destroyed) {}
    ~CTracked() override { ++destroyed; }
    int& destroyed;
};

} // namespace

TEST(ResourcesManagerTest, HoldsTheProcessWideCachesAndClearsItsNamedObjects)
{
    CResourcesManager* manager = CResourcesManager::GetInstance();
    EXPECT_EQ(manager, CResourcesManager::GetInstance());
    EXPECT_EQ(Zelvo::Graphics::CFontManager::GetInstance(), manager->GetFontManager());

    CPNGSpec spec;
    spec.rows.assign(1, std::vector<unsigned char>{1, 2, 3});
    const std::string path = WritePNG("resource.png", spec);
    std::unique_ptr<Zelvo::Graphics::ISharedImage> image(manager->GetGraphicResources().LoadImage(path.c_str(), nullptr));
    ASSERT_NE(nullptr, image);

    // Each tracked object keeps a reference to this local, so both must be destroyed before the
    // test returns: the first on replacement, the second in Clear.
    int destroyed = 0;
    manager->SetNamedObject("meter", new CTracked(destroyed));
    EXPECT_NE(nullptr, manager->GetNamedObject("meter"));
    // Names are case-sensitive.
    EXPECT_EQ(nullptr, manager->GetNamedObject("Meter"));
    manager->SetNamedObject("meter", new CTracked(destroyed)); // replaces and deletes the first
    EXPECT_EQ(1, destroyed);

    manager->Clear(false);
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(nullptr, manager->GetNamedObject("meter"));
    // One share is the image held here, the other the cache's.
    EXPECT_EQ(2, image->GetShareCount()); // still held here: the cache keeps its share
    image.reset();
    // The manager outlives this test, so it is cleared again once the image's outside share is
    // gone.
    manager->Clear(false);
}

} // namespace ResourcesManagerTests
