/*
 * Checks how a dynamic object files facets under identifier texts, answers lookups and cleans up.
 * The facets report their destruction to a counter in the test, which tells borrowed facets,
 * wrapped with flag 0, from owned ones, wrapped with flag 1. AddMember takes over the holder it is
 * given, even when it refuses the name.
 */
#include "Zelvo/Runtime/DynamicObject.h"
#include "Zelvo/Runtime/MemberIdentifiers.h"

#include <gtest/gtest.h>

namespace DynamicObjectTests {

using namespace Zelvo::Runtime;
using Zelvo::Core::TOwnership;

namespace {

// A facet that counts its destructions.
class IFacet
{
public:
    virtual ~IFacet() {}
};

class CCountedFacet : public IFacet
{
public:
    explicit CCountedFacet(int& destroyed) : destroyed(destroyed) {}
    ~CCountedFacet() override { ++destroyed; }

private:
    // A reference, so the count can be read after the facet is gone; the counter has to outlive
    // the facet.
    int& destroyed;
};

const char* const OtherIdentifier = "{00000000-0000-0000-0000-000000000000}";

TEST(DynamicObjectTest, ANewObjectAnswersEveryNameWithNull)
{
    CDynamicObject object;
    EXPECT_EQ(object.GetConstMember(MemberIdentifiers::ConstCollection()), nullptr);
    EXPECT_EQ(object.GetMember(MemberIdentifiers::Collection()), nullptr);
    EXPECT_EQ(object.GetMember(nullptr), nullptr);
}

TEST(DynamicObjectTest, FiledFacetsAreFoundByTheirExactIdentifier)
{
    int destroyed = 0;
    CCountedFacet facet(destroyed);
    CDynamicObject object;
    // Flag 0 matters here: the facet lives on the stack and must not be deleted by its holder.
    ASSERT_TRUE(object.AddMember(new TOwnership<IFacet>(&facet, 0), MemberIdentifiers::ConstCollection()));

    EXPECT_EQ(object.GetConstMember(MemberIdentifiers::ConstCollection()), &facet);
    // A facet filed under a const name is found by both getters.
    EXPECT_EQ(object.GetMember(MemberIdentifiers::ConstCollection()), &facet);
    EXPECT_EQ(object.GetMember(MemberIdentifiers::Collection()), nullptr);
    EXPECT_EQ(object.GetMember(OtherIdentifier), nullptr);
    EXPECT_EQ(object.GetMember("{678763d0-382C-4946-A1B9-5F13ACD72127}"), nullptr); // case counts
}

TEST(DynamicObjectTest, ASecondFacetUnderOneNameIsRefusedAndDeleted)
{
    int destroyed = 0;
    CCountedFacet first(destroyed);
    CDynamicObject object;
    ASSERT_TRUE(object.AddMember(new TOwnership<IFacet>(&first, 0), MemberIdentifiers::ConstCollection()));

    EXPECT_FALSE(object.AddMember(new TOwnership<IFacet>(new CCountedFacet(destroyed), 1), MemberIdentifiers::ConstCollection()));
    EXPECT_EQ(destroyed, 1); // the owned second facet went with its holder
    EXPECT_EQ(object.GetMember(MemberIdentifiers::ConstCollection()), &first);
    // A null holder is refused, and the name stays free of any entry.
    EXPECT_FALSE(object.AddMember(nullptr, OtherIdentifier));
    EXPECT_EQ(object.GetMember(OtherIdentifier), nullptr);
}

TEST(DynamicObjectTest, DestructionDeletesHoldersAndOnlyOwnedFacets)
{
    int destroyed = 0;
    CCountedFacet borrowed(destroyed);
    {
        CDynamicObject object;
        object.AddMember(new TOwnership<IFacet>(&borrowed, 0), MemberIdentifiers::ConstParamInfo());
        object.AddMember(new TOwnership<IFacet>(new CCountedFacet(destroyed), 1), MemberIdentifiers::ValueChangedEventProvider());
    }
    // Read while the borrowed facet is still alive, so the 1 counts the owned one alone.
    EXPECT_EQ(destroyed, 1);
}

TEST(DynamicObjectTest, TypeInfoIsOneSharedObject)
{
    CDynamicObject first;
    CDynamicObject second;
    const IRTTypeInfo& info = first.GetTypeInfo();
    EXPECT_EQ(&info, &first.GetTypeInfo());
    // Comparing addresses shows that separate objects share the type info, not just equal texts.
    EXPECT_EQ(&info, &second.GetTypeInfo());
    EXPECT_STREQ(info.GetTypeName(), "CDynamicObject");
    EXPECT_STREQ(info.GetTypeID(), "{333790A5-1B99-4191-9302-B44A3503D4E4}");
}

} // namespace

} // namespace DynamicObjectTests
