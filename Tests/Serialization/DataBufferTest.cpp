/*
 * Checks CDataBuffer, a holder for one value together with a tag for its kind. Values go in
 * through setters and come back through getters and Equals methods that answer for the matching
 * kind alone. Serialize writes the tag under "type" and the content under "value" of a
 * CMemDataObject, and DeSerialize takes both back. The later tests build that pair by hand, to
 * show which combinations of tag and bytes are refused and what a buffer holds after a refusal.
 */
#include "Zelvo/Serialization/DataBuffer.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include "Serialization/SampleState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace DataBufferTests {

using namespace Zelvo::Serialization;
using SerializationTest::CSampleChild;

namespace {

TEST(DataBufferTest, FreshBufferHoldsNothingAndWritesAnEmptyBlock)
{
    CDataBuffer buffer;
    bool b = true;
    int i = 5;
    float f = 1.5f;
    double d = 2.5;
    char* text = nullptr;
    void* data = nullptr;
    int size = 3;
    CSampleChild child;
    // The getters report a missing value by returning false and leave the destination alone, which
    // is why the variables start with values such as 5 and 3 that are checked again below.
    EXPECT_FALSE(buffer.GetBool(b));
    EXPECT_FALSE(buffer.GetInt(i));
    EXPECT_FALSE(buffer.GetFloat(f));
    EXPECT_FALSE(buffer.GetDouble(d));
    EXPECT_FALSE(buffer.GetString(text));
    EXPECT_FALSE(buffer.GetBinary(data, size));
    EXPECT_FALSE(buffer.GetObject(child));
    EXPECT_TRUE(b);
    EXPECT_EQ(5, i);
    EXPECT_EQ(3, size);

    CMemDataObject stream;
    EXPECT_TRUE(buffer.Serialize(stream));
    int tag = 0;
    EXPECT_TRUE(stream.ReadInt("type", tag));
    EXPECT_EQ(-1, tag);
    EXPECT_TRUE(stream.ReadBinary("value", data, size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0, size);
}

TEST(DataBufferTest, StringsNullEmptyAndText)
{
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.SetString(nullptr));
    // A start value that is not null shows that the getter itself stores null; with a null start,
    // a getter that wrote nothing would pass as well.
    char* text = reinterpret_cast<char*>(1);
    EXPECT_TRUE(buffer.GetString(text));
    EXPECT_EQ(nullptr, text);
    EXPECT_TRUE(buffer.EqualsString(nullptr));
    EXPECT_FALSE(buffer.EqualsString(""));

    ASSERT_TRUE(buffer.SetString(""));
    ASSERT_TRUE(buffer.GetString(text));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ('\0', text[0]);
    // GetString hands out an array for the caller to release, even for the empty text. A null
    // string needs no release.
    delete[] text;
    EXPECT_TRUE(buffer.EqualsString(""));
    EXPECT_FALSE(buffer.EqualsString(nullptr));

    ASSERT_TRUE(buffer.SetString("band"));
    EXPECT_TRUE(buffer.EqualsString("band"));
    // One character less and one more: the whole text has to match, not a common prefix.
    EXPECT_FALSE(buffer.EqualsString("ban"));
    EXPECT_FALSE(buffer.EqualsString("bands"));
}

TEST(DataBufferTest, BinaryBlocks)
{
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.SetBinary("abc", 0));
    void* data = reinterpret_cast<void*>(1);
    int size = 9;
    EXPECT_TRUE(buffer.GetBinary(data, size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0, size);
    // A null pointer counts as an empty block whatever size comes with it, so it equals the stored
    // block of 0 bytes.
    EXPECT_TRUE(buffer.EqualsBinary(nullptr, 5));

    // The zero in the middle would cut the block short if it were treated as text; the size of 3
    // and the comparison show that it is kept.
    const unsigned char bytes[] = {1, 0, 255};
    ASSERT_TRUE(buffer.SetBinary(bytes, 3));
    ASSERT_TRUE(buffer.GetBinary(data, size));
    ASSERT_EQ(3, size);
    EXPECT_EQ(0, std::memcmp(bytes, data, 3));
    delete[] static_cast<unsigned char*>(data);
    EXPECT_TRUE(buffer.EqualsBinary(bytes, 3));
    EXPECT_FALSE(buffer.EqualsBinary(bytes, 2));

    // A refused size also drops the three bytes held before: the getter still succeeds but now
    // gives null.
    EXPECT_FALSE(buffer.SetBinary(bytes, -1));
    EXPECT_TRUE(buffer.GetBinary(data, size));
    EXPECT_EQ(nullptr, data);
}

TEST(DataBufferTest, KindsAreHeldApart)
{
    CDataBuffer buffer;
    // 0.5 is exact in float and in double, so the refusals below come from the kind and not from
    // rounding.
    ASSERT_TRUE(buffer.SetFloat(0.5f));
    double d = 7.0;
    int i = 7;
    EXPECT_FALSE(buffer.GetDouble(d));
    EXPECT_FALSE(buffer.GetInt(i));
    EXPECT_EQ(7.0, d);
    float f = 0.0f;
    EXPECT_TRUE(buffer.GetFloat(f));
    EXPECT_EQ(0.5f, f);
    EXPECT_TRUE(buffer.EqualsFloat(0.5f));
    EXPECT_FALSE(buffer.EqualsDouble(0.5));

    ASSERT_TRUE(buffer.SetInt(1));
    EXPECT_FALSE(buffer.EqualsFloat(1.0f));
    EXPECT_TRUE(buffer.EqualsInt(1));
}

// Every kind written, serialized into a stream and read into a fresh buffer.
TEST(DataBufferTest, SerializedValuesReadBackWithTheirKind)
{
    // One stream and one target serve for the whole test, so writing has to replace the type and
    // value of the round before, and reading the kind still held in copy.
    CDataBuffer source;
    CDataBuffer copy;
    CMemDataObject stream;

    source.SetBool(true);
    ASSERT_TRUE(source.Serialize(stream));
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_TRUE(copy.EqualsBool(true));

    source.SetInt(-123456);
    ASSERT_TRUE(source.Serialize(stream));
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_TRUE(copy.EqualsInt(-123456));

    source.SetDouble(-0.25);
    ASSERT_TRUE(source.Serialize(stream));
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_TRUE(copy.EqualsDouble(-0.25));

    source.SetString("text");
    ASSERT_TRUE(source.Serialize(stream));
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_TRUE(copy.EqualsString("text"));

    source.SetString(nullptr);
    ASSERT_TRUE(source.Serialize(stream));
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_TRUE(copy.EqualsString(nullptr));

    CSampleChild child;
    child.gain = 3;
    child.label = "c";
    source.SetObject(child);
    ASSERT_TRUE(source.Serialize(stream));
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_EQ(kObjectTag, copy.GetTag());
    CSampleChild read;
    ASSERT_TRUE(copy.GetObject(read));
    EXPECT_EQ(child, read);
}

// One row of the table below: tag and bytes are written into a stream, valid is the result
// expected from DeSerialize, and what labels the row in a failure message.
struct CHostileCell
{
    const char* what;
    int tag;
    std::vector<unsigned char> bytes;
    bool valid;
};

// A document may carry any tag with any bytes: only combinations the getters
// can trust are accepted.
TEST(DataBufferTest, ReadingChecksTheTagAgainstTheBytes)
{
    // Numbers need their exact width, so an int passes with 4 bytes and fails with 3 or none. A
    // string must end in a zero byte or be empty, which stands for null. The no-value tag goes
    // with an empty block alone.
    const CHostileCell cases[] = {
        {"unknown tag", 7, {1, 2, 3, 4}, false},
        {"tag below -1", -2, {}, false},
        {"bool byte 2", kBoolTag, {2}, false},
        {"bool byte 1", kBoolTag, {1}, true},
        {"int of 3 bytes", kIntTag, {1, 2, 3}, false},
        {"int of 4 bytes", kIntTag, {1, 2, 3, 4}, true},
        {"float of 8 bytes", kFloatTag, {0, 0, 0, 0, 0, 0, 0, 0}, false},
        {"double of 4 bytes", kDoubleTag, {0, 0, 0, 0}, false},
        {"empty int", kIntTag, {}, false},
        {"string without terminator", kStringTag, {'a', 'b'}, false},
        {"string with terminator", kStringTag, {'a', 'b', 0}, true},
        {"null string", kStringTag, {}, true},
        {"empty binary", kBinaryTag, {}, true},
        {"no value with bytes", kNoValueTag, {9}, false},
        {"no value, empty", kNoValueTag, {}, true},
    };
    for (const CHostileCell& cell : cases)
    {
        CMemDataObject stream;
        stream.WriteInt("type", cell.tag);
        stream.WriteBinary("value", cell.bytes.data(), static_cast<int>(cell.bytes.size()));
        CDataBuffer buffer;
        // The 99 must be gone after a refusal; a buffer that kept it would answer GetInt with a
        // value the stream did not hold.
        buffer.SetInt(99);
        EXPECT_EQ(cell.valid, buffer.DeSerialize(stream)) << cell.what;
        if (!cell.valid)
        {
            int value = 0;
            EXPECT_FALSE(buffer.GetInt(value)) << cell.what;
            char* text = nullptr;
            EXPECT_TRUE(!buffer.GetString(text) || text == nullptr) << cell.what;
        }
    }
}

// Without a type the buffer goes by the tag it has, here kNoValueTag. The empty value fits that
// tag, but the call still fails because the type is missing.
TEST(DataBufferTest, MissingTypeReadsTheValueByTheTagInForce)
{
    CMemDataObject stream;
    stream.WriteBinary("value", nullptr, 0);
    CDataBuffer fresh;
    EXPECT_FALSE(fresh.DeSerialize(stream));
    EXPECT_EQ(kNoValueTag, fresh.GetTag());

    // Here the tag announces an object and no value follows, so reading fails and there is no
    // object to get.
    CMemDataObject objectValue;
    objectValue.WriteInt("type", kObjectTag);
    CDataBuffer child;
    EXPECT_FALSE(child.DeSerialize(objectValue));
    CSampleChild read;
    EXPECT_FALSE(child.GetObject(read));
}

} // namespace

} // namespace DataBufferTests
