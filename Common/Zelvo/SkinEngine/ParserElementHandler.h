#pragma once

// The receiver of the elements of a skin or model file, one start and one end at a time, whether
// they come from the XML reader, from the replay of a template or from a definition. The skin
// parser is one; a template replays into one.

namespace Zelvo {
namespace Containers {
class INamedAttributes;
}

namespace SkinEngine {

class IParserElementHandler
{
public:
    // True when the element was handled without error. The receiver may change the attributes
    // (substitute variables, merge defaults) before it passes them on.
    virtual bool StartElement(const char* name, Containers::INamedAttributes& attributes) = 0;
    virtual bool EndElement(const char* name) = 0;
    virtual ~IParserElementHandler() {}
};

} // namespace SkinEngine
} // namespace Zelvo
