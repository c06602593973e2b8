#pragma once

// A read-only parameter, curve or surface whose value is a formula with named parameters, each
// fed by another capture object of the skin model (its source): the FORMULA_PARAM,
// FORMULA_CURVE and FORMULA_SURFACE elements of model files. Constant parameters follow
// parameters, function parameters curves, binary-function parameters surfaces; every kind of
// formula may have all three.
//
// The value is the formula's root, held without copying: a parameter evaluates it on each
// GetValue, a curve or surface hands it out. A source's change is written into the formula and
// notified once as this object's value change, whether or not the value differs; a name the
// formula lacks is still bound (its gestures count) but writes and notifies nothing. A change
// that reaches the object while it is notifying (a formula that names itself, or two formulas
// naming each other) is written into the formula but not notified again, so such cycles end.
//
// Gestures: the object reports one gesture from the first begin of a bound source to the last
// end. Each binding counts its own source's gesture once: an end whose begin the binding never
// saw (a source bound in mid-gesture) is ignored, and a binding replaced or dropped in
// mid-gesture takes its share with it (ending the object's gesture when it was the last one;
// Disconnect ends nothing). IsCaptured stays false: the events are the only signal.
//
// Sources are borrowed and must outlive their binding: the skin model disconnects the object
// before it destroys anything. One thread, the model's; no lock.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/CaptureObjectWrapper.h"
#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureSurface.h"
#include "Zelvo/DataModel/Objects/ConstantToCaptureParamAdapter.h"
#include "Zelvo/Math/MathInterfaces.h"

#include <map>
#include <memory>
#include <string>

namespace Zelvo {
namespace DataModel {
namespace Objects {

template <class F, class Base, class Wrapper>
class TParametrizedCaptureObject : public Base, public virtual Wrapper
{
public:
    typedef TIConstCaptureObject<float, IConstParamInfo> TIParamSource;
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TICurveSource;
    typedef TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo> TISurfaceSource;

    // Takes the formula (not null); nothing is bound yet.
    explicit TParametrizedCaptureObject(Math::TIParametrizedFunction<F>* formula)
        : Base(formula->GetFunction(), 0), formula(formula)
    {
    }
    TParametrizedCaptureObject(const TParametrizedCaptureObject&) = delete;
    TParametrizedCaptureObject& operator=(const TParametrizedCaptureObject&) = delete;

    // Unbinds, then deletes the formula with its root, which the base only borrows.
    ~TParametrizedCaptureObject() override { Disconnect(); }

    // Binds the parameter name (copied) to source, replacing a binding of that name and kind,
    // and writes the source's value at once.
    void ConnectConstantParameter(const char* name, TIParamSource& source) { Connect(paramBindings, name, source); }
    void ConnectFunctionParameter(const char* name, TICurveSource& source) { Connect(curveBindings, name, source); }
    void ConnectBinaryFunctionParameter(const char* name, TISurfaceSource& source)
    {
        Connect(surfaceBindings, name, source);
    }

    // The same by pointer; a null name or source is ignored.
    void ConnectParamSource(const char* name, TIParamSource* source)
    {
        if (name != nullptr && source != nullptr)
            ConnectConstantParameter(name, *source);
    }
    void ConnectCurveSource(const char* name, TICurveSource* source)
    {
        if (name != nullptr && source != nullptr)
            ConnectFunctionParameter(name, *source);
    }
    void ConnectSurfaceSource(const char* name, TISurfaceSource* source)
    {
        if (name != nullptr && source != nullptr)
            ConnectBinaryFunctionParameter(name, *source);
    }

    // Drops every binding without notifying; the formula keeps the values last written.
    void Disconnect() override
    {
        captureCount = 0;
        paramBindings.clear();
        curveBindings.clear();
        surfaceBindings.clear();
    }

