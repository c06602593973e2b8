#pragma once

// The view model a widget binds to when it shows a parameter (a meter, a read-only knob). A
// parameter viewer is a viewer configuration (ParamViewerConfig.h) bound to the parameter's
// description, and it keeps the position of the parameter's current value: clipped to [0, 1],
// refreshed whenever the value or the configuration changes, with an event after every change.
//
// Two edit-gesture states are offered. The viewer's own (IsCaptured and its events) belongs to
// the widget's gesture and only a control (ParamControl.h) moves it. The parameter capture
// (GetParamCapture) mirrors the parameter's own gesture, whoever edits it, so that a widget can
// show that somebody is editing.
//
// The parameter and its description must outlive the viewer; Connect re-binds it to another
// parameter (the old one's events no longer reach it). GUI thread only: a parameter changed on
// another thread is bound through a proxy that notifies on the GUI thread.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {

typedef TIConstCaptureObject<float, Objects::IConstParamInfo> TIConstCaptureParam;
typedef TICaptureObject<float, Objects::IConstParamInfo> TICaptureParam;

class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig
{
public:
    virtual TIConstCaptureParam* GetParam() const = 0;
    virtual float GetPosition() const = 0;
    virtual Core::IConstCapture& GetParamCapture() = 0;
    virtual Core::IEventProvider& GetPositionChangedEvent() = 0;
};

class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate
{
public:
    explicit CBaseParamViewer(TIConstCaptureParam& param);
    ~CBaseParamViewer() override;

    Core::IEventProvider& GetPositionChangedEvent() override { return positionChanged; }
    TIConstCaptureParam* GetParam() const override { return param; }
    float GetPosition() const override { return position; }
    Core::IConstCapture& GetParamCapture() override { return paramCapture; }
    void Update() override { UpdatePosition(); }
    Core::IEventProvider& GetBeginCaptureEvent() override { return gesture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return gesture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return gesture.IsCaptured(); }

    // Re-reads the position of the parameter's value; notifies position-changed when it moved.
    virtual void UpdatePosition();

protected:
    // Moves the listeners to param and binds the configuration to its description. The
    // parameter capture keeps its state: it does not take over param's current gesture.
    void ConnectParam(TIConstCaptureParam& param);

    // The viewer's own gesture, moved by a control.
    Core::CCapture& GetGesture() { return gesture; }
    Core::CCapture& GetParamCaptureMirror() { return paramCapture; }

private:
    void OnParamBeginCapture() { paramCapture.BeginCapture(); }
    void OnParamEndCapture() { paramCapture.EndCapture(); }
    void ListenToParam(bool listen);

    float position;
    Core::CCapture gesture;
    Core::CCapture paramCapture;
    TIConstCaptureParam* param;
    Core::CEventProvider positionChanged;
    Core::TCommand<CBaseParamViewer> valueListener;
    Core::TCommand<CBaseParamViewer> beginListener;
    Core::TCommand<CBaseParamViewer> endListener;
    Core::TCommand<CBaseParamViewer> configListener;
};

// Never changes the parameter.
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<TIConstCaptureParam>
{
public:
    explicit CParamViewer(TIConstCaptureParam& param) : CBaseParamViewer(param) {}

    void Connect(TIConstCaptureParam& newParam) override { ConnectParam(newParam); }
};

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
