#pragma once

// The view models a widget binds to when it draws a curve (a function of one variable, such as a
// frequency response) or a surface (a function of two variables). Each axis maps between a
// normalized position and a value through a viewer configuration (ParamViewerConfig.h) bound to
// the axis description the curve's or surface's description holds, so a skin can zoom, offset,
// reverse or bend every axis like a parameter control. The widget samples positions along the
// horizontal axis, asks for the position of the curve (or the surface's value) there, and
// redraws on the events:
//
//   cause                                       events, in order
//   the object's value changed                  changed
//   a configuration changed (any axis)          view-changed, changed
//   an axis zoom changed                        zoom-changed, view-changed, changed
//   SetVertical with a new value (curve)        view-changed, changed
//   Connect                                     view-changed and changed per axis; the curve
//                                               viewer then changed once more
//   the object's gesture begins / ends          begin-capture / end-capture
//
// Both are read-only: they show the object's gesture state but cannot begin one. The orientation
// flag of the curve viewer is only for the widget's drawing. The object and its description must
// outlive the viewer; Connect switches it to another object. GUI thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"

#include <memory>

namespace Zelvo {
namespace DataModel {
namespace Controls {

typedef TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo> TIConstCaptureCurve;
typedef TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo> TIConstCaptureSurface;

class ICurveViewer : public virtual Core::IConstCapture
{
public:
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;
    virtual const IParamViewerConfig& GetXConfig() const = 0;
    virtual IParamViewerConfig& GetXConfig() = 0;
    virtual const IParamViewerConfig& GetYConfig() const = 0;
    virtual IParamViewerConfig& GetYConfig() = 0;
    virtual TIConstCaptureCurve* GetCurve() const = 0;
    // The normalized position of the curve at the normalized x position; with clip within [0, 1].
    virtual float GetCurvePosition(bool clip, float xPosition) const = 0;
    virtual void ResetPositionCounts() = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual Core::IEventProvider& GetViewChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
};

class ISurfaceViewer : public virtual Core::IConstCapture
{
public:
    virtual const IParamViewerConfig& GetXConfig() const = 0;
    virtual IParamViewerConfig& GetXConfig() = 0;
    virtual const IParamViewerConfig& GetYConfig() const = 0;
    virtual IParamViewerConfig& GetYConfig() = 0;
    virtual const IParamViewerConfig& GetZConfig() const = 0;
    virtual IParamViewerConfig& GetZConfig() = 0;
    // The normalized position of the surface's value at the normalized x and y positions; with
    // clip within [0, 1].
    virtual float GetSurfacePosition(bool clip, float xPosition, float yPosition) const = 0;
    virtual void ResetPositionCounts() = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual Core::IEventProvider& GetViewChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual TIConstCaptureSurface* GetSurface() const = 0;
};

// What the two viewers share: the object, one configuration per axis of its description, the
// events and the listeners. I is the viewer interface, Object the capture object shown, N the
// number of axes.
template <class I, class Object, int N>
class TFunctionViewer : public virtual I, public virtual Core::IUpdate
{
public:
    TFunctionViewer(const TFunctionViewer&) = delete;
    TFunctionViewer& operator=(const TFunctionViewer&) = delete;

    ~TFunctionViewer() override
    {
        ListenToObject(false);
        for (std::unique_ptr<CParamViewerConfig>& config : configs)
        {
            config->GetConfigChangedEvent().RemoveListener(&configListener);
            config->GetZoomChangedEvent().RemoveListener(&zoomListener);
        }
    }

    Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }
    bool IsCaptured() const override { return object->IsCaptured(); }
    Core::IEventProvider& GetChangedEvent() override { return changed; }
    Core::IEventProvider& GetViewChangedEvent() override { return viewChanged; }
    Core::IEventProvider& GetZoomChangedEvent() override { return zoomChanged; }

    void ResetPositionCounts() override
    {
        for (std::unique_ptr<CParamViewerConfig>& config : configs)
            config->ResetPositionCount();
    }

    // Runs when the object's value changes.
    void Update() override { changed.Notify(); }

protected:
    explicit TFunctionViewer(Object& shown)
        : object(&shown),
          updateListener(this, &TFunctionViewer::Update),
          beginRelay(this, &TFunctionViewer::OnBeginCapture),
          endRelay(this, &TFunctionViewer::OnEndCapture),
          configListener(this, &TFunctionViewer::OnConfigChanged),
          zoomListener(this, &TFunctionViewer::OnZoomChanged)
    {
        for (int axis = 0; axis < N; ++axis)
            configs[axis].reset(new CParamViewerConfig(AxisInfo(shown.GetInfo(), axis)));
        for (std::unique_ptr<CParamViewerConfig>& config : configs)
            config->GetConfigChangedEvent().AddListener(&configListener);
        for (std::unique_ptr<CParamViewerConfig>& config : configs)
            config->GetZoomChangedEvent().AddListener(&zoomListener);
    }

