#include "Zelvo/DataModel/MTProxyChannel.h"

namespace Zelvo {
namespace DataModel {

// The commands a proxy posts to its consumer, kept apart from the proxy so that a posting may
// outlive it. References: one for the proxy (dropped by Close), one per queued posting (dropped
// when it ran). Only the consumer thread runs postings and closes, so the closed flag needs no
// guard; postings are added from the source thread, hence the atomic count.
class CMTProxyChannel::CPostings
{
public:
    CPostings(System::IThreadInvoker& consumer, Core::ICommand& update, Core::ICommand& captureState)
        : references(1), closed(false), consumer(&consumer), update(this, update), captureState(this, captureState)
    {
    }
    CPostings(const CPostings&) = delete;
    CPostings& operator=(const CPostings&) = delete;

    void PostUpdate() { Post(update); }
    void PostCaptureState() { Post(captureState); }

    void Close()
    {
        closed = true;
        Release();
    }

private:
    class CPosting : public Core::ICommand
    {
    public:
        CPosting(CPostings* owner, Core::ICommand& target) : owner(owner), target(&target) {}

        void Execute() override
        {
            CPostings* cell = owner;
            if (!cell->closed)
                target->Execute();
            // May free the cell, this posting with it: nothing may follow.
            cell->Release();
        }

    private:
        CPostings* owner;
        Core::ICommand* target;
    };

    ~CPostings() = default;

    void Post(CPosting& posting)
    {
        references.fetch_add(1, std::memory_order_relaxed);
        if (!consumer->InvokeAsync(&posting, false))
            Release();
    }

    void Release()
    {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    std::atomic<int> references;
    bool closed;
    System::IThreadInvoker* consumer;
    CPosting update;
    CPosting captureState;
};

CMTProxyChannel::CMTProxyChannel(System::IThreadInvoker& consumerInvoker, System::IThreadInvoker& sourceInvoker,
                                 Core::ICommand& update)
    : consumer(&consumerInvoker),
      source(&sourceInvoker),
      captured(false),
      pendingCaptured(false),
      detached(false),
      sourceCapture(nullptr),
      sourceValueChanged(nullptr),
      valueListener(nullptr),
      beginListener(this, &CMTProxyChannel::OnSourceBeginCapture),
      endListener(this, &CMTProxyChannel::OnSourceEndCapture),
      captureStateCommand(this, &CMTProxyChannel::ApplyCaptureState),
      postings(new CPostings(consumerInvoker, update, captureStateCommand))
{
}

CMTProxyChannel::~CMTProxyChannel()
{
    postings->Close();
}

bool CMTProxyChannel::RunCommandOnSource(Core::ICommand& command)
{
    return source->InvokeSync(&command, false);
}

bool CMTProxyChannel::Connect(Core::IConstCapture& capture, Core::IEventProvider& valueEvent,
                              Core::ICommand& listener, Core::ICommand& readValue)
{
    sourceCapture = &capture;
    sourceValueChanged = &valueEvent;
    valueListener = &listener;
    const bool connected = RunOnSource([this, &readValue] {
        AddListeners();
        readValue.Execute();
        captured = sourceCapture->IsCaptured();
        pendingCaptured = sourceCapture->IsCaptured();
    });
    if (!connected)
    {
        sourceCapture = nullptr;
        return false;
    }
    if (IsCaptured())
        beginCapture.Notify();
    return true;
}

void CMTProxyChannel::Disconnect()
{
    if (sourceCapture == nullptr)
        return;
    if (!RunOnSource([this] { RemoveListeners(); }))
        RemoveListeners();
    sourceCapture = nullptr;
}

void CMTProxyChannel::DetachFromSource()
{
    if (detached.exchange(true, std::memory_order_relaxed) || sourceCapture == nullptr)
        return;
    RemoveListeners();
}

void CMTProxyChannel::AddListeners()
{
    sourceCapture->GetBeginCaptureEvent().AddListener(&beginListener);
    sourceCapture->GetEndCaptureEvent().AddListener(&endListener);
    sourceValueChanged->AddListener(valueListener);
}

void CMTProxyChannel::RemoveListeners()
{
    sourceCapture->GetBeginCaptureEvent().RemoveListener(&beginListener);
    sourceCapture->GetEndCaptureEvent().RemoveListener(&endListener);
    sourceValueChanged->RemoveListener(valueListener);
}

void CMTProxyChannel::PostUpdate()
{
    postings->PostUpdate();
}

// The consumer may be applying an earlier state at this very moment, so whether it already
// holds the new one cannot be told from here: post, and let the consumer compare.
void CMTProxyChannel::OnSourceBeginCapture()
{
    pendingCaptured = true;
    postings->PostCaptureState();
}

void CMTProxyChannel::OnSourceEndCapture()
{
    pendingCaptured = false;
    postings->PostCaptureState();
}

void CMTProxyChannel::RefreshCaptureState()
{
    // The consumer waits, so its state can be read safely here.
    pendingCaptured = sourceCapture->IsCaptured();
    if (pendingCaptured != captured)
        postings->PostCaptureState();
}

void CMTProxyChannel::ApplyCaptureState()
{
    const bool pending = pendingCaptured;
    if (pending == captured)
        return;
    captured = pending;
    if (pending)
        beginCapture.Notify();
    else
        endCapture.Notify();
}

void CMTProxyChannel::BeginCapture(Core::ICapture& sourceObject)
{
    const bool was = captured.exchange(true);
    RunOnSource([this, &sourceObject] {
        sourceObject.BeginCapture();
        if (sourceCapture != nullptr)
            RefreshCaptureState();
    });
    if (!was)
        beginCapture.Notify();
}

void CMTProxyChannel::EndCapture(Core::ICapture& sourceObject)
{
    const bool was = captured.exchange(false);
    RunOnSource([this, &sourceObject] {
        sourceObject.EndCapture();
        if (sourceCapture != nullptr)
            RefreshCaptureState();
    });
    if (was)
        endCapture.Notify();
}

} // namespace DataModel
} // namespace Zelvo
