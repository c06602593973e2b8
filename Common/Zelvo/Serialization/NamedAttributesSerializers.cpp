/*
 * Copies a named-attribute set to a data stream and back, with TSerializableNamedValue<char*> as
 * the stored form of one attribute. Writing walks names and values with two iterators moved in
 * step; reading clears the target, then sets the attributes in index order.
 * CSerializableNamedAttributes joins one writer and one reader on the same set and forwards to
 * them. They hold pointers to the set, so it must outlive them.
 */
#include "Zelvo/Serialization/NamedAttributesSerializers.h"

#include <memory>

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Serialization/Serializers.h"

namespace Zelvo {
namespace Serialization {

namespace {

typedef std::unique_ptr<Containers::IConstValueIterator<const char*>> CTextIterator;
typedef TSerializableNamedValue<char*> CNamedText;

} // namespace

CNamedAttributesSerializer::CNamedAttributesSerializer(const Containers::IConstNamedAttributes& source)
    : attributes(&source)
{
}

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const
{
    CTextIterator names(attributes->CreateNamesIterator());
    CTextIterator values(attributes->CreateValuesIterator());
    if (names == nullptr || values == nullptr)
        return false;

    // The names are walked once just to be counted; GoToFirst in the next loop rewinds them for
    // the items.
    int count = 0;
    for (names->GoToFirst(); !names->IsEnd(); names->GoToNext())
        ++count;
    bool result = stream.WriteInt("count", count);

    int index = 0;
    for (names->GoToFirst(), values->GoToFirst(); !names->IsEnd() && !values->IsEnd();
         names->GoToNext(), values->GoToNext(), ++index)
    {
        const CNamedText item(names->GetValue(), Core::CCharString(values->GetValue()));
        // The write stands before && result so that it still runs after an earlier failure: one
        // bad item does not hold back the rest.
        result = stream.WriteObject(MakeIndexedEntryName("", index).GetString(), item) && result;
    }
    return result;
}

CNamedAttributesDeSerializer::CNamedAttributesDeSerializer(Containers::INamedAttributes& target)
    : attributes(&target)
{
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream)
{
    // Clearing comes before the count is checked, so a refused count, which returns false, also
    // leaves the set empty.
    attributes->Clear();
    int count = 0;
    if (!stream.ReadInt("count", count))
        return true;
    if (!IsValidItemCount(count))
        return false;
    bool result = true;
    CCountedItemsReadGuard guard;
    for (int i = 0; i < count; ++i)
    {
        // A missing item still sets an attribute: the empty name to the empty text.
        CNamedText item;
        const bool itemRead = stream.ReadObject(MakeIndexedEntryName("", i).GetString(), item);
        result = itemRead && result;
        attributes->SetValue(item.GetName().GetString(), item.GetValue().GetString());
        if (!guard.KeepReading(itemRead))
            break;
    }
    return result;
}

CSerializableNamedAttributes::CSerializableNamedAttributes(Containers::INamedAttributes& target)
    : serializer(target)
    , deSerializer(target)
{
}

bool CSerializableNamedAttributes::Serialize(IWriteDataStream& stream) const
{
    return serializer.Serialize(stream);
}

bool CSerializableNamedAttributes::DeSerialize(const IReadDataStream& stream)
{
    return deSerializer.DeSerialize(stream);
}

} // namespace Serialization
} // namespace Zelvo
