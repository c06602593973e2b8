// Images a skin names by attribute, loaded through the shared graphic resources and stored into
// the state or slot images of widget graphics.

#include "Zelvo/DataModel/GUIWidgets/FilmStripParamGraphics.h"
#include "Zelvo/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Zelvo/DataModel/GUIWidgets/ImageJoystick.h"
#include "Zelvo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/GUI/ResourcesManager.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/Image.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include <memory>
#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

using namespace DataModel::GUIWidgets;

namespace {

// The image of an attribute with its hit-test mask, both released with it.
struct CLoadedImage
{
    // Null when the attribute names no image or the image could not be loaded. This pointer, not
    // the flag below, tells whether there is anything to store.
    std::unique_ptr<Graphics::ISharedImage> image;
    // Stays null for an opaque image that names no mouse mask, and the store functions are then
    // handed that null.
    std::unique_ptr<Graphics::ISharedBitmap> mask;
    // The return value of LoadImageAttribute. It is false for an opaque image and also when
    // nothing was loaded, so it must not be read as a failure.
    bool transparent = false;
};

// Turns the two raw out-parameters of LoadImageAttribute into owning pointers, so that no caller
// has to release them by hand.
CLoadedImage Load(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes,
                  CSkinUIElementsHandler::CImageName name)
{
    Graphics::ISharedImage* image = nullptr;
    Graphics::ISharedBitmap* mask = nullptr;
    CLoadedImage loaded;
    // The callee sets both pointers to null before its first return, so the resets below are valid
    // whatever it returns.
    loaded.transparent = handler.LoadImageAttribute(attributes, name, image, mask);
    loaded.image.reset(image);
    loaded.mask.reset(mask);
    return loaded;
}

const unsigned char kOpaque = 255;

// Stores the image of an attribute into a slot of target the way its transparency asks:
// blended at full opacity, or opaque with its mask. False when the attribute names no image.
template <class Target>
bool StoreImage(const CLoadedImage& loaded, Target& target, int slot,
                void (Target::*store)(int, const Graphics::ISharedImage*, const Graphics::ISharedBitmap*),
                void (Target::*storeAlpha)(int, const Graphics::ISharedImage*, const Graphics::ISharedBitmap*,
                                           unsigned char))
{
    // Leaves before target is touched, so the slot keeps what it held.
    if (loaded.image == nullptr)
        return false;
    // The pointers are lent for the call only. The LoadStateImage functions pass a temporary
    // CLoadedImage, which releases image and mask at the end of their return statement.
    if (loaded.transparent)
        (target.*storeAlpha)(slot, loaded.image.get(), loaded.mask.get(), kOpaque);
    else
        (target.*store)(slot, loaded.image.get(), loaded.mask.get());
    return true;
}

} // namespace

// Returns whether the image is transparent, not whether it was loaded; callers test image for
// that. Both out-parameters belong to the caller afterwards.
bool CSkinUIElementsHandler::LoadImageAttribute(const Containers::IConstNamedAttributes& attributes, CImageName name,
                                                Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& mouseMask)
{
    image = nullptr;
    mouseMask = nullptr;
    // Every name is the pieces, then optional suffixes.
    auto path = [&](std::initializer_list<const char*> suffixes) {
        // For the name {"image", "_hover"} and the suffixes {"_mouse", "_mask"} the pieces are
        // image, _hover, _mouse and _mask, in that order. The vector lives until the parser has
        // answered, because parts is built from a pointer into it.
        std::vector<const char*> pieces(name);
        pieces.insert(pieces.end(), suffixes);
        const CNameParts parts(static_cast<int>(pieces.size()), pieces.data());
        return std::unique_ptr<char[]>(parser->GetFilePathAttribute(attributes, parts));
    };
    // No suffix: the attribute of the image itself. Without it the mask attributes are not even
    // looked up.
    const std::unique_ptr<char[]> imagePath = path({});
    if (imagePath == nullptr)
        return false;
    const std::unique_ptr<char[]> maskPath = path({"_mask"});
    const std::unique_ptr<char[]> mouseMaskPath = path({"_mouse", "_mask"});

    // The handler's own resources come first; the shared instance is used only when none were set.
    GUI::CResourcesManager* manager = resources != nullptr ? resources : GUI::CResourcesManager::GetInstance();
    Graphics::CGraphicResourcesManager& cache = manager->GetGraphicResources();
    bool transparent = false;
    image = maskPath != nullptr ? cache.GetCombinedImage(imagePath.get(), maskPath.get(), &transparent, messageLog)
                                : cache.LoadImage(imagePath.get(), &transparent, messageLog);
    // A path that cannot be loaded ends here with both out-parameters null, so no mask is
    // requested without an image to go with it.
    if (image == nullptr)
        return false;
    // An explicit mouse mask wins, even for an opaque image. Otherwise only a transparent image
    // gets a mask, and an opaque one leaves mouseMask null.
    if (mouseMaskPath != nullptr)
        mouseMask = cache.GetMask(mouseMaskPath.get());
    else if (transparent)
        // The visible pixels hit: those of the separate mask when there is one.
        mouseMask = maskPath != nullptr ? cache.GetMask(maskPath.get()) : cache.GetAlphaMask(imagePath.get());
    return transparent;
}

