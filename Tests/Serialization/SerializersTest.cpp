/*
 * Checks the serializer adapters, objects that wrap a vector, list, attribute set or polymorphic
 * member to write it into a stream or read it back. Containers are stored as a count plus one
 * entry per index, and their readers must cope with counts that do not match the items.
 * Polymorphic members are stored with a class identifier, from which the reader creates the object
 * through a registered factory. CPolygon keeps a count of its live instances, which shows who has
 * to delete what after success and after failure.
 */
#include "Zelvo/Serialization/Serializers.h"

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/NamedAttributesSerializers.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include "Serialization/SampleState.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace SerializersTests {

using namespace Zelvo::Serialization;
using Zelvo::Core::CStepGrowthStrategy;
using Zelvo::Core::TDynamicVector;
using Zelvo::Core::TEqualOperatorCopier;
using Zelvo::Core::TMemoryCopier;
using SerializationTest::CSampleChild;

namespace {

// A polymorphic member type private to this test, created through the factory.
class IShape : public virtual ITypeSerializable
{
public:
    static const char* InterfaceID() { return "{5E7A11E5-0000-4000-8000-000000000001}"; }
    virtual int GetCorners() const = 0;
};

class CPolygon : public IShape
{
public:
    static const char* ClassID() { return "{5E7A11E5-0000-4000-8000-0000000000A1}"; }
    // Goes up in both constructors and down in the destructor, so the difference between two
    // readings tells how many instances were left over or deleted. The implicit copy constructor
    // does not count, so a test that copied a polygon would upset the balance.
    static int alive;

    // Leaves corners at 0 until DeSerialize fills them in.
    CPolygon() { ++alive; }
    explicit CPolygon(int n) : corners(n) { ++alive; }
    ~CPolygon() override { --alive; }

    int GetCorners() const override { return corners; }
    // The text returned here is what CTypeSerializer writes under "type", so it has to be the
    // identifier by which the factory finds the class.
    const char* GetTypeID() const override { return ClassID(); }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("corners", corners); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("corners", corners); }

private:
    int corners = 0;
};

int CPolygon::alive = 0;

// Runs while the globals of this file are initialized, before the tests start. Without it the
// reader could not turn the class identifier into an object.
const bool polygonRegistered = Zelvo::Runtime::RegisterClassFactories<CPolygon, IShape>();

// Children hold a std::string and must be copied by assignment, while the floats of the next type
// may be copied as raw memory.
typedef TDynamicVector<CSampleChild, CStepGrowthStrategy, TEqualOperatorCopier> CChildVector;
typedef TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier> CFloatVector;

CChildVector MakeChildren(int count)
{
    CChildVector children(count);
    for (int i = 0; i < count; ++i)
    {
        // Gain is the index plus one, so no element equals a default one: three children get the
        // gains 1, 2, 3 and the labels c0, c1, c2.
        children[i].gain = i + 1;
        children[i].label = "c" + std::to_string(i);
    }
    return children;
}

TEST(SerializersTest, VectorOfClassesWithPrefixAndCount)
{
    const CChildVector children = MakeChildren(3);
    CMemDataObject stream;
    // The prefix forms the entry names: itemCount holds 3 and the children are stored as item0 to
    // item2.
    ASSERT_TRUE(TVectorSerializer<CChildVector>(children, "item").Serialize(stream));
    int count = 0;
    EXPECT_TRUE(stream.ReadInt("itemCount", count));
    EXPECT_EQ(3, count);
    CSampleChild second;
    EXPECT_TRUE(stream.ReadObject("item1", second));
    EXPECT_EQ(2, second.gain);
    EXPECT_FALSE(stream.HasEntry("item3"));

    CChildVector read;
    // This reader takes the size from the stream, so it can start from an empty vector.
    ASSERT_TRUE(TDynamicVectorDeSerializer<CChildVector>(read, "item").DeSerialize(stream));
    ASSERT_EQ(3, read.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i], read[i]);

    // A vector sized by its owner reads only as many elements as it has.
    CChildVector two(2);
    EXPECT_TRUE(TVectorDeSerializer<CChildVector>(two, "item").DeSerialize(stream));
    ASSERT_EQ(2, two.GetCount());
    EXPECT_EQ(children[1], two[1]);
}

