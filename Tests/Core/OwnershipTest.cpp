/*
 * Checks when the ownership holders delete what they hold, how cloning copies behave, and in which
 * order holders used as base classes build and destroy their object. Deletions are counted by
 * tracked objects that increment an int belonging to the test, so an expectation on that int fixes
 * the total reached at that point. The last test compares a shared list of event texts instead,
 * because there the order matters.
 */
#include "Zelvo/Core/Ownership.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OwnershipTests {

using Zelvo::Core::IVoid;
using Zelvo::Core::TOwnership;
using Zelvo::Core::TOwnershipWithClone;
using Zelvo::Core::THolder;
using Zelvo::Core::TRefHolder;

namespace {

// Counts its destructions, so that a test sees how often a holder deleted it.
class CTracked
{
public:
    explicit CTracked(int* destroyed, int value = 0) : destroyed(destroyed), value(value) {}
    virtual ~CTracked() { ++*destroyed; }
    virtual CTracked* Clone() const { return new CTracked(destroyed, value); }

    // The counter must be declared before the objects that point to it, so that it is still alive
    // when their destructors write to it.
    int* destroyed;
    int value;
};

TEST(OwnershipTest, DeletesTheObjectExactlyWhenOwned)
{
    int destroyed = 0;
    CTracked borrowed(&destroyed);
    {
        TOwnership<CTracked> holder(&borrowed, 0);
        EXPECT_EQ(&borrowed, holder.GetObject());
    }
    EXPECT_EQ(0, destroyed);

    {
        TOwnership<CTracked> holder(new CTracked(&destroyed));
        EXPECT_EQ(1, holder.GetOwnership());
    }
    EXPECT_EQ(1, destroyed);

    {
        TOwnership<CTracked> empty;
        EXPECT_EQ(nullptr, empty.GetObject());
        EXPECT_EQ(nullptr, empty.GetConst());
    }
    EXPECT_EQ(1, destroyed);
}

TEST(OwnershipTest, ResetDeletesOnlyAnOwnedPreviousObject)
{
    int destroyed = 0;
    CTracked borrowed(&destroyed);
    TOwnership<CTracked> holder(new CTracked(&destroyed));

    // The first object is deleted here, which makes the count 1. The next Reset only lets go of
    // the stack object, so the count stays 1.
    holder.Reset(&borrowed, 0);
    EXPECT_EQ(1, destroyed);
    holder.Reset(new CTracked(&destroyed), 1);
    EXPECT_EQ(1, destroyed);
    // Resetting to the object it already owns must not leave it deleted.
    holder.Reset(holder.GetObject(), 1);
    EXPECT_EQ(1, destroyed);
    holder.Reset(nullptr);
    EXPECT_EQ(2, destroyed);
}

TEST(OwnershipTest, UntypedAccessReturnsTheHeldObject)
{
    int destroyed = 0;
    const CTracked object(&destroyed);
    TOwnership<const CTracked> holder(&object, 0);
    IVoid& untyped = holder;
    EXPECT_EQ(static_cast<const void*>(&object), untyped.GetConst());
    EXPECT_EQ(static_cast<const void*>(&object), untyped.Get());
}

TEST(OwnershipTest, CopiesWithCloneOwnIndependentClones)
{
    int destroyed = 0;
    CTracked borrowed(&destroyed, 7);
    {
        TOwnershipWithClone<const CTracked> source(&borrowed, 0);
        TOwnershipWithClone<const CTracked> copy(source);
        ASSERT_NE(nullptr, copy.GetObject());
        EXPECT_NE(&borrowed, copy.GetObject());
        EXPECT_EQ(7, copy->value);
        // The source merely borrows, yet the copy owns: the flag describes the copy's own clone
        // and is not taken over.
        EXPECT_EQ(1, copy.GetOwnership());
        EXPECT_EQ(&borrowed, source.GetObject());
    }
    // The clone went with the copy; the borrowed source object stayed.
    EXPECT_EQ(1, destroyed);

    TOwnershipWithClone<const CTracked> empty;
    TOwnershipWithClone<const CTracked> emptyCopy(empty);
    EXPECT_EQ(nullptr, emptyCopy.GetObject());

    TOwnershipWithClone<const CTracked> assigned(new CTracked(&destroyed, 1));
    TOwnershipWithClone<const CTracked> other(new CTracked(&destroyed, 2));
    // Object 1 is deleted, taking the count from 1 to 2, and a clone of object 2 takes its place,
    // so the two holders have different objects to delete later.
    assigned = other;
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(2, assigned->value);
    EXPECT_NE(other.GetObject(), assigned.GetObject());
    assigned = assigned;
    EXPECT_EQ(2, assigned->value);
}

// The held object exists before the other bases are built and outlives them.
std::vector<std::string> events;

struct CLogged
{
    CLogged() { events.push_back("held built"); }
    explicit CLogged(int& source) { events.push_back("held built from " + std::to_string(source)); }
    ~CLogged() { events.push_back("held destroyed"); }
};

struct CUser
{
    explicit CUser(CLogged*) { events.push_back("user built"); }
    ~CUser() { events.push_back("user destroyed"); }
};

// Bases are built in the order listed and destroyed in reverse, so the holder has to come first:
// CUser then receives the address of a finished object. Swapping the two would hand it a pointer
// to an object not yet built.
struct CWithHolder : private THolder<CLogged>, public CUser
{
    CWithHolder() : CUser(&held) {}
};

struct CWithRefHolder : private TRefHolder<CLogged>, public CUser
{
    explicit CWithRefHolder(int& source) : TRefHolder<CLogged>(source), CUser(&held) {}
};

TEST(OwnershipTest, HoldersBuildTheirObjectBeforeTheOtherBases)
{
    events.clear();
    {
        CWithHolder object;
    }
    EXPECT_EQ((std::vector<std::string>{"held built", "user built", "user destroyed", "held destroyed"}), events);

    events.clear();
    int source = 5;
    {
        CWithRefHolder object(source);
    }
    EXPECT_EQ((std::vector<std::string>{"held built from 5", "user built", "user destroyed", "held destroyed"}),
              events);
}

} // namespace

} // namespace OwnershipTests
