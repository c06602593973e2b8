/*
 * Exercises CMemDataObject, a stream that keeps named entries in memory, both as a plain store and
 * as an object that is itself written to and read from another stream. In that second role it
 * writes ItemsCount together with an ItemName and an Item per index. Several tests remove or forge
 * single entries of this layout to see what DeSerialize keeps and what it returns. CCountedReads
 * sits between reader and source where the number of lookups matters.
 */
#include "Zelvo/Serialization/EntryNames.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Serialization/SampleState.h"

#include <gtest/gtest.h>

namespace MemDataObjectTests {

using namespace Zelvo::Serialization;
using SerializationTest::CCountingReader;
using SerializationTest::CSampleChild;
using SerializationTest::CSampleState;

namespace {

// Another stream read through, counting the entries asked for.
class CCountedReads : public IReadDataStream
{
public:
    // Keeps a reference, so the wrapped stream has to outlive the wrapper.
    explicit CCountedReads(const IReadDataStream& inner) : inner(inner) {}

    bool ReadBool(const char* name, bool& value) const override { return Counted(inner.ReadBool(name, value)); }
    bool ReadInt(const char* name, int& value) const override { return Counted(inner.ReadInt(name, value)); }
    bool ReadFloat(const char* name, float& value) const override { return Counted(inner.ReadFloat(name, value)); }
    bool ReadDouble(const char* name, double& value) const override { return Counted(inner.ReadDouble(name, value)); }
    bool ReadString(const char* name, char*& text) const override { return Counted(inner.ReadString(name, text)); }
    bool ReadBinary(const char* name, void*& data, int& size) const override
    {
        return Counted(inner.ReadBinary(name, data, size));
    }
    bool ReadObject(const char* name, IDeSerialize& object) const override
    {
        // The inner stream serves the object directly, so what a child reads from its own entries
        // is not added to the count.
        return Counted(inner.ReadObject(name, object));
    }

    // Mutable because the read methods are const.
    mutable int reads = 0;

private:
    bool Counted(bool result) const
    {
        // The forwarded call has already run when its result arrives here; hits and misses count
        // alike.
        ++reads;
        return result;
    }

    const IReadDataStream& inner;
};

TEST(MemDataObjectTest, MissingNamesLeaveEveryDestinationUnchanged)
{
    CMemDataObject stream;
    CSampleState state = CSampleState::Filled();
    // The fields start filled rather than at their defaults, so a read that reset one of them
    // would show in the comparison.
    EXPECT_FALSE(state.DeSerialize(stream));
    EXPECT_EQ(CSampleState::Filled(), state);
    CCountingReader reader;
    EXPECT_FALSE(stream.ReadObject("child", reader));
    EXPECT_EQ(0, reader.reads);
}

TEST(MemDataObjectTest, KindsAreNotConverted)
{
    CMemDataObject stream;
    stream.WriteInt("n", 3);
    float f = 9.0f;
    // Even 3, which float holds exactly, is not handed out as another kind.
    EXPECT_FALSE(stream.ReadFloat("n", f));
    EXPECT_EQ(9.0f, f);
    int i = 0;
    EXPECT_TRUE(stream.ReadInt("n", i));
    EXPECT_EQ(3, i);
}

TEST(MemDataObjectTest, LastWriteOfANameWins)
{
    CMemDataObject stream;
    stream.WriteInt("n", 3);
    // The second write replaces kind and value together, so ReadInt finds no int under the name
    // any more.
    stream.WriteString("n", "three");
    int i = 0;
    EXPECT_FALSE(stream.ReadInt("n", i));
    char* text = nullptr;
    ASSERT_TRUE(stream.ReadString("n", text));
    EXPECT_STREQ("three", text);
    delete[] text;

    EXPECT_TRUE(stream.RemoveEntry("n"));
    EXPECT_FALSE(stream.HasEntry("n"));
    // Removing an unknown name counts as success.
    EXPECT_TRUE(stream.RemoveEntry("never written"));
}

TEST(MemDataObjectTest, NullAndEmptyStrings)
{
    CMemDataObject stream;
    stream.WriteString("null", nullptr);
    stream.WriteString("empty", "");
    char* text = reinterpret_cast<char*>(1);
    EXPECT_TRUE(stream.ReadString("null", text));
    EXPECT_EQ(nullptr, text);
    ASSERT_TRUE(stream.ReadString("empty", text));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ('\0', text[0]);
    delete[] text;
}

TEST(MemDataObjectTest, EmptyChildStillExists)
{
    CMemDataObject stream;
    CCountingReader empty;
    // Serialize runs once, at the time of writing, and adds no entry. The child must still exist
    // as an empty object, or ReadObject would have nothing to call DeSerialize for.
    ASSERT_TRUE(stream.WriteObject("child", empty));
    EXPECT_EQ(1, empty.writes);
    EXPECT_TRUE(stream.HasEntry("child"));
    EXPECT_TRUE(stream.ReadObject("child", empty));
    EXPECT_EQ(1, empty.reads);
}

TEST(MemDataObjectTest, EmptyObjectWritesOnlyItsCount)
{
    CMemDataObject empty;
    CMemDataObject target;
    ASSERT_TRUE(empty.Serialize(target));
    int count = -1;
    EXPECT_TRUE(target.ReadInt("ItemsCount", count));
    EXPECT_EQ(0, count);
    EXPECT_FALSE(target.HasEntry("ItemName0"));

    CMemDataObject read;
    // Reading replaces the former contents instead of merging: with a count of 0 the old entry
    // still has to go.
    read.WriteInt("stale", 1);
    EXPECT_TRUE(read.DeSerialize(target));
    EXPECT_FALSE(read.HasEntry("stale"));
}

// A state kept in memory, carried through another memory object and read back
// into a third, keeps every entry with its kind, nested objects included.
TEST(MemDataObjectTest, StateCarriedThroughAnotherStreamReadsBackEqual)
{
    const CSampleState state = CSampleState::Filled();
    CMemDataObject a;
    ASSERT_TRUE(state.Serialize(a));
    a.WriteString("nothing", nullptr);

    CMemDataObject b;
    ASSERT_TRUE(b.WriteObject("saved", a));
    CMemDataObject c;
    ASSERT_TRUE(b.ReadObject("saved", c));

    CSampleState read;
    ASSERT_TRUE(read.DeSerialize(c));
    EXPECT_EQ(state, read);
    char* text = reinterpret_cast<char*>(1);
    EXPECT_TRUE(c.ReadString("nothing", text));
    EXPECT_EQ(nullptr, text);
    double asDouble = 0.0;
    // "level" was written as a float, and two transfers later it still refuses to be read as a
    // double.
    EXPECT_FALSE(c.ReadDouble("level", asDouble));
}

TEST(MemDataObjectTest, ItemWithoutItsNameIsSkippedAndTheOthersKept)
{
    CMemDataObject source;
    source.WriteInt("a", 1);
    source.WriteInt("b", 2);
    source.WriteInt("c", 3);
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));
    char* lost = nullptr;
    // Which of the three names stands at index 1 is looked up, not assumed, so the test does not
    // depend on the storage order.
    ASSERT_TRUE(stream.ReadString("ItemName1", lost));
    ASSERT_TRUE(stream.RemoveEntry("ItemName1"));

