#pragma once

// The bar of the linear meter and of the slider: two image sets split at the viewed position
// (the selected set from the start margin up to the position, the normal set beyond it) and an
// optional thumb image centred on the position. Horizontal bars run from left to right, vertical
// ones from the bottom up. The graphics place bar and thumb so that both centres lie on one line
// across the bar and the thumb never overhangs the drawing: the bar moves in by what the thumb
// would overhang at its ends, and resizing the graphics resizes the bar along its axis by the
// room the thumb leaves. A centre component of -1 is the middle of its image.
//
// SlotCount images per set, one per image index; the subclass maps the observed widget state to
// an index. The viewer and the state value are borrowed and outlive the graphics. The widget
// calls UpdateImage and UpdatePosition once it is built. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/Controls/ParamViewer.h"
#include "Zelvo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Zelvo/GUI/GUIInterfaces.h"
#include "Zelvo/Graphics/MultiImageDrawers.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

template <int SlotCount>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    typedef Core::TIConstValue<GUI::IWidgetBase::EWidgetState> CStateValue;

    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, CStateValue& state);
    ~TGUISkinParamLinearMeterGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) override;
    // Also when the thumb leaves pixels of the drawing uncovered.
    bool IsTransparent() override;
    void SetSize(const Core::C2DPoint& size) override;

    void UpdatePosition();
    void UpdateImage();
    void SetCenter(const Core::C2DPoint& center) { m_barCenter = center; }
    void SetThumbCenter(const Core::C2DPoint& center) { m_thumbCenter = center; }
    // The top-left corners of bar and thumb in the drawing.
    Core::C2DPoint GetBarOffset() const;
    Core::C2DPoint GetThumbOffset() const;
    // The size that shows bar and thumb whole at every position.
    Core::C2DPoint GetPreferredSize() const;

    CMultiBitmapLinearDrawer& GetBarDrawer() { return m_bar; }
    Graphics::CMultiImageDrawer& GetThumbDrawer() { return m_thumb; }

protected:
    virtual int StateToImageIndex(GUI::IWidgetBase::EWidgetState state) const = 0;

private:
    Core::C2DPoint BarCenter() const;
    Core::C2DPoint ThumbCenter() const;

    Core::C2DPoint m_barCenter{-1, -1};
    Core::C2DPoint m_thumbCenter{-1, -1};
    CMultiBitmapLinearDrawer m_bar;
    Graphics::CMultiImageDrawer m_thumb;
    Controls::IParamViewer& m_viewer;
    CStateValue& m_state;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_positionCommand;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> m_imageCommand;
};

// Image 0 while the widget is disabled, 1 otherwise.
class CGUIImageParamLinearMeterGraphics : public TGUISkinParamLinearMeterGraphics<2>
{
public:
    using TGUISkinParamLinearMeterGraphics<2>::TGUISkinParamLinearMeterGraphics;

protected:
    int StateToImageIndex(GUI::IWidgetBase::EWidgetState state) const override { return state != 0 ? 1 : 0; }
};

// One image per light widget state: disabled, normal, focus, hover.
class CSkinParamLinearSliderGraphics : public TGUISkinParamLinearMeterGraphics<4>
{
public:
    using TGUISkinParamLinearMeterGraphics<4>::TGUISkinParamLinearMeterGraphics;

protected:
    int StateToImageIndex(GUI::IWidgetBase::EWidgetState state) const override { return state; }
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
