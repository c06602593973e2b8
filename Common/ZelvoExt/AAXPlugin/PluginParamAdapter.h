#pragma once

// The framework's side of one host parameter. The plug-in internals, the plug-in GUI, the MIDI
// input and the render object read and write a parameter value through its adapter, a capture
// object of the data model; the adapter passes each change on to its host parameter
// (PluginParameter.h) and hears from it of the host's changes. An edit gesture on the adapter
// becomes the host's touch and release.
//
// Values are the parameter's own units, not normalized. A change from the framework (SetValue)
// is taken at once, sent to the host as automation (touch, set-value request, release) and then
// announced; an input parameter's adapter first limits it to the parameter's range, so that a
// write of what the host already holds (a link writing -1 to a switch that is off) sends nothing.
// SetValuePlain, for output values the host only shows, updates the host parameter without an
// automation request. A change from the host (OnHostValue) is taken only when it moves
// the value by at least one step of the host's 32-bit normalized resolution.
//
// Threading: the value is one 32-bit float, written and read whole from the main thread and the
// audio thread; each event provider notifies under its own lock. Edit gestures come from the main
// thread, and only after the host parameter exists.
//
// The adapters of an instance live in two collections that own them: CAAXPluginParamsAdapter for
// the input parameters (entry 0 the master bypass, entry i + 1 the DSP's input i) and
// CAAXPluginConstParamsAdapter for the DSP's output values, seen read-only. Each is sized and
// filled once (FillAdapters) before anyone holds an adapter.

#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/System/MTEventProvider.h"

#include <atomic>

namespace ZelvoExt {
namespace AAXPlugin {

class CAAXPluginParameter;

// An input parameter's adapter limits what the framework writes to the parameter's range; an
// output value's adapter keeps what the DSP measured as it is (a peak above its range stays one).
enum EParamAdapterKind
{
    eInputParamAdapter,
    eOutputParamAdapter
};

class CAAXPluginParamAdapter : public virtual Zelvo::Audio::Plugin::IPluginInputParam
{
public:
    typedef Zelvo::Containers::IVector<Zelvo::DataModel::Objects::IConstParamInfo> IParamsInfo;

    // Not connected: no description, no host parameter, value 0. Collections make their adapters
    // this way and fill them with Assign.
    CAAXPluginParamAdapter() = default;
    CAAXPluginParamAdapter(const CAAXPluginParamAdapter&) = delete;
    CAAXPluginParamAdapter& operator=(const CAAXPluginParamAdapter&) = delete;

    // Description index of descriptions (which outlive the adapter), the identifier, the kind,
    // and the description's default as the value.
    void Assign(IParamsInfo& descriptions, int index, const char* identifier, EParamAdapterKind kind);

    const char* GetIdentifier() const { return identifier.GetString(); }
    void SetIdentifier(const char* text) { identifier.Assign(text); }

    // Set by the host parameter when it is made over this adapter.
    void SetHostParameter(CAAXPluginParameter* parameter) { hostParameter = parameter; }
    CAAXPluginParameter* GetHostParameter() const { return hostParameter; }

    Zelvo::Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    float GetValue() const override { return value.load(std::memory_order_relaxed); }
    const Zelvo::DataModel::Objects::IConstParamInfo& GetInfo() const override { return descriptions->GetAt(index); }
    Zelvo::DataModel::Objects::IConstParamInfo& GetInfo() override { return descriptions->GetAt(index); }
    // Nothing without a host parameter or when v (limited to the range, NaN giving the default,
    // for an input) is the current value.
    void SetValue(float v) override;
    void BeginCapture() override;
    void EndCapture() override;
    bool IsCaptured() const override { return captured; }
    Zelvo::Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Zelvo::Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }

    // As SetValue, without asking the host to record the change.
    void SetValuePlain(float v);
    // The host delivered a new normalized value to the host parameter.
    void OnHostValue(double normalized);

private:
    int index = 0;
    EParamAdapterKind kind = eInputParamAdapter;
    CAAXPluginParameter* hostParameter = nullptr;
    IParamsInfo* descriptions = nullptr;
    Zelvo::System::CMTEventProvider valueChanged;
    Zelvo::System::CMTEventProvider beginCapture;
    Zelvo::System::CMTEventProvider endCapture;
    bool captured = false;
    std::atomic<float> value{0.0f};
    Zelvo::Core::CCharString identifier;
};

// The host's 32-bit integer position of a normalized value (clamped to 0..1, NaN as 0): two values
// with one position are the same value to the host.
double QuantizeNormalizedValue(double normalized);

typedef Zelvo::Core::TNCDynamicVector<CAAXPluginParamAdapter, Zelvo::Core::CStepGrowthStrategy> CAAXPluginParamAdapterStorage;

class CAAXPluginParamsAdapter
    : public Zelvo::CoreUtilities::TDynamicCollection<CAAXPluginParamAdapter, Zelvo::Audio::Plugin::IPluginInputParam,
                                                       Zelvo::Audio::Plugin::IPluginInputParams, CAAXPluginParamAdapterStorage>
{
public:
    CAAXPluginParamAdapter& GetAdapter(int index) { return GetStorage()[index]; }
    const CAAXPluginParamAdapter& GetAdapter(int index) const { return GetStorage()[index]; }
};

class CAAXPluginConstParamsAdapter
    : public Zelvo::CoreUtilities::TDynamicCollection<CAAXPluginParamAdapter, Zelvo::Audio::Plugin::IPluginOutputParam,
                                                       Zelvo::Audio::Plugin::IPluginOutputParams, CAAXPluginParamAdapterStorage>
{
public:
    CAAXPluginParamAdapter& GetAdapter(int index) { return GetStorage()[index]; }
    const CAAXPluginParamAdapter& GetAdapter(int index) const { return GetStorage()[index]; }
};

// One adapter of the kind per description, identified "P<firstNumber + i>", at the description's
// default.
void FillAdapters(CAAXPluginParamAdapterStorage& adapters, CAAXPluginParamAdapter::IParamsInfo& descriptions,
                  int firstNumber, EParamAdapterKind kind);

} // namespace AAXPlugin
} // namespace ZelvoExt