TEST(SerializersTest, VectorOfFloatsAsFloatEntries)
{
    CFloatVector values(2);
    // Both values are exact in binary, which keeps the expected text below short.
    values[0] = 0.25f;
    values[1] = -1.0f;
    CXmlDataObject xml("R", kXmlElements);
    ASSERT_TRUE(xml.WriteObject("values", TVectorSerializer<CFloatVector>(values, "v")));
    char* text = nullptr;
    ASSERT_TRUE(xml.GetText(text));
    EXPECT_STREQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><R><values><vCount>2</vCount>"
                 "<v0>0.25</v0><v1>-1</v1></values></R>",
                 text);
    delete[] text;

    CFloatVector read;
    // ReadObject takes its target by non-const reference, so the reader needs a variable, while
    // the serializer above could be a temporary.
    TDynamicVectorDeSerializer<CFloatVector> reader(read, "v");
    ASSERT_TRUE(xml.ReadObject("values", reader));
    ASSERT_EQ(2, read.GetCount());
    EXPECT_EQ(-1.0f, read[1]);
}

TEST(SerializersTest, DynamicVectorRefusesMissingAndHostileCounts)
{
    for (int count : {-1, kMaxItemCount + 1, 2147483647})
    {
        CMemDataObject stream;
        stream.WriteInt("itemCount", count);
        // Two elements from the start make it visible that a refused count neither clears nor
        // resizes the vector.
        CChildVector vector = MakeChildren(2);
        EXPECT_FALSE(TDynamicVectorDeSerializer<CChildVector>(vector, "item").DeSerialize(stream)) << count;
        EXPECT_EQ(2, vector.GetCount());
    }
    CMemDataObject empty;
    CChildVector vector = MakeChildren(2);
    EXPECT_FALSE(TDynamicVectorDeSerializer<CChildVector>(vector, "item").DeSerialize(empty));
    EXPECT_EQ(2, vector.GetCount());
    EXPECT_EQ(2, vector[1].gain);
}

typedef TSerializableNamedValue<int> CNamedInt;
typedef TSerializableNamedValue<char*> CNamedText;
typedef TSerializableNamedTypedPointer<IShape> CNamedShape;

// Counts the object lookups the readers make, to show where they stop.
class CLookupCountingStream : public CMemDataObject
{
public:
    bool ReadObject(const char* name, IDeSerialize& object) const override
    {
        // Counted before the lookup is made, so misses are included.
        ++objectLookups;
        return CMemDataObject::ReadObject(name, object);
    }

    mutable int objectLookups = 0;
};

