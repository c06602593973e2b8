/*
 * Owns the graphic resources and the named objects, and hands out the font manager, a singleton of
 * its own that Clear does not touch.
 */
#include "Zelvo/GUI/ResourcesManager.h"

#include "Zelvo/Graphics/FontManager.h"

namespace Zelvo {
namespace GUI {

CResourcesManager* CResourcesManager::GetInstance()
{
    static CResourcesManager manager;
    return &manager;
}

CResourcesManager::~CResourcesManager()
{
    Clear(true);
}

Graphics::CFontManager* CResourcesManager::GetFontManager()
{
    return Graphics::CFontManager::GetInstance();
}

void CResourcesManager::SetNamedObject(const char* name, Core::IDestroy* object)
{
    const Core::CCharString key(name != nullptr ? name : "");
    if (object != nullptr)
        m_namedObjects[key].reset(object);
    else
        m_namedObjects.erase(key);
}

Core::IDestroy* CResourcesManager::GetNamedObject(const char* name) const
{
    const auto found = m_namedObjects.find(Core::CCharString(name != nullptr ? name : ""));
    return found != m_namedObjects.end() ? found->second.get() : nullptr;
}

void CResourcesManager::Clear(bool all)
{
    m_graphicResources.Clear(all);
    m_namedObjects.clear();
}

} // namespace GUI
} // namespace Zelvo