bool CSkinUIElementsHandler::LoadStateImage(Graphics::CImageCatalog& catalog,
                                            const Containers::IConstNamedAttributes& attributes, CImageName name,
                                            int slot)
{
    // Both arguments name SetImage. The parameter types of StoreImage choose the overload for
    // each: the one without an opacity first, the one ending in an opacity second.
    return StoreImage(Load(*this, attributes, name), catalog, slot, &Graphics::CImageCatalog::SetImage, &Graphics::CImageCatalog::SetImage);
}

bool CSkinUIElementsHandler::LoadStateImage(CPushableImageWidgetGraphics& graphics,
                                            const Containers::IConstNamedAttributes& attributes, CImageName name,
                                            int slot)
{
    return StoreImage(Load(*this, attributes, name), graphics, slot, &CPushableImageWidgetGraphics::SetImage, &CPushableImageWidgetGraphics::SetImage);
}

bool CSkinUIElementsHandler::LoadStateImage(CParamFilmStripGraphics& graphics,
                                            const Containers::IConstNamedAttributes& attributes, CImageName name,
                                            int slot)
{
    // The blended store has a name of its own here, so no overload has to be chosen.
    return StoreImage(Load(*this, attributes, name), graphics, slot, &CParamFilmStripGraphics::SetImage, &CParamFilmStripGraphics::SetAlphaImage);
}

bool CSkinUIElementsHandler::LoadStateImage(CImageJoystickGraphics& graphics,
                                            const Containers::IConstNamedAttributes& attributes, CImageName name,
                                            int slot)
{
    return StoreImage(Load(*this, attributes, name), graphics, slot, &CImageJoystickGraphics::SetImage, &CImageJoystickGraphics::SetAlphaImage);
}

bool CSkinUIElementsHandler::LoadStateImage(CImageGroupBoxGraphics& graphics,
                                            const Containers::IConstNamedAttributes& attributes, CImageName name,
                                            int slot)
{
    // The slot is passed on as the piece of the group box that receives the image.
    return StoreImage(Load(*this, attributes, name), graphics, slot, &CImageGroupBoxGraphics::SetPieceImage, &CImageGroupBoxGraphics::SetPieceAlphaImage);
}

// Each state is optional. The results are ignored, so a state without an image keeps its slot as
// it was, and the function returns true even when no image was found.
bool CSkinUIElementsHandler::LoadStateImages(CPushableImageWidgetGraphics& graphics,
                                             const Containers::IConstNamedAttributes& attributes)
{
    LoadStateImage(graphics, attributes, {"image"}, PushableWidget::eNormal);
    LoadStateImage(graphics, attributes, {"image", "_disabled"}, PushableWidget::eDisabled);
    LoadStateImage(graphics, attributes, {"image", "_hover"}, PushableWidget::eHover);
    LoadStateImage(graphics, attributes, {"image", "_focus"}, PushableWidget::eFocus);
    LoadStateImage(graphics, attributes, {"image", "_pushed"}, PushableWidget::ePushed);
    // Comes after the five loads so that it works with the images just stored.
    graphics.UpdateSize();
    return true;
}

bool CSkinUIElementsHandler::PublishPushed(CPushableWidgetState& state,
                                           const Containers::IConstNamedAttributes& attributes)
{
    // The publisher is a temporary used for this one call. The modelBuilder is used unchecked, so
    // it must be set before any element gets here.
    return CWidgetPropertyPublisher(modelBuilder->GetModel(), modelBuilder->GetExposure())
        .PublishPushed(state, attributes);
}

} // namespace SkinEngine
} // namespace Zelvo
