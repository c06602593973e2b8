#pragma once

// The process-wide keeper of the platform fonts behind shared fonts: one reference-counted entry
// per distinct font (by IsSameFont), made on the first Acquire and released with the last Release.
// Made on first use, destroyed at exit (a shared font must not outlive it). Main thread only.

#include "Zelvo/Graphics/FontDescription.h"

#include <ApplicationServices/ApplicationServices.h>

#include <unordered_map>

namespace Zelvo {
namespace Graphics {

class CSharedPlatformObject;

class CFontManager
{
public:
    static CFontManager* GetInstance();

    CFontManager() = default;
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;
    // Releases every platform font still held.
    virtual ~CFontManager();

    // The platform font of the description, not retained for the caller, counted once more; null
    // (and nothing counted) when no platform font can be made.
    virtual CTFontRef Acquire(const IFontDescription& description);
    // Counts one use less; the last one releases the platform font. A description without entry
    // is ignored.
    virtual void Release(const IFontDescription& description);

    // The uses of the description's entry, 0 without one.
    int GetUseCount(const IFontDescription& description) const;
    int GetEntryCount() const;

private:
    struct CFaceHash
    {
        std::size_t operator()(const CFontDescription& description) const { return HashFontFace(description); }
    };
    struct CSameFont
    {
        bool operator()(const CFontDescription& a, const CFontDescription& b) const { return IsSameFont(a, b); }
    };
    typedef std::unordered_map<CFontDescription, CSharedPlatformObject*, CFaceHash, CSameFont> CEntries;

    CEntries m_entries;
};

} // namespace Graphics
} // namespace Zelvo