    // Moves the listeners to the new object and binds every axis to its description.
    void Bind(Object& newObject)
    {
        ListenToObject(false);
        object = &newObject;
        ListenToObject(true);
        for (int axis = 0; axis < N; ++axis)
            configs[axis]->SetParamInfo(AxisInfo(newObject.GetInfo(), axis));
    }

    Object* GetObject() const { return object; }
    CParamViewerConfig& Config(int axis) const { return *configs[axis]; }
    void NotifyChanged() const { changed.Notify(); }
    void OnConfigChanged()
    {
        viewChanged.Notify();
        changed.Notify();
    }

private:
    static Objects::IConstParamInfo& AxisInfo(Objects::IConstCurveInfo& info, int axis)
    {
        return axis == 0 ? info.GetXInfo() : info.GetYInfo();
    }
    static Objects::IConstParamInfo& AxisInfo(Objects::IConstSurfaceInfo& info, int axis)
    {
        return axis == 0 ? info.GetXInfo() : axis == 1 ? info.GetYInfo() : info.GetZInfo();
    }

    void ListenToObject(bool listen)
    {
        if (listen)
        {
            object->GetValueChangedEvent().AddListener(&updateListener);
            object->GetBeginCaptureEvent().AddListener(&beginRelay);
            object->GetEndCaptureEvent().AddListener(&endRelay);
        }
        else
        {
            object->GetValueChangedEvent().RemoveListener(&updateListener);
            object->GetBeginCaptureEvent().RemoveListener(&beginRelay);
            object->GetEndCaptureEvent().RemoveListener(&endRelay);
        }
    }

    void OnBeginCapture() { beginCapture.Notify(); }
    void OnEndCapture() { endCapture.Notify(); }
    void OnZoomChanged() { zoomChanged.Notify(); }

    Object* object;
    std::unique_ptr<CParamViewerConfig> configs[N];
    Core::CEventProvider changed;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::CEventProvider viewChanged;
    Core::CEventProvider zoomChanged;
    Core::TCommand<TFunctionViewer> updateListener;
    Core::TCommand<TFunctionViewer> beginRelay;
    Core::TCommand<TFunctionViewer> endRelay;
    Core::TCommand<TFunctionViewer> configListener;
    Core::TCommand<TFunctionViewer> zoomListener;
};

class CCurveViewer : public TFunctionViewer<ICurveViewer, TIConstCaptureCurve, 2>,
                     public virtual Core::TIConnect<TIConstCaptureCurve>
{
public:
    explicit CCurveViewer(TIConstCaptureCurve& curve);
    ~CCurveViewer() override;

    void Connect(TIConstCaptureCurve& curve) override;

    void SetVertical(bool vertical) override;
    bool IsVertical() const override { return vertical; }
    const CParamViewerConfig& GetXConfig() const override { return Config(0); }
    CParamViewerConfig& GetXConfig() override { return Config(0); }
    const CParamViewerConfig& GetYConfig() const override { return Config(1); }
    CParamViewerConfig& GetYConfig() override { return Config(1); }
    TIConstCaptureCurve* GetCurve() const override { return GetObject(); }
    float GetCurvePosition(bool clip, float xPosition) const override;

private:
    bool vertical;
};

class CSurfaceViewer : public TFunctionViewer<ISurfaceViewer, TIConstCaptureSurface, 3>,
                       public virtual Core::TIConnect<TIConstCaptureSurface>
{
public:
    explicit CSurfaceViewer(TIConstCaptureSurface& surface);
    ~CSurfaceViewer() override;

    void Connect(TIConstCaptureSurface& surface) override { SetSurface(surface); }
    virtual void SetSurface(TIConstCaptureSurface& surface) { Bind(surface); }

    const CParamViewerConfig& GetXConfig() const override { return Config(0); }
    CParamViewerConfig& GetXConfig() override { return Config(0); }
    const CParamViewerConfig& GetYConfig() const override { return Config(1); }
    CParamViewerConfig& GetYConfig() override { return Config(1); }
    const CParamViewerConfig& GetZConfig() const override { return Config(2); }
    CParamViewerConfig& GetZConfig() override { return Config(2); }
    TIConstCaptureSurface* GetSurface() const override { return GetObject(); }
    float GetSurfacePosition(bool clip, float xPosition, float yPosition) const override;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
