/*
 * Checks collections that store concrete elements but hand them out through an interface, and an
 * adapter that deletes one object through a common destroy interface. The element type counts its
 * live instances, so the tests can see that everything is released. Elements are reached both
 * through GetAt and through the underlying storage, which the owner uses to resize and fill a
 * collection.
 */
#include "Zelvo/CoreUtilities/Collections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CollectionsTests {

using namespace Zelvo::CoreUtilities;
using Zelvo::Containers::IVector;
using Zelvo::Core::CStepGrowthStrategy;
using Zelvo::Core::IDestroy;
using Zelvo::Core::TNCDynamicVector;

namespace {

class IInfo
{
public:
    virtual std::string Name() const = 0;
    virtual void Rename(const std::string& name) = 0;
    virtual ~IInfo() {}
};

// Counts live instances; the interface sits behind a virtual base so that
// the I part of an element is not at the element's address.
class CInfo : public virtual IInfo
{
public:
    CInfo() { ++live; }
    explicit CInfo(const std::string& name) : name(name) { ++live; }
    // Copies count as well, since the destructor subtracts for every instance; assignment creates
    // none and so leaves the count alone.
    CInfo(const CInfo& other) : IInfo(), name(other.name) { ++live; }
    CInfo& operator=(const CInfo& other)
    {
        name = other.name;
        return *this;
    }
    ~CInfo() override { --live; }

    std::string Name() const override { return name; }
    void Rename(const std::string& newName) override { name = newName; }

    // Shared by the tests here, which expect absolute numbers, so each test has to leave it at
    // zero.
    static int live;

private:
    std::string name;
};

int CInfo::live = 0;

typedef TDynamicCollection<CInfo, IInfo> CInfos;
typedef TDynamicCollection<CInfo, IInfo, IVector<IInfo>, TNCDynamicVector<CInfo, CStepGrowthStrategy>> CSizedOnceInfos;

TEST(TDynamicCollection, CountsAndIndexing)
{
    {
        CInfos empty;
        EXPECT_EQ(0, empty.GetCount());

        CInfos three(3);
        ASSERT_EQ(3, three.GetCount());
        EXPECT_EQ(3, CInfo::live);
        EXPECT_NE(&three.GetAt(0), &three.GetAt(1));
        EXPECT_NE(&three.GetAt(1), &three.GetAt(2));
        EXPECT_EQ("", three.GetAt(2).Name());

        const CInfos& readOnly = three;
        EXPECT_EQ(&readOnly.GetAt(1), &three.GetAt(1));
        // Both ways to the element must end at the same interface part; merely reinterpreting the
        // element's address would not get there.
        EXPECT_EQ(static_cast<IInfo*>(&three.GetStorage()[1]), &three.GetAt(1));
    }
    EXPECT_EQ(0, CInfo::live);
}

TEST(TDynamicCollection, OwnerAppendsAndSizesThroughTheStorage)
{
    CInfos infos;
    for (const char* name : {"gain", "pan", "mute"})
    {
        infos.GetStorage().SetSize(infos.GetCount() + 1, false);
        // GetCount already includes the new element here, so the last index is the count minus
        // one: 0 for "gain", 2 for "mute".
        infos.GetStorage()[infos.GetCount() - 1] = CInfo(name);
    }
    ASSERT_EQ(3, infos.GetCount());
    EXPECT_EQ("gain", infos.GetAt(0).Name());
    EXPECT_EQ("mute", infos.GetAt(2).Name());

    CSizedOnceInfos sized;
    sized.GetStorage().SetSize(2, true);
    sized.GetAt(1).Rename("b");
    EXPECT_EQ(2, sized.GetCount());
    EXPECT_EQ("b", sized.GetAt(1).Name());
}

TEST(TDynamicCollection, CopiesAreIndependent)
{
    CInfos source(2);
    source.GetAt(0).Rename("a");
    source.GetAt(1).Rename("b");

    CInfos copy(source);
    ASSERT_EQ(2, copy.GetCount());
    EXPECT_EQ(2, copy.GetStorage().GetCapacity());
    EXPECT_EQ("a", copy.GetAt(0).Name());
    EXPECT_EQ("b", copy.GetAt(1).Name());

    copy.GetAt(0).Rename("changed");
    EXPECT_EQ("a", source.GetAt(0).Name());
}

TEST(TCollection, HoldsCopiesOrDefaultElementsAndReleasesThem)
{
    {
        std::unique_ptr<CInfo[]> initial(new CInfo[2]);
        initial[0].Rename("x");
        initial[1].Rename("y");
        TCollection<CInfo, IInfo> copies(2, initial.get());
        // The copies are read only after the source array is gone, so a collection that kept the
        // pointer would fail.
        initial.reset();

        ASSERT_EQ(2, copies.GetCount());
        EXPECT_EQ("x", copies.GetAt(0).Name());
        EXPECT_EQ("y", copies.GetAt(1).Name());
        const TCollection<CInfo, IInfo>& readOnly = copies;
        EXPECT_EQ(&readOnly.GetAt(1), &copies.GetAt(1));

        TCollection<CInfo, IInfo> defaults(3, nullptr);
        EXPECT_EQ(3, defaults.GetCount());
        EXPECT_EQ("", defaults.GetAt(2).Name());

        TCollection<CInfo, IInfo> none(0, nullptr);
        EXPECT_EQ(0, none.GetCount());
        // 2 copies + 3 default elements + 0; the source array no longer counts.
        EXPECT_EQ(5, CInfo::live);
    }
    EXPECT_EQ(0, CInfo::live);
}

TEST(TDestroyAdapter, DestroysItsObjectExactlyOnce)
{
    std::unique_ptr<IDestroy> empty(new TDestroyAdapter<CInfo>(nullptr));
    empty.reset();

    // The adapter knows only the interface; its virtual destructor is what lets the delete reach
    // CInfo and lower the count.
    std::unique_ptr<IDestroy> holding(new TDestroyAdapter<IInfo>(new CInfo("owned")));
    EXPECT_EQ(1, CInfo::live);
    holding.reset();
    EXPECT_EQ(0, CInfo::live);
}

} // namespace

} // namespace CollectionsTests
