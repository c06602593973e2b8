#pragma once

// The drawing of a skin's pushable image (an image button): five images, one per widget state
// (0 disabled, 1 normal, 2 focused, 3 mouse over, 4 pushed), of which the one for the observed
// state is shown. The state value is not owned and outlives the drawing.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ValueInterfaces.h"
#include "Zelvo/Graphics/MultiImageDrawers.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase
{
public:
    enum
    {
        kStateCount = 5
    };

    explicit CPushableImageWidgetGraphics(Core::TIConstValue<int>* state);
    ~CPushableImageWidgetGraphics() override;

    // Those of the inner image drawer.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    // The image of a state, with its optional hit-test mask (and constant opacity); shares are
    // kept, the caller keeps its own.
    void SetImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
    void SetImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                  unsigned char alpha);
    // Takes the largest width and the largest height of the images.
    void UpdateSize();

private:
    void OnStateChanged();
    void OnDrawerRedraw(const Core::C2DRectangle& rectangle);

    Core::TIConstValue<int>* m_state;
    Graphics::CMultiImageDrawer m_drawer;
    Core::TCommand<CPushableImageWidgetGraphics> m_stateListener;
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> m_redrawForwarder;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
