#pragma once

// The drawings that complete a widget's behaviour (a base widget with its controls, state and
// input, built on one model object):
//   - TInvisibleWidget: draws nothing and is hit over its whole rectangle, a hot spot of the
//     skin's own background;
//   - TPushableImageWidget: one image per pushable state of the base's state.
// GUI thread only.

#include "Zelvo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Zelvo/Graphics/EmptyGraphics.h"

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

template <class Base>
class TInvisibleWidget : public Base
{
public:
    template <class Object>
    explicit TInvisibleWidget(Object& object) : Base(object)
    {
        this->ConnectGraphics();
    }
    ~TInvisibleWidget() override { this->DisconnectGraphics(); }

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using Base::GetGraphics;

private:
    Graphics::C2DEmptyGraphics m_graphics{true, true};
};

template <class Base>
class TPushableImageWidget : public Base
{
public:
    template <class Object>
    explicit TPushableImageWidget(Object& object) : Base(object), m_graphics(&this->GetState())
    {
        this->ConnectGraphics();
    }
    ~TPushableImageWidget() override { this->DisconnectGraphics(); }

    CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }
    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    using Base::GetGraphics;

private:
    CPushableImageWidgetGraphics m_graphics;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
