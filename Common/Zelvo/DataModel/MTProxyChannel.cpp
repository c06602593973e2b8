#include "Zelvo/DataModel/MTProxyChannel.h"

namespace Zelvo {
namespace DataModel {

// The postings of a proxy to its consumer, kept apart from the proxy so that a posting may
// outlive it. References: one for the proxy (dropped by Close), one per posting not yet deleted.
// Only the consumer thread runs, deletes postings and closes, so the closed flag needs no guard;
// postings are made on the source thread, hence the atomic count and waiting flags.
class CMTProxyChannel::CPostings
{
public:
    CPostings(System::IThreadInvoker& consumer, Core::ICommand& update, Core::ICommand& captureState)
        : references(1), closed(false), consumer(&consumer), update(update), captureState(captureState)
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
    // One kind of posting: the proxy's command it runs, and whether one is waiting.
    struct CKind
    {
        explicit CKind(Core::ICommand& target) : target(&target), waiting(false) {}
        Core::ICommand* target;
        std::atomic<bool> waiting;
    };

    class CPosting : public Core::ICommand
    {
    public:
        CPosting(CPostings* owner, CKind& kind) : owner(owner), kind(&kind) {}
        ~CPosting() override
        {
            if (!ran)
                kind->waiting = false;
            // May free the cell: nothing may follow.
            owner->Release();
        }

        void Execute() override
        {
            ran = true;
            // Changes from here on post again; this run takes every change before. An exchange,
            // so that it reads the flag a change set and sees what that change left pending.
            kind->waiting.exchange(false);
            if (!owner->closed)
                kind->target->Execute();
        }

    private:
        CPostings* owner;
        CKind* kind;
        bool ran = false;
    };

    ~CPostings() = default;

    void Post(CKind& kind)
    {
        if (kind.waiting.exchange(true))
            return;
        references.fetch_add(1, std::memory_order_relaxed);
        // The invoker deletes the posting, run or dropped (also when it refuses it).
        consumer->InvokeAsync(new CPosting(this, kind), true);
    }

    void Release()
    {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    std::atomic<int> references;
    bool closed;
    System::IThreadInvoker* consumer;
    CKind update;
    CKind captureState;
};

CMTProxyChannel::CMTProxyChannel(System::IThreadInvoker& consumerInvoker, System::IThreadInvoker& sourceInvoker,
                                 Core::ICommand& update)
    : source(&sourceInvoker),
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
