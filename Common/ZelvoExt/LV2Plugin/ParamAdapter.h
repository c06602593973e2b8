#pragma once

// One parameter of an LV2 instance as the framework sees it: the plug-in internals, the plug-in
// model and the state read and write the value through it. Values are the parameter's own units.
//
// Two writers meet here. The host speaks through its control port, which run() reads at the start
// of every cycle (TakePortValue, on the audio thread); the plug-in speaks for itself when a mapped
// MIDI control change (TakeOwnValue, on the audio thread) or the plug-in model (the exclusive-solo
// links, SetValue on the model's thread) sets a value. A value of the plug-in's own holds until the
// host's port value changes again: the adapter keeps the last port value it saw, and a port value
// equal to it leaves the held value alone. IsHeld tells whether the value is the plug-in's own.
//
// The audio thread announces nothing: a value it changed is marked, and AnnounceAudioThreadChange,
// called off the audio thread (the instance's relay, PortChangeRelay.h), notifies the listeners
// (the plug-in model's proxies) once for however many changes came since.
//
// Threading: the value and its held mark are one 64-bit atomic, written whole, so that a port
// value and a plug-in value that meet leave one of the two, never the value of one with the mark
// of the other; the last port value and the change mark are atomics too. Nothing on the audio
// thread locks, allocates or waits. SetValue notifies its listeners under the event provider's lock
// (never called on the audio thread).

#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/System/MTEventProvider.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ZelvoExt {
namespace LV2Plugin {

class CLV2ParamAdapter : public virtual Zelvo::Audio::Plugin::IPluginInputParam
{
public:
    typedef Zelvo::Containers::IVector<Zelvo::DataModel::Objects::IConstParamInfo> IParamsInfo;

    CLV2ParamAdapter() = default;
    CLV2ParamAdapter(const CLV2ParamAdapter&) = delete;
    CLV2ParamAdapter& operator=(const CLV2ParamAdapter&) = delete;

    // Description index of descriptions (which outlive the adapter); the value starts at the
    // default. An output value is kept as measured; an input is limited to its range.
    void Assign(IParamsInfo& descriptions, int index, bool input);

    Zelvo::Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    float GetValue() const override { return ValueOf(state.load(std::memory_order_acquire)); }
    const Zelvo::DataModel::Objects::IConstParamInfo& GetInfo() const override { return descriptions->GetAt(index); }
    Zelvo::DataModel::Objects::IConstParamInfo& GetInfo() override { return descriptions->GetAt(index); }
    // The plug-in's own change (the model, a restored state): limited to the range, NaN ignored;
    // held against the port, announced.
    void SetValue(float v) override;
    void BeginCapture() override;
    void EndCapture() override;
    bool IsCaptured() const override { return captured; }
    Zelvo::Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Zelvo::Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }

    // The value the host's port holds this cycle (already made finite and limited). Taken when it
    // differs from the last port value seen; the plug-in's own value then ends. Audio thread; a
    // change of the value is marked for the next announcement.
    void TakePortValue(float portValue);
    // The plug-in's own change on the audio thread (a mapped control change): as SetValue, marked
    // for the next announcement instead of notified.
    void TakeOwnValue(float v);
    // An output value measured by the DSP, quietly.
    void TakeMeasuredValue(float v) { state.store(Pack(v, false), std::memory_order_release); }
    // Off the audio thread: notifies value-changed when the audio thread changed the value since
    // the last call.
    void AnnounceAudioThreadChange();

    bool IsHeld() const { return HeldOf(state.load(std::memory_order_acquire)); }
    // The last port value seen, NaN before the first.
    float GetLastPortValue() const { return lastPort.load(std::memory_order_relaxed); }
    // After a restore: the port value the held value overrides (NaN: none, the next port value
    // is taken as it comes).
    void SetHeldAgainst(float portValue);

private:
    // The value's bits low, the held mark above them.
    static uint64_t Pack(float v, bool isHeld)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return static_cast<uint64_t>(bits) | (isHeld ? kHeldBit : 0);
    }
    static float ValueOf(uint64_t packed)
    {
        const uint32_t bits = static_cast<uint32_t>(packed);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    static bool HeldOf(uint64_t packed) { return (packed & kHeldBit) != 0; }
    static constexpr uint64_t kHeldBit = uint64_t(1) << 32;

    // Limited to the range; false for NaN or infinities.
    bool Limit(float& v) const;

    int index = 0;
    bool input = true;
    IParamsInfo* descriptions = nullptr;
    Zelvo::System::CMTEventProvider valueChanged;
    Zelvo::System::CMTEventProvider beginCapture;
    Zelvo::System::CMTEventProvider endCapture;
    bool captured = false;
    std::atomic<uint64_t> state{0};
    std::atomic<float> lastPort{std::numeric_limits<float>::quiet_NaN()};
    // Set by the audio thread when it changed the value, taken by the announcement.
    std::atomic<bool> unannounced{false};

    static_assert(std::atomic<uint64_t>::is_always_lock_free, "the value and its mark are read and written lock-free");
    static_assert(std::atomic<float>::is_always_lock_free, "the last port value is read and written lock-free");
};

typedef Zelvo::Core::TNCDynamicVector<CLV2ParamAdapter, Zelvo::Core::CStepGrowthStrategy> CLV2ParamAdapterStorage;

class CLV2ParamsAdapter
    : public Zelvo::CoreUtilities::TDynamicCollection<CLV2ParamAdapter, Zelvo::Audio::Plugin::IPluginInputParam,
                                                       Zelvo::Audio::Plugin::IPluginInputParams, CLV2ParamAdapterStorage>
{
public:
    CLV2ParamAdapter& GetAdapter(int index) { return GetStorage()[index]; }
    const CLV2ParamAdapter& GetAdapter(int index) const { return GetStorage()[index]; }
};

class CLV2ConstParamsAdapter
    : public Zelvo::CoreUtilities::TDynamicCollection<CLV2ParamAdapter, Zelvo::Audio::Plugin::IPluginOutputParam,
                                                       Zelvo::Audio::Plugin::IPluginOutputParams, CLV2ParamAdapterStorage>
{
public:
    CLV2ParamAdapter& GetAdapter(int index) { return GetStorage()[index]; }
    const CLV2ParamAdapter& GetAdapter(int index) const { return GetStorage()[index]; }
};

// One adapter per description, at its default.
void FillAdapters(CLV2ParamAdapterStorage& adapters, CLV2ParamAdapter::IParamsInfo& descriptions, bool input);

} // namespace LV2Plugin
} // namespace ZelvoExt
