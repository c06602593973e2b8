#pragma once

// Host parameters. A plug-in makes an AAX_CParameter<float> per value the host shows and automates,
// with a taper (real <-> normalized) and a display delegate (real -> text and back), and hands it to
// its parameter manager (AAX/EffectParameters.h), which owns it from then on.
//
// Values travel two ways. From the host: the host delivers every new normalized value through
// UpdateNormalizedValue, the parameter's last virtual operation, which a plug-in overrides to hear
// of it (calling the base first). From the plug-in: SetValue asks the host to record a change,
// with touch, a set-value request and release on the automation delegate the host attached; the
// host then delivers the value back through UpdateNormalizedValue. Inside an edit gesture (between
// Touch and Release) SetValue sends the set-value request alone, so that the host sees the whole
// gesture as one touch. Without a delegate SetValue delivers the value at once.
//
// Threads: the stored value and the delegate pointer are atomic; SetValue, the two updates, Touch
// and Release may run on the audio thread while the host reads the parameter on its main thread.
// Identifier, name, steps, type and default are set while the plug-in builds its parameters, before
// the host reads them.

#include "AAX/String.h"
#include "AAX/Tapers.h"

#include <atomic>
#include <memory>
#include <string>

template <typename T>
class AAX_IDisplayDelegate
{
public:
    virtual ~AAX_IDisplayDelegate() {}
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    virtual bool ValueToString(T value, AAX_CString* valueString) const = 0;
    virtual bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool StringToValue(const AAX_CString& valueString, T* value) const = 0;
};

// The host's side of automation; every call names the parameter by its identifier. The host may
// refuse an unknown identifier or a value outside 0..1 with a failure result.
class AAX_IAutomationDelegate
{
public:
    virtual ~AAX_IAutomationDelegate() {}
    virtual AAX_Result TouchParameter(const char* identifier) = 0;
    virtual AAX_Result ReleaseParameter(const char* identifier) = 0;
    // Asks the host to record and deliver a new normalized value.
    virtual AAX_Result PostSetValueRequest(const char* identifier, double normalizedValue) = 0;
    // Tells the host the value the parameter now holds.
    virtual AAX_Result PostCurrentValue(const char* identifier, double normalizedValue) = 0;
};

// What the host sees of any parameter.
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() {}

    virtual const char* GetIdentifier() const = 0;
    virtual const char* GetName() const = 0;
    virtual int32_t GetNumberOfSteps() const = 0;
    // AAX_eParameterType_Discrete or _Continuous.
    virtual int32_t GetType() const = 0;
    virtual bool IsAutomatable() const = 0;

    virtual double GetNormalizedValue() const = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    // Conversions through the taper.
    virtual double GetRealValue(double normalizedValue) const = 0;
    virtual double GetNormalizedFromReal(double realValue) const = 0;
    // The display text of a normalized value, cut to maxNumChars when that is above 0; false when
    // the display delegate gives none.
    virtual bool GetValueString(double normalizedValue, int32_t maxNumChars, AAX_CString* valueString) const = 0;
    // The normalized value of a display text; false (and nothing written) when it does not read.
    virtual bool GetNormalizedFromString(const char* text, double* normalizedValue) const = 0;

    // Null detaches the delegate.
    virtual void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) = 0;
    // The host delivers a new normalized value.
    virtual void UpdateNormalizedValue(double normalizedValue) = 0;
};

