/*
 * Writes the null flag before anything else, so that TRuntimeDeSerializer can stop there for a
 * null member, or create the object from its type before reading its content.
 */
#include "Zelvo/Serialization/Serializers.h"

namespace Zelvo {
namespace Serialization {

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const
{
    if (!stream.WriteBool("isNull", object == nullptr))
        return false;
    if (object == nullptr)
        return true;
    const char* type = object->GetTypeID();
    if (type == nullptr)
        return true;
    if (!stream.WriteString("type", type))
        return false;
    return stream.WriteObject("content", *object);
}

} // namespace Serialization
} // namespace Zelvo
