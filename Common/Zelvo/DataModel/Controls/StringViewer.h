#pragma once

// The view models a widget binds to when it shows a string object of the model (a text widget, a
// tooltip) or lets the user edit one (an edit box). The view model reads the text and the
// description through from its source at each call, relays every value-changed of the source,
// and keeps an edit-gesture state of its own: it does not follow the source's gestures, and a
// read-only viewer is never captured.
//
// CStringControl forwards edits to its target unchanged; the view model's value-changed then
// fires only through the relay, that is when the target fires its own. Its gesture moves the
// view model's own state first (with its event), then reaches the target, each once per real
// change of state; Connect does not end a gesture on the previous target, nor does destruction.
//
// The source must outlive the view model; Connect switches it to another string object and
// notifies value-changed when the text differs. GUI thread only.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {

typedef TIConstCaptureObject<const char*, Objects::IConstStringInfo> TIConstCaptureString;
typedef TICaptureObject<const char*, Objects::IConstStringInfo> TICaptureString;

class CBaseStringViewer : public virtual TIConstCaptureObject<const char*, Objects::IConstStringInfo>,
                          public Core::CCaptureState
{
public:
    explicit CBaseStringViewer(TIConstCaptureString& source);
    ~CBaseStringViewer() override;
    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    const char* GetValue() const override { return source->GetValue(); }
    const Objects::IConstStringInfo& GetInfo() const override { return source->GetInfo(); }
    Objects::IConstStringInfo& GetInfo() override { return source->GetInfo(); }

    void SetSource(TIConstCaptureString& source);
    TIConstCaptureString* GetSource() const { return source; }

private:
    void OnSourceValueChanged() { valueChanged.Notify(); }

    Core::CEventProvider valueChanged;
    TIConstCaptureString* source;
    Core::TCommand<CBaseStringViewer> relay;
};

class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<TIConstCaptureString>
{
public:
    explicit CStringViewer(TIConstCaptureString& source) : CBaseStringViewer(source) {}

    void Connect(TIConstCaptureString& newSource) override { SetSource(newSource); }
};

class CStringControl : public CBaseStringViewer,
                       public virtual TICaptureObject<const char*, Objects::IConstStringInfo>,
                       public virtual Core::TIConnect<TICaptureString>
{
public:
    explicit CStringControl(TICaptureString& target);

    void SetValue(const char* text) override { target->SetValue(text); }
    void BeginCapture() override;
    void EndCapture() override;
    void Connect(TICaptureString& newTarget) override;

    TICaptureString* GetTarget() const { return target; }

private:
    TICaptureString* target;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