    // Bound sources inside a gesture.
    int GetCaptureCount() const { return captureCount; }
    Math::TIParametrizedFunction<F>& GetFormula() { return *formula; }

private:
    // Writes a source's value into the formula parameter of its kind.
    static bool Write(Math::TIParametrizedFunction<F>& f, const char* name, const TIParamSource& source)
    {
        return f.SetConstantParameter(name, source.GetValue());
    }
    static bool Write(Math::TIParametrizedFunction<F>& f, const char* name, const TICurveSource& source)
    {
        return f.SetFunctionParameter(name, source.GetValue());
    }
    static bool Write(Math::TIParametrizedFunction<F>& f, const char* name, const TISurfaceSource& source)
    {
        return f.SetBinaryFunctionParameter(name, source.GetValue());
    }

    // One bound name: listens to its source for as long as it lives.
    template <class Source>
    class THandler
    {
    public:
        THandler(TParametrizedCaptureObject& owner, const char* name, Source& source)
            : owner(owner), name(name), source(source), beginCommand(this, &THandler::OnBeginCapture),
              endCommand(this, &THandler::OnEndCapture), valueCommand(this, &THandler::OnValueChanged)
        {
            source.GetBeginCaptureEvent().AddListener(&beginCommand);
            source.GetEndCaptureEvent().AddListener(&endCommand);
            source.GetValueChangedEvent().AddListener(&valueCommand);
        }
        THandler(const THandler&) = delete;
        THandler& operator=(const THandler&) = delete;
        ~THandler()
        {
            source.GetBeginCaptureEvent().RemoveListener(&beginCommand);
            source.GetEndCaptureEvent().RemoveListener(&endCommand);
            source.GetValueChangedEvent().RemoveListener(&valueCommand);
        }

        // The binding's share of the owner's gesture, given back when it is replaced.
        bool IsCaptured() const { return captured; }

        void OnValueChanged()
        {
            if (Write(*owner.formula, name.GetString(), source))
                owner.NotifyFormulaChanged();
        }

    private:
        void OnBeginCapture()
        {
            if (captured)
                return;
            captured = true;
            if (owner.captureCount++ == 0)
                owner.NotifyBeginCapture();
        }
        void OnEndCapture()
        {
            if (!captured)
                return;
            captured = false;
            owner.ReleaseCapture();
        }

        TParametrizedCaptureObject& owner;
        Core::CCharString name;
        Source& source;
        bool captured = false;
        Core::TCommand<THandler> beginCommand;
        Core::TCommand<THandler> endCommand;
        Core::TCommand<THandler> valueCommand;
    };

    template <class Source>
    using TBindings = std::map<std::string, std::unique_ptr<THandler<Source> > >;

    template <class Source>
    void Connect(TBindings<Source>& bindings, const char* name, Source& source)
    {
        const std::string key(name != nullptr ? name : "");
        const typename TBindings<Source>::iterator found = bindings.find(key);
        if (found != bindings.end())
        {
            std::unique_ptr<THandler<Source> > replaced(std::move(found->second));
            bindings.erase(found);
            const bool hadShare = replaced->IsCaptured();
            replaced.reset();
            if (hadShare)
                ReleaseCapture();
        }
        THandler<Source>* handler = new THandler<Source>(*this, key.c_str(), source);
        bindings[key].reset(handler);
        handler->OnValueChanged();
    }

    void ReleaseCapture()
    {
        if (--captureCount == 0)
            this->NotifyEndCapture();
    }

    void NotifyFormulaChanged()
    {
        if (notifying)
            return;
        notifying = true;
        this->NotifyValueChanged();
        notifying = false;
    }

    std::unique_ptr<Math::TIParametrizedFunction<F> > formula;
    TBindings<TIParamSource> paramBindings;
    TBindings<TICurveSource> curveBindings;
    TBindings<TISurfaceSource> surfaceBindings;
    int captureCount = 0;
    bool notifying = false;
};

typedef TParametrizedCaptureObject<Math::IConstant, CConstantToCaptureParamAdapter,
                                   TIConstCaptureObjectWrapper<float, IConstParamInfo> >
    CParametrizedCaptureParam;
typedef TParametrizedCaptureObject<Math::IFunction, CConstCaptureCurve,
                                   TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo> >
    CParametrizedCaptureCurve;
typedef TParametrizedCaptureObject<Math::IBinaryFunction, CConstCaptureSurface,
                                   TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo> >
    CParametrizedCaptureSurface;

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
