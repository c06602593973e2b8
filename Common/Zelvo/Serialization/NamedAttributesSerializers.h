#pragma once

#include "Zelvo/Serialization/DataStreams.h"

// Named-attribute sets in a data stream: int "count", then attribute i as a
// child object named by the bare decimal index i, holding the named value
// "name" (the attribute name) and "value" (its text).

namespace Zelvo {
namespace Containers {
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Containers

namespace Serialization {

class CNamedAttributesSerializer : public ISerialize
{
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& source);

    // False when the set cannot be walked or a write fails.
    bool Serialize(IWriteDataStream& stream) const override;

private:
    const Containers::IConstNamedAttributes* attributes;
};

// Replaces the set's content. A stream without "count" gives an empty set.
class CNamedAttributesDeSerializer : public IDeSerialize
{
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes& target);

    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Containers::INamedAttributes* attributes;
};

// Both directions on one set that it does not own, for owners that keep a
// named-attribute set as a serializable member of a list or a named pointer.
class CSerializableNamedAttributes : public ISerializable
{
public:
    explicit CSerializableNamedAttributes(Containers::INamedAttributes& target);

    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    CNamedAttributesSerializer serializer;
    CNamedAttributesDeSerializer deSerializer;
};

} // namespace Serialization
} // namespace Zelvo
