/*
 * Loads images and masks by path and caches them in two maps, one for images and one for bitmaps.
 * The caller owns the object it gets, while the map keeps a share of its own, so a share count of
 * one means that only the cache still holds it. Masks and combined images are built from images
 * that LoadImage has cached, and a file that failed to load is remembered with its errors. Clear
 * drops the unused entries or all of them.
 */
#include "Zelvo/Graphics/GraphicResources.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/Graphics/ImageLoading.h"
#include "Zelvo/Graphics/ImageOperations.h"

#include <memory>

namespace Zelvo {
namespace Graphics {

namespace {

void Report(bool* hasAlpha, bool value)
{
    if (hasAlpha != nullptr)
        *hasAlpha = value;
}

// Passes messages on to a log (when there is one) and keeps the errors.
class CErrorsKept : public Core::IMessageLog
{
public:
    explicit CErrorsKept(Core::IMessageLog* log) : log(log) {}
    void AddMessage(int type, const char* text, unsigned int level) override
    {
        // Only the text of an error is kept, not its level, so a replay from the cache passes
        // level 0.
        if (type == eError)
            errors.emplace_back(text);
        if (log != nullptr)
            log->AddMessage(type, text, level);
    }
    std::vector<Core::CCharString> errors;

private:
    Core::IMessageLog* log;
};

} // namespace

CGraphicResourcesManager::~CGraphicResourcesManager()
{
    Clear(true);
}

ISharedImage* CGraphicResourcesManager::ShareEntry(const CImageEntry& entry, bool* hasAlpha, Core::IMessageLog* log)
{
    Report(hasAlpha, entry.hasAlpha);
    if (entry.image != nullptr)
        return entry.image->Share();
    // A file refused once is refused alike every time it is asked for.
    if (log != nullptr)
        for (const Core::CCharString& error : entry.failure)
            log->AddMessage(Core::IMessageLog::eError, error.GetString(), 0);
    return nullptr;
}

ISharedImage* CGraphicResourcesManager::CacheImage(const Core::CCharString& key, ISharedImage* image, bool hasAlpha,
                                                   std::vector<Core::CCharString> failure)
{
    // The map takes a new share and the caller gets the original. Assigning over an existing entry
    // would lose its share, so this is called only after a lookup has missed. A null image records
    // a failure.
    m_images[key] = CImageEntry{image != nullptr ? image->Share() : nullptr, hasAlpha, std::move(failure)};
    return image;
}

ISharedBitmap* CGraphicResourcesManager::CacheBitmap(const Core::CCharString& key, ISharedBitmap* bitmap)
{
    m_bitmaps[key] = bitmap->Share();
    return bitmap;
}

ISharedImage* CGraphicResourcesManager::LoadImage(const char* path, bool* hasAlpha, Core::IMessageLog* log)
{
    // Set up front so that the return for an empty path also leaves a defined value.
    Report(hasAlpha, false);
    if (CoreUtilities::IsEmptyText(path))
        return nullptr;
    const Core::CCharString key(path);
    const auto cached = m_images.find(key);
    if (cached != m_images.end())
        return ShareEntry(cached->second, hasAlpha, log);
    bool loadedAlpha = false;
    CErrorsKept kept(log);
    CGImageRef loaded = LoadImageFile(path, &loadedAlpha, &kept);
    Report(hasAlpha, loadedAlpha);
    if (loaded == nullptr)
        return CacheImage(key, nullptr, false, std::move(kept.errors));
    return CacheImage(key, new CSharedImage(loaded), loadedAlpha);
}

ISharedImage* CGraphicResourcesManager::GetCombinedImage(const char* colorPath, const char* alphaPath, bool* hasAlpha,
                                                         Core::IMessageLog* log)
{
    if (CoreUtilities::IsEmptyText(alphaPath) || CoreUtilities::IsEmptyText(colorPath))
        return LoadImage(colorPath, hasAlpha, log);
    Report(hasAlpha, false);
    // The key is both paths with a separator between them, so the combined image does not replace
    // the entries LoadImage makes under the single paths.
    Core::CCharString key(colorPath);
    key.Append("<+>");
    key.Append(alphaPath);
    const auto cached = m_images.find(key);
    if (cached != m_images.end())
        return ShareEntry(cached->second, hasAlpha, log);

    bool colorAlpha = false;
    std::unique_ptr<ISharedImage> color(LoadImage(colorPath, &colorAlpha, log));
    // The colour file's own entry remembers (and reports again) why it failed.
    if (color == nullptr)
        return nullptr;
    // LoadImage caches a failure under alphaPath, so repeated requests get its errors again
    // without reading the file, until Clear(true) drops that entry.
    std::unique_ptr<ISharedImage> alpha(LoadImage(alphaPath, nullptr, log));
    if (alpha == nullptr)
    {
        // A later request tries the alpha image again.
        Report(hasAlpha, colorAlpha);
        return color.release();
    }
    Report(hasAlpha, true);
    return CacheImage(key, CombineImages(*color, *alpha), true);
}

ISharedBitmap* CGraphicResourcesManager::GetAlphaMask(const char* path)
{
    if (CoreUtilities::IsEmptyText(path))
        return nullptr;
    Core::CCharString key(path);
    // The suffix keeps this mask apart from the one GetMask stores in the same map under the plain
    // path.
    key.Append(":alpha");
    const auto cached = m_bitmaps.find(key);
    if (cached != m_bitmaps.end())
        return cached->second->Share();
    bool hasAlpha = false;
    const std::unique_ptr<ISharedImage> image(LoadImage(path, &hasAlpha));
    // No mask entry is made for an image without alpha, but the image itself is cached, so asking
    // again costs a lookup and not another load.
    if (image == nullptr || !hasAlpha)
        return nullptr;
    return CacheBitmap(key, CreateAlphaMask(*image));
}

ISharedBitmap* CGraphicResourcesManager::GetMask(const char* path)
{
    if (CoreUtilities::IsEmptyText(path))
        return nullptr;
    const Core::CCharString key(path);
    const auto cached = m_bitmaps.find(key);
    if (cached != m_bitmaps.end())
        return cached->second->Share();
    const std::unique_ptr<ISharedImage> image(LoadImage(path, nullptr));
    if (image == nullptr)
        return nullptr;
    CDIBBitmap* mask = new CDIBBitmap(image->GetSize(), 1);
    DrawImageIntoBitmap(*image, *mask, Core::C2DPoint(0, 0));
    return CacheBitmap(key, mask);
}

void CGraphicResourcesManager::Clear(bool all)
{
    for (auto entry = m_bitmaps.begin(); entry != m_bitmaps.end();)
    {
        // At a count of 1 only the cache's own share is left; at 3 two others are in use, and the
        // entry stays unless all is set.
        if (all || entry->second->GetShareCount() == 1)
        {
            delete entry->second;
            // erase returns the next entry; the old iterator is invalid and must not be advanced.
            entry = m_bitmaps.erase(entry);
        }
        else
            ++entry;
    }
    for (auto entry = m_images.begin(); entry != m_images.end();)
    {
        ISharedImage* image = entry->second.image;
        // A remembered failure has a null image and stays until all is set, so the file is not
        // tried again before then; deleting null does nothing.
        if (all || (image != nullptr && image->GetShareCount() == 1))
        {
            delete image;
            entry = m_images.erase(entry);
        }
        else
            ++entry;
    }
}

} // namespace Graphics
} // namespace Zelvo
