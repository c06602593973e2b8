/*
 * Passes each attribute to the inherited SetValue as UTF-8; a null name or value, or one that
 * cannot be converted, arrives there as empty text.
 */
#include "Zelvo/SkinEngine/XMLNamedAttributes.h"

#include "Zelvo/SkinEngine/XercesSupport.h"

namespace Zelvo {
namespace SkinEngine {

void CXMLNamedAttributes::AddXMLAttribute(const XMLCh* name, const XMLCh* value)
{
    Core::CCharString utf8Name;
    Core::CCharString utf8Value;
    XercesSupport::ToUtf8(name, utf8Name);
    XercesSupport::ToUtf8(value, utf8Value);
    SetValue(utf8Name.GetString(), utf8Value.GetString());
}

} // namespace SkinEngine
} // namespace Zelvo
