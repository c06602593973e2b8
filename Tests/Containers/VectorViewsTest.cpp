/*
 * Checks views that hold no elements of their own but compute, on each access, which element of an
 * underlying vector to show. One joins two vectors end to end and can swap them, one lists single
 * entries picked from several vectors, and one shows a range of a vector as a base type. Since the
 * views refer to the collections, these must outlive them, and a change made on either side is
 * seen on the other. Fill prepares the collections and Names turns a view into one comparable
 * text.
 */
#include "Zelvo/Containers/VectorViews.h"

#include "Zelvo/CoreUtilities/Collections.h"

#include <gtest/gtest.h>

#include <string>

namespace VectorViewsTests {

using namespace Zelvo::Containers;
using Zelvo::CoreUtilities::TDynamicCollection;

namespace {

class IConstNamed
{
public:
    virtual std::string Name() const = 0;
    virtual ~IConstNamed() {}
};

// The virtual base makes the conversions strict: going from INamed to IConstNamed is implicit, but
// a static_cast in the opposite direction does not compile. The two base addresses may also
// differ, so pointers must be converted, not reinterpreted.
class INamed : public virtual IConstNamed
{
public:
    virtual void Rename(const std::string& name) = 0;
};

class CNamed : public virtual INamed
{
public:
    std::string Name() const override { return name; }
    void Rename(const std::string& newName) override { name = newName; }

private:
    std::string name;
};

typedef TDynamicCollection<CNamed, IConstNamed> CConstNames;
typedef TDynamicCollection<CNamed, INamed> CNames;

// A collection whose elements are named prefix0, prefix1, ...
template <class Collection>
void Fill(Collection& collection, int count, const std::string& prefix)
{
    // The elements must exist before the loop, which renames them in place.
    collection.GetStorage().SetSize(count, true);
    for (int i = 0; i < count; ++i)
        collection.GetStorage()[i].Rename(prefix + std::to_string(i));
}

template <class Vector>
std::string Names(const Vector& vector)
{
    std::string names;
    for (int i = 0; i < vector.GetCount(); ++i)
        names += (i ? "," : "") + vector.GetAt(i).Name();
    return names;
}

TEST(TConstVectorMux, ShowsTwoVectorsInTurnAndSwaps)
{
    CConstNames a, b, emptyA, emptyB;
    Fill(a, 1, "a");
    Fill(b, 3, "b");

    TConstVectorMux<IConstNamed> mux(&a, &b);
    EXPECT_EQ(4, mux.GetCount());
    EXPECT_EQ("a0,b0,b1,b2", Names(mux));
    EXPECT_EQ(&a.GetAt(0), &mux.GetAt(0));
    // Index 1 is past the single element of a, so it becomes 1 - 1 = 0 in b.
    EXPECT_EQ(&b.GetAt(0), &mux.GetAt(1));

    mux.Swap();
    EXPECT_EQ("b0,b1,b2,a0", Names(mux));
    // After the swap b covers indices 0 to 2, which puts the only element of a at 3.
    EXPECT_EQ(&a.GetAt(0), &mux.GetAt(3));

    TConstVectorMux<IConstNamed> empty(&emptyA, &emptyB);
    EXPECT_EQ(0, empty.GetCount());
}

TEST(TVectorMux, WritesGoToTheUnderlyingVectorsAlsoAfterSwap)
{
    CNames a, b;
    Fill(a, 2, "a");
    Fill(b, 1, "b");

    TVectorMux<INamed> mux(&a, &b);
    // The two elements of a take indices 0 and 1, so index 2 reaches the first element of b.
    mux.GetAt(2).Rename("B");
    EXPECT_EQ("B", b.GetAt(0).Name());

    TConstVectorMux<INamed>& asConst = mux;
    asConst.Swap(); // through the base, both pairs follow
    EXPECT_EQ("B,a0,a1", Names(mux));
    mux.GetAt(0).Rename("first");
    EXPECT_EQ("first", b.GetAt(0).Name());
    EXPECT_EQ(&mux.GetAt(1), &static_cast<const TVectorMux<INamed>&>(mux).GetAt(1));
}

TEST(TVectorMapper, PicksEntriesOutOfSeveralVectors)
{
    CNames a, b;
    Fill(a, 3, "a");
    Fill(b, 1, "b");

    TVectorMapper<INamed> mapper;
    EXPECT_EQ(0, mapper.GetCount());
    const struct
    {
        CNames* vector;
        int index;
    } picks[] = {{&a, 2}, {&b, 0}};
    for (const auto& pick : picks)
    {
        // GetCount follows the size of the item array: once it has grown by one, the new entry is
        // at GetCount() - 1 and can be filled in.
        mapper.GetItems().SetSize(mapper.GetCount() + 1, false);
        mapper.GetItems()[mapper.GetCount() - 1].vector = pick.vector;
        mapper.GetItems()[mapper.GetCount() - 1].index = pick.index;
    }
    EXPECT_EQ(2, mapper.GetCount());
    EXPECT_EQ("a2,b0", Names(mapper));

    // Entries are read when asked for, not copied when published.
    a.GetAt(2).Rename("renamed");
    EXPECT_EQ("renamed", mapper.GetAt(0).Name());

    // A copy takes over the pairs of vector and index, not the named objects, so it leads to the
    // same elements.
    const TVectorMapper<INamed> copy(mapper);
    EXPECT_EQ("renamed,b0", Names(copy));
    EXPECT_EQ(&b.GetAt(0), &copy.GetAt(1));
}

TEST(TVectorAdapter, ShowsElementsAsABaseFromAnOffset)
{
    CNames source;
    Fill(source, 4, "s");

    struct Case
    {
        int offset;
        int count;
        const char* names;
    };
    // A count of -1 asks for all that follows the offset. Offset 1 leaves 4 - 1 = 3 names; offsets
    // 4 and 9, at and beyond the end, leave none.
    const Case cases[] = {
        {0, -1, "s0,s1,s2,s3"},
        {0, 2, "s0,s1"},
        {1, 2, "s1,s2"},
        {1, -1, "s1,s2,s3"}, // only what remains after the offset
        {4, -1, ""},
        {9, -1, ""},
    };
    for (const Case& c : cases)
    {
        const TConstVectorAdapter<INamed, IConstNamed> adapter(&source, c.offset, c.count);
        EXPECT_EQ(c.names, Names(adapter)) << c.offset << "/" << c.count;
    }

    // An explicit count is reported whatever the source holds.
    EXPECT_EQ(7, (TConstVectorAdapter<INamed, IConstNamed>(&source, 0, 7).GetCount()));

    typedef TVectorAdapter<INamed, IConstNamed> CWritableAdapter;
    // Without a count the view runs to the end of the source, so offset 1 shows three elements and
    // index 0 is source element 1.
    CWritableAdapter writable(&source, 1);
    const CWritableAdapter& readOnly = writable;
    EXPECT_EQ(3, writable.GetCount());
    EXPECT_EQ(static_cast<const IConstNamed*>(&source.GetAt(1)), &writable.GetAt(0));
    EXPECT_EQ(&readOnly.GetAt(2), &writable.GetAt(2));
}

} // namespace

} // namespace VectorViewsTests