// A document of a few bytes may claim the largest count allowed: the counted readers keep the
// items that are there, read on past a short gap, and give up after a long run of missing items
// instead of looking up every index.
TEST(SerializersTest, CountedReadersStopAfterALongRunOfMissingItems)
{
    // An upper bound for the lookups, not the exact length of the run after which the readers
    // stop.
    const int kEnoughToGiveUp = 2000;
    CSampleChild child;
    child.gain = 7;

    CLookupCountingStream vectorStream;
    vectorStream.WriteInt("itemCount", kMaxItemCount);
    vectorStream.WriteObject("item0", child);
    vectorStream.WriteObject("item2", child);
    // Index 1 stays without an item: the reader has to step over this gap and still put item2 at
    // index 2.
    CChildVector vector;
    EXPECT_FALSE(TDynamicVectorDeSerializer<CChildVector>(vector, "item").DeSerialize(vectorStream));
    EXPECT_EQ(7, vector[0].gain);
    EXPECT_EQ(7, vector[2].gain);
    EXPECT_LT(vectorStream.objectLookups, kEnoughToGiveUp);

    CLookupCountingStream listStream;
    listStream.WriteInt("entryCount", kMaxItemCount);
    listStream.WriteObject("entry0", CNamedInt("a", 1));
    std::list<CNamedInt> list;
    // The extra parentheses keep the comma between the template arguments from splitting the macro
    // argument.
    EXPECT_FALSE((TStdContainerDeSerializer<CNamedInt, std::list<CNamedInt>>(list, "entry").DeSerialize(listStream)));
    EXPECT_EQ(1u, list.size());
    EXPECT_LT(listStream.objectLookups, kEnoughToGiveUp);

    CLookupCountingStream attributesStream;
    attributesStream.WriteInt("count", kMaxItemCount);
    Zelvo::Containers::CNamedAttributes attributes;
    EXPECT_FALSE(CNamedAttributesDeSerializer(attributes).DeSerialize(attributesStream));
    // There is no item at all in this stream, so the run of misses starts at index 0.
    EXPECT_LT(attributesStream.objectLookups, kEnoughToGiveUp);

    CMemDataObject saved;
    saved.WriteInt("first", 1);
    saved.WriteInt("third", 3);
    CLookupCountingStream memoryStream;
    ASSERT_TRUE(saved.Serialize(memoryStream));
    // Has to come after Serialize, which writes the true count of 2 under the same name and would
    // otherwise overwrite the false one.
    memoryStream.WriteInt("ItemsCount", kMaxItemCount);
    CMemDataObject memory;
    EXPECT_FALSE(memory.DeSerialize(memoryStream));
    EXPECT_TRUE(memory.HasEntry("first"));
    EXPECT_TRUE(memory.HasEntry("third"));
    EXPECT_LT(memoryStream.objectLookups, kEnoughToGiveUp);
}

TEST(SerializersTest, ListAppendsAfterExistingElementsAndStopsAtTheFirstFailure)
{
    const std::list<CNamedInt> source = {CNamedInt("a", 1), CNamedInt("b", 2), CNamedInt("c", 3)};
    CMemDataObject stream;
    ASSERT_TRUE(TStdContainerSerializer<std::list<CNamedInt>>(source, "entry").Serialize(stream));

    std::list<CNamedInt> read = {CNamedInt("old", 0)};
    // The list reader appends: the element "old" stays in front and the three from the stream make
    // four.
    ASSERT_TRUE((TStdContainerDeSerializer<CNamedInt, std::list<CNamedInt>>(read, "entry").DeSerialize(stream)));
    ASSERT_EQ(4u, read.size());
    EXPECT_STREQ("c", read.back().GetName().GetString());
    EXPECT_EQ(3, read.back().GetValue());

    // With entry1 gone the list ends after "a", although entry2 is still there. The vector reader,
    // in contrast, passes over such a gap.
    stream.RemoveEntry("entry1");
    std::list<CNamedInt> partial;
    EXPECT_FALSE((TStdContainerDeSerializer<CNamedInt, std::list<CNamedInt>>(partial, "entry").DeSerialize(stream)));
    ASSERT_EQ(1u, partial.size());
    EXPECT_STREQ("a", partial.front().GetName().GetString());

    // A negative count is refused without touching the list, so the one element from the previous
    // read remains.
    stream.WriteInt("entryCount", -3);
    EXPECT_FALSE((TStdContainerDeSerializer<CNamedInt, std::list<CNamedInt>>(partial, "entry").DeSerialize(stream)));
    EXPECT_EQ(1u, partial.size());
}

