#pragma once

// The attributes of one element as the XML reader delivers them, in UTF-8.

#include "Zelvo/Containers/NamedAttributes.h"

#include <xercesc/util/XercesDefs.hpp>

namespace Zelvo {
namespace SkinEngine {

class CXMLNamedAttributes : public Containers::CNamedAttributes
{
public:
    // Both texts are converted to UTF-8; a name present already gets the new value.
    virtual void AddXMLAttribute(const XMLCh* name, const XMLCh* value);
};

} // namespace SkinEngine
} // namespace Zelvo
