#pragma once

// Brings what run() took on the audio thread to the plug-in layer, off the audio thread. run()
// may not notify anyone (listeners are called under the event providers' locks), so it only marks:
// each input adapter marks a value it changed (a host's port, a mapped control change), and the
// relay keeps the last control change of the cycle. A tick on the bundle's message-loop thread
// (the one the plug-in model runs on, every kPeriodMs) then announces the marked values, so that
// the plug-in model hears of them and its links answer (exclusive solo releasing the other solos,
// values the plug-in then holds against their ports), and hands the control change to the MIDI
// controller as the last one received (what the MIDI settings' learn and the model read).
//
// Threading: NoteControlChange on the audio thread (one atomic store); deliveries on the
// message-loop thread only, at its ticks or at once when a host's thread asks (DeliverNow: a save
// delivers first, so that it sees what the model made of the latest cycle). The relay holds the message-loop thread from Start to Stop; Stop (and the
// destructor) waits for a running tick, so the adapters and the controller may go after it.

#include "ZelvoExt/LV2Plugin/ParamAdapter.h"

#include "Zelvo/Audio/Plugin/AudioPluginModel.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Core/Commands.h"

#include <atomic>
#include <cstdint>

namespace ZelvoExt {
namespace LV2Plugin {

class CLV2PortChangeRelay
{
public:
    static const int kPeriodMs = 20;

    // inputs and controller outlive the relay.
    CLV2PortChangeRelay(CLV2ParamsAdapter& inputs, Zelvo::Audio::Plugin::CMIDIController& controller);
    CLV2PortChangeRelay(const CLV2PortChangeRelay&) = delete;
    CLV2PortChangeRelay& operator=(const CLV2PortChangeRelay&) = delete;
    ~CLV2PortChangeRelay() { Stop(); }

    // Acquires the message-loop thread and registers the tick; Stop removes it and lets go.
    void Start();
    void Stop();

    // Audio thread: a control change received (channel 1 to 16, number and value 0 to 127).
    void NoteControlChange(int channel, int number, int value)
    {
        const uint32_t packed = kFresh | static_cast<uint32_t>(channel & 0x1F) << 14 | static_cast<uint32_t>(number & 0x7F) << 7
                              | static_cast<uint32_t>(value & 0x7F);
        lastControlChange.store(packed, std::memory_order_release);
    }

    // Off the audio thread, from a host's thread: runs a delivery on the message-loop thread now
    // and waits for it, so that every delivery happens on that one thread.
    void DeliverNow();

private:
    // The tick: announces what the audio thread changed since the last delivery.
    void Deliver();

    static const uint32_t kFresh = 1u << 31;

    CLV2ParamsAdapter& inputs;
    Zelvo::Audio::Plugin::CMIDIController& controller;
    std::atomic<uint32_t> lastControlChange{0};
    Zelvo::Audio::Plugin::CAudioPluginModel::CThreadHandle thread;
    Zelvo::Core::ICommand* tick = nullptr;
};

} // namespace LV2Plugin
} // namespace ZelvoExt