// Members read for items that are not listed are deleted, not leaked.
TEST(SerializersTest, ListOfPolymorphicMembersOwnsNothingItDropped)
{
    CPolygon triangle(3);
    CPolygon square(4);
    CPolygon pentagon(5);
    // The holders point at objects on the stack, which works because a holder does not delete its
    // pointer when it is destroyed.
    const std::list<CNamedShape> source = {CNamedShape("t", &triangle), CNamedShape("s", &square),
                                           CNamedShape("p", &pentagon)};
    CMemDataObject stream;
    ASSERT_TRUE(TStdContainerSerializer<std::list<CNamedShape>>(source, "shape").Serialize(stream));
    CMemDataObject withoutName;
    // Builds an item with a complete shape but no name. Taking the entry out afterwards is needed
    // because an empty name is still written as an entry.
    CNamedShape("", &square).Serialize(withoutName);
    withoutName.RemoveEntry("name");
    stream.WriteObject("shape1", withoutName);

    const int aliveBefore = CPolygon::alive;
    std::list<CNamedShape> read;
    // The triangle is listed, the nameless square ends the reading, and the pentagon is not
    // reached.
    EXPECT_FALSE((TStdContainerDeSerializer<CNamedShape, std::list<CNamedShape>>(read, "shape").DeSerialize(stream)));
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(3, read.front().GetPointer()->GetCorners());
    // The one additional instance is the listed triangle. A second one would be the square,
    // created for the failed item and not deleted.
    EXPECT_EQ(aliveBefore + 1, CPolygon::alive);
    delete read.front().GetPointer();
}

TEST(SerializersTest, PolymorphicMemberWrittenWithItsClassIdentifier)
{
    ASSERT_TRUE(polygonRegistered);
    const CPolygon hexagon(6);
    CXmlDataObject xml("R", kXmlElements);
    ASSERT_TRUE(xml.WriteObject("shape", CTypeSerializer(&hexagon)));
    // A null member leaves a trace too: isNull becomes 1, and neither type nor content follows.
    ASSERT_TRUE(xml.WriteObject("none", CTypeSerializer(nullptr)));
    char* text = nullptr;
    ASSERT_TRUE(xml.GetText(text));
    EXPECT_STREQ("<?xml version=\"1.0\" encoding=\"utf-8\" ?><R><shape><isNull>0</isNull>"
                 "<type>{5E7A11E5-0000-4000-8000-0000000000A1}</type><content><corners>6</corners></content></shape>"
                 "<none><isNull>1</isNull></none></R>",
                 text);
    delete[] text;

    TRuntimeDeSerializer<IShape> reader;
    ASSERT_TRUE(xml.ReadObject("shape", reader));
    // Detach gives the object to the caller and leaves the reader empty, hence the null from the
    // second call and the delete here.
    IShape* shape = reader.Detach();
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(6, shape->GetCorners());
    EXPECT_EQ(nullptr, reader.Detach());
    delete shape;

    // A stored null is a valid result, so reading succeeds while the reader has nothing to hand
    // out.
    EXPECT_TRUE(xml.ReadObject("none", reader));
    EXPECT_EQ(nullptr, reader.Detach());
}

TEST(SerializersTest, RuntimeDeSerializerFailures)
{
    // A null type stands for a stream without that entry. Identifiers are matched with their case,
    // so the lower-case spelling names no known class.
    const struct
    {
        const char* what;
        const char* type;
        bool withContent;
    } cases[] = {
        {"unknown class", "{00000000-0000-0000-0000-000000000000}", true},
        {"class id in other case", "{5e7a11e5-0000-4000-8000-0000000000a1}", true},
        {"no content", "{5E7A11E5-0000-4000-8000-0000000000A1}", false},
        {"no type", nullptr, true},
    };
    for (const auto& entry : cases)
    {
        CMemDataObject stream;
        stream.WriteBool("isNull", false);
        if (entry.type != nullptr)
            stream.WriteString("type", entry.type);
        if (entry.withContent)
            stream.WriteObject("content", CPolygon(3));
        // The temporary polygon written above is destroyed by now, so a difference later on can
        // come only from what the reader created and did not delete.
        const int aliveBefore = CPolygon::alive;
        TRuntimeDeSerializer<IShape> reader;
        EXPECT_FALSE(reader.DeSerialize(stream)) << entry.what;
        EXPECT_EQ(nullptr, reader.Detach()) << entry.what;
        EXPECT_EQ(aliveBefore, CPolygon::alive) << entry.what;
    }
    // Without isNull the reader does not assume a null member; it fails.
    CMemDataObject empty;
    TRuntimeDeSerializer<IShape> reader;
    EXPECT_FALSE(reader.DeSerialize(empty));
}