    CMemDataObject read;
    // The result is false although two of the three entries arrive: here false means incomplete,
    // not empty.
    EXPECT_FALSE(read.DeSerialize(stream));
    int kept = 0;
    for (const char* name : {"a", "b", "c"})
        kept += read.HasEntry(name) ? 1 : 0;
    EXPECT_EQ(2, kept);
    EXPECT_FALSE(read.HasEntry(lost));
    delete[] lost;
}

TEST(MemDataObjectTest, FirstOfTwoItemsWithOneNameStays)
{
    CMemDataObject stream;
    // A CDataBuffer writes the type and value pair that a memory object expects under an item,
    // which lets the test assemble the layout by hand.
    CDataBuffer first;
    first.SetInt(1);
    CDataBuffer second;
    second.SetInt(2);
    stream.WriteInt("ItemsCount", 2);
    stream.WriteString("ItemName0", "x");
    stream.WriteObject("Item0", first);
    stream.WriteString("ItemName1", "x");
    stream.WriteObject("Item1", second);

    CMemDataObject read;
    // Reading keeps the 1 of the first item and still succeeds, the reverse of direct writes,
    // where the later one wins.
    EXPECT_TRUE(read.DeSerialize(stream));
    int value = 0;
    EXPECT_TRUE(read.ReadInt("x", value));
    EXPECT_EQ(1, value);
}

// Counts come from documents: out-of-range ones fail at once, without
// allocating or walking billions of indexes: the count is the only entry read.
TEST(MemDataObjectTest, HostileCountsFailCleanly)
{
    // The smallest int is spelled as a difference because the literal 2147483648 does not fit a
    // 32-bit int, and the minus sign would be applied only afterwards.
    for (int count : {-1, -2147483647 - 1, kMaxItemCount + 1, 2147483647})
    {
        CMemDataObject stream;
        stream.WriteInt("ItemsCount", count);
        const CCountedReads counted(stream);
        CMemDataObject read;
        read.WriteInt("stale", 1);
        EXPECT_FALSE(read.DeSerialize(counted)) << count;
        EXPECT_EQ(1, counted.reads) << count;
        // The old entries are dropped even though the count is refused.
        EXPECT_FALSE(read.HasEntry("stale"));
    }

    // A count in range with no items behind it: reading gives up after a run of missing items,
    // long before the count.
    CMemDataObject empty;
    // kMaxItemCount itself is still in range, so the failure has to come from the missing items
    // and not from the check of the count.
    empty.WriteInt("ItemsCount", kMaxItemCount);
    const CCountedReads counted(empty);
    CMemDataObject read;
    EXPECT_FALSE(read.DeSerialize(counted));
    EXPECT_LT(counted.reads, kMaxItemCount / 100);

    CMemDataObject missing;
    EXPECT_FALSE(read.DeSerialize(missing));
}

TEST(MemDataObjectTest, NullNamesAndNegativeSizesAreRefused)
{
    CMemDataObject stream;
    EXPECT_FALSE(stream.WriteInt(nullptr, 1));
    int value = 0;
    EXPECT_FALSE(stream.ReadInt(nullptr, value));
    EXPECT_FALSE(stream.HasEntry(nullptr));
    // The refused write must not leave an entry behind, not even an empty one.
    EXPECT_FALSE(stream.WriteBinary("data", "abc", -1));
    EXPECT_FALSE(stream.HasEntry("data"));
}

} // namespace

} // namespace MemDataObjectTests
