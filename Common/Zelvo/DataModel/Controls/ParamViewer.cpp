/*
 * Keeps the clipped position of a bound parameter's value and mirrors the parameter's gesture.
 * Changes of the value and of the configuration both end in UpdatePosition, which stores the new
 * position before it notifies. ListenToParam acts on the current param, so a rebind leaves the old
 * parameter before the pointer moves.
 */
#include "Zelvo/DataModel/Controls/ParamViewer.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {

CBaseParamViewer::CBaseParamViewer(TIConstCaptureParam& boundParam)
    : CParamViewerConfig(boundParam.GetInfo()),
      position(0.0f),
      param(&boundParam),
      valueListener(this, &CBaseParamViewer::Update),
      beginListener(this, &CBaseParamViewer::OnParamBeginCapture),
      endListener(this, &CBaseParamViewer::OnParamEndCapture),
      configListener(this, &CBaseParamViewer::UpdatePosition)
{
    // Must come before ConnectParam, whose SetParamInfo call notifies this listener.
    GetConfigChangedEvent().AddListener(&configListener);
    ConnectParam(boundParam);
}

CBaseParamViewer::~CBaseParamViewer()
{
    ListenToParam(false);
    GetConfigChangedEvent().RemoveListener(&configListener);
}

void CBaseParamViewer::ListenToParam(bool listen)
{
    Core::IEventProvider& valueChanged = param->GetValueChangedEvent();
    Core::IEventProvider& beginCapture = param->GetBeginCaptureEvent();
    Core::IEventProvider& endCapture = param->GetEndCaptureEvent();
    if (listen)
    {
        valueChanged.AddListener(&valueListener);
        beginCapture.AddListener(&beginListener);
        endCapture.AddListener(&endListener);
    }
    else
    {
        valueChanged.RemoveListener(&valueListener);
        beginCapture.RemoveListener(&beginListener);
        endCapture.RemoveListener(&endListener);
    }
}

void CBaseParamViewer::ConnectParam(TIConstCaptureParam& newParam)
{
    ListenToParam(false);
    param = &newParam;
    ListenToParam(true);
    // Notifies configuration-changed, whose listener already re-reads the position.
    SetParamInfo(newParam.GetInfo());
    UpdatePosition();
}

void CBaseParamViewer::UpdatePosition()
{
    const float newPosition = ValueToPosition(true, param->GetValue());
    // A value may change without moving the position: on an integer from 0 to 4 with five
    // positions, 2.1 and 2.2 both snap to 0.5, and the second sends nothing.
    if (!(newPosition < position || newPosition > position))
        return;
    position = newPosition;
    positionChanged.Notify();
}

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