TEST(SerializersTest, NamedTypedPointerReplacesItsMember)
{
    CNamedShape holder("kept", new CPolygon(3));
    // Taken after the first polygon is made, so deleting that one shows as one less.
    const int aliveBefore = CPolygon::alive;
    CMemDataObject stream;
    stream.WriteString("name", "renamed");
    // The stream has a name but no member. The name is taken over, and the old polygon is deleted
    // rather than kept under the new name.
    EXPECT_FALSE(holder.DeSerialize(stream));
    EXPECT_EQ(nullptr, holder.GetPointer());
    EXPECT_EQ(aliveBefore - 1, CPolygon::alive);
    EXPECT_STREQ("renamed", holder.GetName().GetString());

    CNamedShape source("pentagon", new CPolygon(5));
    ASSERT_TRUE(source.Serialize(stream));
    // The same stream now carries the name "pentagon" and a member. Reading creates another
    // polygon with 5 corners, so holder and source have separate objects and both are deleted
    // below.
    EXPECT_TRUE(holder.DeSerialize(stream));
    ASSERT_NE(nullptr, holder.GetPointer());
    EXPECT_EQ(5, holder.GetPointer()->GetCorners());
    delete holder.GetPointer();
    delete source.GetPointer();
}

TEST(SerializersTest, NamedValueKeepsFieldsWhoseEntriesAreMissing)
{
    CNamedText text("old name", "old value");
    CMemDataObject stream;
    stream.WriteString("value", "new value");
    // The two fields are read independently: the missing name makes the result false but does not
    // stop the value from being stored.
    EXPECT_FALSE(text.DeSerialize(stream));
    EXPECT_STREQ("old name", text.GetName().GetString());
    EXPECT_STREQ("new value", text.GetValue().GetString());

    TSerializableNamedValue<float> level("level", 0.5f);
    CMemDataObject written;
    ASSERT_TRUE(level.Serialize(written));
    TSerializableNamedValue<float> copy;
    ASSERT_TRUE(copy.DeSerialize(written));
    EXPECT_EQ(0.5f, copy.GetValue());
    EXPECT_STREQ("level", copy.GetName().GetString());
}

// A name the stream refuses (not UTF-8) fails the write, yet the value is
// still written, as every entry of an object is.
TEST(SerializersTest, NamedValueWritesItsValueWhenTheNameFails)
{
    CXmlDataObject xml("R", kXmlElements);
    // The byte ff occurs in no valid UTF-8 text, so the stream refuses the name.
    EXPECT_FALSE(CNamedInt("\xff", 5).Serialize(xml));
    EXPECT_FALSE(xml.HasEntry("name"));
    int value = 0;
    EXPECT_TRUE(xml.ReadInt("value", value));
    EXPECT_EQ(5, value);
}

TEST(SerializersTest, NamedPointerWritesThePointedObject)
{
    CSampleChild child;
    child.gain = 9;
    child.label = "x";
    const TSerializableNamedPointer<CSampleChild> pointer("child", &child);
    CMemDataObject stream;
    ASSERT_TRUE(pointer.Serialize(stream));
    CSampleChild target;
    // Reading fills the object already pointed at, so the target has to exist beforehand; the
    // typed pointer above creates its object instead. The empty name is replaced by the stored
    // one.
    TSerializableNamedPointer<CSampleChild> reader("", &target);
    ASSERT_TRUE(reader.DeSerialize(stream));
    EXPECT_EQ(child, target);
    EXPECT_STREQ("child", reader.GetName().GetString());
}

