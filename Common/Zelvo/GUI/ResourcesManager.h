#pragma once

// The process-wide holder of the editor's shared resources: the graphic resources cache that skins
// take their images from, the font manager, and a table of named objects. The skin window clears
// what no widget uses any more after it loaded or closed a skin. Made on first use, destroyed at
// exit. Main thread only.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Ownership.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Graphics/GraphicResources.h"

#include <memory>
#include <unordered_map>

namespace Zelvo {
namespace Graphics {
class CFontManager;
}

namespace GUI {

class CResourcesManager
{
public:
    static CResourcesManager* GetInstance();

    CResourcesManager() = default;
    CResourcesManager(const CResourcesManager&) = delete;
    CResourcesManager& operator=(const CResourcesManager&) = delete;
    virtual ~CResourcesManager();

    Graphics::CGraphicResourcesManager& GetGraphicResources() { return m_graphicResources; }
    Graphics::CFontManager* GetFontManager();

    // Keeps the object under the name (deleting one kept there before); null removes the name.
    void SetNamedObject(const char* name, Core::IDestroy* object);
    // Null when nothing is kept under the name.
    Core::IDestroy* GetNamedObject(const char* name) const;

    // Clears the graphic resources (all, or only what nobody else holds) and deletes every named
    // object.
    void Clear(bool all);

private:
    typedef std::unordered_map<Core::CCharString, std::unique_ptr<Core::IDestroy>, CoreUtilities::CCharStringHash,
                               CoreUtilities::CCharStringEquals>
        CNamedObjects;

    Graphics::CGraphicResourcesManager m_graphicResources;
    CNamedObjects m_namedObjects;
};

} // namespace GUI
} // namespace Zelvo
