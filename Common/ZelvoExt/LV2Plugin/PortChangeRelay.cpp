/*
 * Turns the audio thread's marks into notifications, from a repeating timer or on demand. A
 * non-null tick stands for a started relay. Start makes it once, and without it Stop and
 * DeliverNow return at once.
 */
#include "ZelvoExt/LV2Plugin/PortChangeRelay.h"

namespace ZelvoExt {
namespace LV2Plugin {

CLV2PortChangeRelay::CLV2PortChangeRelay(CLV2ParamsAdapter& inputs, Zelvo::Audio::Plugin::CMIDIController& controller)
    : inputs(inputs), controller(controller)
{
}

void CLV2PortChangeRelay::Start()
{
    if (tick != nullptr)
        return;
    tick = new Zelvo::Core::TCommand<CLV2PortChangeRelay>(this, &CLV2PortChangeRelay::Deliver);
    thread.Acquire()->AddTimer(kPeriodMs, tick);
}

void CLV2PortChangeRelay::Stop()
{
    if (tick == nullptr)
        return;
    thread.GetInstance()->RemoveTimer(tick, true);
}

void CLV2PortChangeRelay::DeliverNow()
{
    if (tick == nullptr)
        return;
    Zelvo::Core::TCommand<CLV2PortChangeRelay> delivery(this, &CLV2PortChangeRelay::Deliver);
    thread.GetInstance()->InvokeSync(&delivery, false);
}

void CLV2PortChangeRelay::Deliver()
{
    for (int i = 0; i < inputs.GetCount(); ++i)
        inputs.GetAdapter(i).AnnounceAudioThreadChange();
    // Swapping in 0 hands each note over once; of several between two deliveries, only the last
    // remains.
    const uint32_t received = lastControlChange.exchange(0, std::memory_order_acq_rel);
    // Channel 1, number 7, value 100 are 17380 below the flag: 17380 >> 14 is 1, 135 & 0x7F is 7.
    if ((received & kFresh) != 0)
        controller.GetReceivedMessage().SetMessage(static_cast<int>(received >> 14 & 0x1F), static_cast<int>(received >> 7 & 0x7F),
                                                   static_cast<int>(received & 0x7F), true);
}

} // namespace LV2Plugin
} // namespace ZelvoExt
