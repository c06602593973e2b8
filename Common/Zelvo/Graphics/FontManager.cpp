/*
 * Maps font descriptions to counted holders of platform fonts. A shared font calls Acquire and
 * later Release with a description of the same font, and the entry lives between the first and the
 * last of these calls.
 */
#include "Zelvo/Graphics/FontManager.h"

#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/SharedPlatformObject.h"

namespace Zelvo {
namespace Graphics {

CFontManager* CFontManager::GetInstance()
{
    static CFontManager manager;
    return &manager;
}

CFontManager::~CFontManager()
{
    for (auto& entry : m_entries)
    {
        // The last count goes, and the platform font with it.
        CSharedPlatformObject* holder = entry.second;
        // Stops at one, so that the count is not read after the final Release.
        while (holder->GetCount() > 1)
            holder->Release();
        holder->Release();
    }
}

CTFontRef CFontManager::Acquire(const IFontDescription& description)
{
    const CFontDescription key(description);
    const auto found = m_entries.find(key);
    if (found != m_entries.end())
    {
        found->second->AddRef();
        return static_cast<CTFontRef>(found->second->GetObject());
    }
    CFont font(description);
    // Detaching keeps the local CFont from releasing the platform font at the end of its scope;
    // the holder takes over that reference.
    CTFontRef native = font.DetachNativeFont();
    if (native == nullptr)
        return nullptr;
    m_entries.emplace(key, new CSharedPlatformObject(native));
    return native;
}

void CFontManager::Release(const IFontDescription& description)
{
    const auto found = m_entries.find(CFontDescription(description));
    if (found == m_entries.end())
        return;
    CSharedPlatformObject* holder = found->second;
    // The entry goes before the last count, so the map never points at a released holder. The
    // pointer was copied out first because erase invalidates the iterator.
    if (holder->GetCount() == 1)
        m_entries.erase(found);
    holder->Release();
}

int CFontManager::GetUseCount(const IFontDescription& description) const
{
    const auto found = m_entries.find(CFontDescription(description));
    return found != m_entries.end() ? found->second->GetCount() : 0;
}

int CFontManager::GetEntryCount() const
{
    return static_cast<int>(m_entries.size());
}

} // namespace Graphics
} // namespace Zelvo