template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    // The parameter keeps clones of the taper and the display delegate. It starts continuous, with
    // 128 steps (ours), at the default value, and with its notify-even-if-unchanged flag set, so that
    // the first update always counts.
    AAX_CParameter(const char* identifier, const char* name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                   const AAX_IDisplayDelegate<T>& displayDelegate, bool automatable)
        : identifier(identifier != nullptr ? identifier : ""),
          name(name != nullptr ? name : ""),
          automatable(automatable),
          taper(taper.Clone()),
          displayDelegate(displayDelegate.Clone())
    {
        if (this->taper == nullptr)
            this->taper.reset(new AAX_CLinearTaperDelegate<T>());
        this->defaultValue = this->taper->ConstrainRealValue(defaultValue);
        value.store(this->defaultValue);
    }

    AAX_CParameter(const AAX_CParameter&) = delete;
    AAX_CParameter& operator=(const AAX_CParameter&) = delete;
    ~AAX_CParameter() override {}

    const char* GetIdentifier() const override { return identifier.c_str(); }
    const char* GetName() const override { return name.c_str(); }
    int32_t GetNumberOfSteps() const override { return numberOfSteps; }
    int32_t GetType() const override { return type; }
    bool IsAutomatable() const override { return automatable; }

    double GetNormalizedValue() const override { return taper->RealToNormalized(value.load()); }
    double GetNormalizedDefaultValue() const override { return taper->RealToNormalized(defaultValue); }
    double GetRealValue(double normalizedValue) const override { return taper->NormalizedToReal(normalizedValue); }
    double GetNormalizedFromReal(double realValue) const override
    {
        // Constrained while still a double, so that the narrowing is always defined.
        const double low = static_cast<double>(taper->GetMinimumValue());
        const double high = static_cast<double>(taper->GetMaximumValue());
        const double lower = low < high ? low : high;
        const double upper = low < high ? high : low;
        if (!(realValue == realValue))
            return taper->RealToNormalized(taper->GetMinimumValue());
        const double constrained = realValue > lower ? (realValue < upper ? realValue : upper) : lower;
        return taper->RealToNormalized(static_cast<T>(constrained));
    }

    bool GetValueString(double normalizedValue, int32_t maxNumChars, AAX_CString* valueString) const override
    {
        if (displayDelegate == nullptr || valueString == nullptr)
            return false;
        const T real = taper->NormalizedToReal(normalizedValue);
        return maxNumChars > 0 ? displayDelegate->ValueToString(real, maxNumChars, valueString)
                               : displayDelegate->ValueToString(real, valueString);
    }

    bool GetNormalizedFromString(const char* text, double* normalizedValue) const override
    {
        T real = T();
        if (displayDelegate == nullptr || normalizedValue == nullptr || !displayDelegate->StringToValue(AAX_CString(text), &real))
            return false;
        *normalizedValue = taper->RealToNormalized(real);
        return true;
    }

    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override { automation.store(delegate); }

    // Stores the real value of the normalized one when it differs from the stored value (or the
    // notify-even-if-unchanged flag is set, which this clears) and then tells the automation
    // delegate the value the parameter now holds.
    void UpdateNormalizedValue(double normalizedValue) override { Store(normalizedValue, true); }

    // The same store, telling the automation delegate nothing: for values the plug-in shows without
    // recording them as automation. The choice holds for this call only, so a SetValue running at
    // the same time on another thread still reaches the host.
    void UpdateNormalizedValueWithoutAutomation(double normalizedValue) { Store(normalizedValue, false); }

    void SetName(const char* text) { name = text != nullptr ? text : ""; }
    // At least 1.
    void SetNumberOfSteps(int32_t steps) { numberOfSteps = steps > 1 ? steps : 1; }
    void SetType(int32_t parameterType) { type = parameterType; }
    void SetDefaultValue(T real) { defaultValue = taper->ConstrainRealValue(real); }
    T GetDefaultValue() const { return defaultValue; }
    T GetValue() const { return value.load(); }

    // The plug-in's change of the value (see the header comment).
    void SetValue(T real)
    {
        const double normalized = taper->RealToNormalized(real);
        AAX_IAutomationDelegate* delegate = automation.load();
        if (delegate == nullptr)
        {
            UpdateNormalizedValue(normalized);
            return;
        }
        if (touches.load() > 0)
        {
            delegate->PostSetValueRequest(identifier.c_str(), normalized);
            return;
        }
        delegate->TouchParameter(identifier.c_str());
        delegate->PostSetValueRequest(identifier.c_str(), normalized);
        delegate->ReleaseParameter(identifier.c_str());
    }

    // The beginning and end of an edit gesture, passed to the automation delegate when one is there.
    // Gestures may nest; a release without a touch is passed on and leaves no gesture open.
    void Touch()
    {
        ++touches;
        if (AAX_IAutomationDelegate* delegate = automation.load())
            delegate->TouchParameter(identifier.c_str());
    }

    void Release()
    {
        for (int open = touches.load(); open > 0 && !touches.compare_exchange_weak(open, open - 1);)
        {
        }
        if (AAX_IAutomationDelegate* delegate = automation.load())
            delegate->ReleaseParameter(identifier.c_str());
    }

    const AAX_ITaperDelegate<T>& GetTaperDelegate() const { return *taper; }

protected:
    // Stores a real value (constrained to the taper) without telling anyone.
    void SetStoredValue(T real) { value.store(taper->ConstrainRealValue(real)); }
    void SetNotifyEvenIfUnchanged(bool notify) { notifyEvenIfUnchanged.store(notify); }

private:
    void Store(double normalizedValue, bool informAutomation)
    {
        const T real = taper->NormalizedToReal(normalizedValue);
        const bool forced = notifyEvenIfUnchanged.exchange(false);
        if (!forced && real == value.load())
            return;
        value.store(real);
        if (!informAutomation)
            return;
        if (AAX_IAutomationDelegate* delegate = automation.load())
            delegate->PostCurrentValue(identifier.c_str(), GetNormalizedValue());
    }

    std::string identifier;
    std::string name;
    int32_t numberOfSteps = 128;
    int32_t type = AAX_eParameterType_Continuous;
    bool automatable;
    std::unique_ptr<AAX_ITaperDelegate<T>> taper;
    std::unique_ptr<AAX_IDisplayDelegate<T>> displayDelegate;
    T defaultValue;
    std::atomic<T> value;
    std::atomic<bool> notifyEvenIfUnchanged{true};
    std::atomic<AAX_IAutomationDelegate*> automation{nullptr};
    // Edit gestures open (Touch without its Release yet).
    std::atomic<int> touches{0};
};