TEST(SerializersTest, NamedAttributesWithTheirCount)
{
    Zelvo::Containers::CNamedAttributes empty;
    CMemDataObject emptyStream;
    ASSERT_TRUE(CNamedAttributesSerializer(empty).Serialize(emptyStream));
    int count = -1;
    EXPECT_TRUE(emptyStream.ReadInt("count", count));
    EXPECT_EQ(0, count);
    Zelvo::Containers::CNamedAttributes target;
    target.SetValue("stale", "1");
    // A count of 0 is a complete answer: the reader succeeds and empties the set.
    EXPECT_TRUE(CNamedAttributesDeSerializer(target).DeSerialize(emptyStream));
    EXPECT_EQ(nullptr, target.GetValue("stale"));

    Zelvo::Containers::CNamedAttributes source;
    source.SetValue("colour", "#ff8000");
    // An empty value differs from an absent attribute, for which GetValue returns null.
    source.SetValue("width", "");
    CMemDataObject stream;
    ASSERT_TRUE(CNamedAttributesSerializer(source).Serialize(stream));
    // An item has the same name and value entries as a named text, so that type can read it. The
    // item names are bare indexes without a prefix, here 0 and 1.
    CNamedText item;
    EXPECT_TRUE(stream.ReadObject("1", item));
    EXPECT_FALSE(stream.HasEntry("2"));
    ASSERT_TRUE(CNamedAttributesDeSerializer(target).DeSerialize(stream));
    EXPECT_STREQ("#ff8000", target.GetValue("colour"));
    EXPECT_STREQ("", target.GetValue("width"));

    // A missing item sets the empty name to the empty text.
    stream.RemoveEntry("0");
    EXPECT_FALSE(CNamedAttributesDeSerializer(target).DeSerialize(stream));
    EXPECT_STREQ("", target.GetValue(""));

    CMemDataObject noCount;
    target.SetValue("stale", "1");
    // A missing count is taken as no attributes and still clears the set, unlike in the vector
    // reader, where it is a failure.
    EXPECT_TRUE(CNamedAttributesDeSerializer(target).DeSerialize(noCount));
    EXPECT_EQ(nullptr, target.GetValue("stale"));

    CMemDataObject negative;
    negative.WriteInt("count", -1);
    EXPECT_FALSE(CNamedAttributesDeSerializer(target).DeSerialize(negative));
}

// Attribute items are named by bare indexes, which cannot be element names:
// in the element layout the write fails instead of spoiling the document.
TEST(SerializersTest, NamedAttributesInTheElementLayoutFailWithoutSpoilingTheDocument)
{
    Zelvo::Containers::CNamedAttributes source;
    source.SetValue("a", "1");
    CXmlDataObject xml("R", kXmlElements);
    xml.WriteInt("before", 1);
    // An XML element name may not start with a digit, so the item named 0 cannot be written as an
    // element.
    EXPECT_FALSE(xml.WriteObject("attributes", CNamedAttributesSerializer(source)));
    char* text = nullptr;
    ASSERT_TRUE(xml.GetText(text));
    CXmlDataObject parsed("R", kXmlElements);
    // Parsing the text anew shows that the failed object left a well-formed document behind, with
    // the entry written before it intact.
    EXPECT_TRUE(parsed.Parse(text, static_cast<int>(std::strlen(text))));
    delete[] text;
    int before = 0;
    EXPECT_TRUE(parsed.ReadInt("before", before));
    EXPECT_EQ(1, before);

    CXmlDataObject typed("R", kXmlTypedElements);
    // The typed layout takes the same bare index names without complaint.
    EXPECT_TRUE(typed.WriteObject("attributes", CNamedAttributesSerializer(source)));
}

} // namespace

} // namespace SerializersTests
