#pragma once

// The cache of the images that skins name by file path. Each file is loaded once and shared: every
// request returns a new share owned (and deleted) by the caller, while the cache keeps one share
// per entry. Masks for hit testing (from an image's alpha channel, or a grey copy of a separate
// mask image) and images combined from a colour file and an alpha file are cached the same way.
// A file that failed to load is remembered as a failure, so it is not read again until Clear(true);
// each later request for it reports the failure to its log again, as the first one did.
//
// Keys are the paths exactly as given (case-sensitive, not normalised). Main thread only.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

#include <unordered_map>
#include <vector>

namespace Zelvo {
namespace Graphics {

class ISharedBitmap;
class ISharedImage;

class CGraphicResourcesManager
{
public:
    CGraphicResourcesManager() = default;
    CGraphicResourcesManager(const CGraphicResourcesManager&) = delete;
    CGraphicResourcesManager& operator=(const CGraphicResourcesManager&) = delete;
    virtual ~CGraphicResourcesManager();

    // A share of the image of the file, or null (null or empty path, or a file that cannot be
    // loaded: the reason goes to the log on the first attempt). hasAlpha, when given, tells whether
    // the image has transparent pixels.
    ISharedImage* LoadImage(const char* path, bool* hasAlpha, Core::IMessageLog* log = nullptr);
    // The colour image with an alpha taken from the alpha image's luminance (cached under
    // colourPath + "<+>" + alphaPath); exactly LoadImage without alpha path. When only the alpha
    // image fails, the colour image is the answer and nothing is cached under the combined key.
    ISharedImage* GetCombinedImage(const char* colorPath, const char* alphaPath, bool* hasAlpha,
                                   Core::IMessageLog* log = nullptr);
    // An 8-bit grey mask whose level is the image's alpha (cached under path + ":alpha"); null for
    // an image without transparent pixels.
    ISharedBitmap* GetAlphaMask(const char* path);
    // An 8-bit grey copy of the image of the file (cached under path).
    ISharedBitmap* GetMask(const char* path);

    // all: everything goes, failures included. Otherwise only the entries that nobody but the
    // cache holds; entries in use and failures stay.
    void Clear(bool all);

private:
    struct CImageEntry
    {
        ISharedImage* image; // the cache's share, or null for a failure
        bool hasAlpha;
        // What the loader reported when it failed.
        std::vector<Core::CCharString> failure;
    };
    typedef std::unordered_map<Core::CCharString, ISharedBitmap*, CoreUtilities::CCharStringHash,
                               CoreUtilities::CCharStringEquals>
        CBitmapCache;
    typedef std::unordered_map<Core::CCharString, CImageEntry, CoreUtilities::CCharStringHash,
                               CoreUtilities::CCharStringEquals>
        CImageCache;

    // A new share of a cached image entry, its flag reported; a failure reported again to log.
    static ISharedImage* ShareEntry(const CImageEntry& entry, bool* hasAlpha, Core::IMessageLog* log);
    // Caches a share of the image (or the failure, with the errors that said why) and returns the
    // image.
    ISharedImage* CacheImage(const Core::CCharString& key, ISharedImage* image, bool hasAlpha,
                             std::vector<Core::CCharString> failure = {});
    ISharedBitmap* CacheBitmap(const Core::CCharString& key, ISharedBitmap* bitmap);

    CBitmapCache m_bitmaps;
    CImageCache m_images;
};

} // namespace Graphics
} // namespace Zelvo
