#pragma once

// The film strip of the image knob and of the image meter: one strip per state (the catalog slot
// is the observed state value), of which the frame that follows the viewer's position is shown:
// frame = trunc((frames - 1) * position + 0.5). The number of frames is also the viewer's position
// count. The viewer and the state value are borrowed and outlive the graphics. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ValueInterfaces.h"
#include "Zelvo/DataModel/Controls/ParamViewer.h"
#include "Zelvo/Graphics/MultiImageDrawers.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class CParamFilmStripGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Two frames until SetImagesCount.
    CParamFilmStripGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<int>& state);
    ~CParamFilmStripGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;
    // The drawer's size and the own size.
    void SetSize(const Core::C2DPoint& size) override;

    // The frames of each strip, which is also the viewer's position count; below 1 counts as 1.
    void SetImagesCount(int count);
    int GetImagesCount() const { return m_frameCount; }
    // 1: frames stacked top to bottom; 0: side by side.
    void SetImageOrientation(int vertical);
    // The strip of a catalog slot (a state number); shares are kept, the caller keeps its own.
    void SetImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask);
    void SetAlphaImage(int index, const Graphics::ISharedImage* image, const Graphics::ISharedBitmap* mask,
                       unsigned char alpha);
    // One frame of the largest strip.
    void FitSizeToImages();

    const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return m_drawer; }

protected:
    // The catalog's slots for strips of the given number of frames.
    virtual int GetSlotCount(int frames) const = 0;

private:
    void Update();
    void OnDrawerRedraw(const Core::C2DRectangle& rectangle);

    Controls::IParamViewer& m_viewer;
    Core::TIConstValue<int>& m_state;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_frameCount = 2;
    Core::TCommand<CParamFilmStripGraphics> m_update;
    Core::TArgCommand<CParamFilmStripGraphics, const Core::C2DRectangle&> m_redrawForwarder;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
