#pragma once

// The view models a widget binds to when it shows a parameter as text (a label, a tooltip, the
// value line of a fine-edit dialog) or lets the user type a value (an edit box). Each is a
// capture value of text: its value is the parameter's current value formatted through its own
// formatter (GetValueToText: "{text_value} {unit}", that is the description's own text of the
// value, a blank and the unit), value-changed fires when that text changes, and its edit-gesture
// state and events mirror the parameter's.
//
// The formatter's number format (for its "{value}", "{min}" ... placeholders) is "%.0f" for
// booleans, integers and triggers and "%.1f" otherwise, chosen once from the first parameter;
// the owner may restyle the formatter, and every change of it re-formats the text. The value
// formatted is the parameter's as every reader takes it (Objects/ParamSteps.h): a switch at 0.5
// shows "On", an integer at 2.7 shows 3.
//
// CParamTextControl turns typed text back into a value as Objects/ParamTextToValue.h reads it
// (a number, then at most the description's unit: "12 dB", "12dB", "2,5"): a text that names no
// value ("abc", "7abc", "12 %" for a gain, "0x10", "nan") is refused and writes nothing, nor does
// the text the control shows given back unchanged (its number is rounded; that one is no
// refusal). A number outside the range is held to it ("1e999" gives the maximum), unless the owner
// refuses such numbers (the value dialog, a MIDI channel typed as 17, which is no channel 16):
// then they write nothing either.
// Listeners then see the formatted value, also when nothing was written or the parameter kept its
// value: the text reverts; what was refused stays readable for a field that shows it.
//
// The control's gesture is its typing: BeginCapture as editing begins, EndCapture as it ends. It
// reaches the parameter only with a write that changes it (begun just before), so that text
// refused, a value the parameter already has, or an edit abandoned sends a host nothing.
//
// The parameter and its description must outlive the view model; Connect switches it to another
// parameter. GUI thread only: parameters changed elsewhere are bound through proxies.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/ParamDataToText.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {

class IParamTextViewer : public virtual TIConstCaptureValue<const char*>
{
public:
    virtual TIConstCaptureObject<float, Objects::IConstParamInfo>* GetParam() const = 0;
};

class IParamTextControl : public virtual IParamTextViewer, public virtual TICaptureValue<const char*>
{
public:
    virtual TICaptureObject<float, Objects::IConstParamInfo>* GetTargetParam() const = 0;
};

class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate
{
public:
    typedef TIConstCaptureObject<float, Objects::IConstParamInfo> TIConstParam;

    explicit CBaseParamTextViewer(TIConstParam& param);
    ~CBaseParamTextViewer() override;
    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    // Valid until the text changes.
    const char* GetValue() const override { return text.GetString(); }
    TIConstParam* GetParam() const override { return param; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEvent() override { return endCapture; }
    bool IsCaptured() const override { return param->IsCaptured(); }

    // Re-formats; notifies value-changed when the text changed.
    void Update() override;
    // Listens to param from now on and re-formats; the number format stays.
    void SetParam(TIConstParam& param);

    Objects::CParamDataToText& GetValueToText() { return formatter; }

protected:
    // Holds text as the current text (null gives ""), without notifying.
    void StoreText(const char* newText) { text.Assign(newText); }
    void NotifyValueChanged() const { valueChanged.Notify(); }

private:
    void ListenToParam(bool listen);
    void OnBeginCapture() { beginCapture.Notify(); }
    void OnEndCapture() { endCapture.Notify(); }
    void OnParamInfoChanged();

    Objects::CParamDataToText formatter;
    Core::CCharString text;
    TIConstParam* param;
    Core::CEventProvider valueChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::TCommand<CBaseParamTextViewer> updateCommand;
    Core::TCommand<CBaseParamTextViewer> beginRelay;
    Core::TCommand<CBaseParamTextViewer> endRelay;
    Core::TCommand<CBaseParamTextViewer> infoCommand;
};

class CParamTextViewer : public CBaseParamTextViewer,
                         public virtual Core::TIConnect<TIConstCaptureObject<float, Objects::IConstParamInfo>>
{
public:
    explicit CParamTextViewer(TIConstParam& param) : CBaseParamTextViewer(param) {}

    void Connect(TIConstParam& newParam) override { SetParam(newParam); }
};

class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<TICaptureObject<float, Objects::IConstParamInfo>>
{
public:
    typedef TICaptureObject<float, Objects::IConstParamInfo> TIParam;

    explicit CParamTextControl(TIParam& param);

    void Connect(TIParam& param) override;
    // The gesture (see the top of this file); the view model's events follow the parameter's.
    void BeginCapture() override;
    void EndCapture() override;
    // Typed text (null counts as empty): see the top of this file.
    void SetValue(const char* typed) override;
    TIParam* GetTargetParam() const override { return target; }
    // Off at first: typed numbers are held to the range.
    void SetRefusesOutOfRange(bool refuses) { refusesOutOfRange = refuses; }
    // Whether the text typed last was refused, and that text ("" when it was not).
    bool IsRefused() const { return refused; }
    const char* GetRefusedText() const { return refused ? typedText.GetString() : ""; }

private:
    // Writes a value held to the range; within the gesture, begins it first, or writes nothing
    // when the parameter has the value.
    void Write(float value);

    TIParam* target;
    bool refusesOutOfRange = false;
    bool refused = false;
    Core::CCharString typedText;
    // The parameter's gesture: wanted (editing began), or begun by a write.
    bool gesturePending = false;
    bool gestureBegun = false;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
