#pragma once

// The view model a widget binds to when it edits a parameter (knob, slider, button, switch,
// drop-down). A parameter control is a parameter viewer (ParamViewer.h) that turns the user's
// gestures into changes of the parameter:
//   - BeginCapture when the widget is grabbed, SetPosition while it is dragged, EndCapture on
//     release; the gesture reaches the parameter (the plug-in layer makes it the host's
//     automation touch and release), and only a real change of the control's state does;
//   - an edit that may change nothing (a key, the wheel, a reset, a value menu, the value dialog)
//     begins with BeginCaptureOnChange instead: the control's own gesture begins at once (the
//     editor's undo hears it, and keeps no step for a gesture that changed nothing), the
//     parameter's only just before the first write that changes the parameter. So a key at the
//     end of the range, a reset at the default or a menu dismissed sends the host nothing, while
//     a press, which a drag may follow, touches the parameter at once (in a host's touch
//     automation the user holds the value);
//   - MovePosition steps from where the value is: a value between two positions (set by a host,
//     typed, or stepped finely) keeps its offset from them, one on a position stays on them;
//   - SetPosition and ResetToDefault do nothing while the control is disabled; gestures are
//     never refused;
//   - the control's own position is never written directly: it follows the parameter's
//     value-changed event, so a value the parameter clamps shows where it really is;
//   - fine mode multiplies the number of positions by the fine ratio (10 by default) while it is
//     on, unless the description limits the count (integers, booleans), in which case it stays
//     off; a continuous control turns it on and stays continuous.
// The page step ratio (5) tells keyboard handling how many steps a page step covers.
//
// A control destroyed while captured does not end the parameter's gesture. GUI thread only.

#include "Zelvo/Core/Enable.h"
#include "Zelvo/DataModel/Controls/ParamViewer.h"

#include <memory>
#include <vector>

namespace Zelvo {
namespace DataModel {
namespace Controls {

class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable
{
public:
    virtual void SetPosition(float position) = 0;
    virtual void ResetToDefault() = 0;
    // See the top of this file; nothing while a gesture is open.
    virtual void BeginCaptureOnChange() = 0;
    // Moves the value by delta positions (of the visible window) from where it is, limited to the
    // range.
    virtual void MovePosition(float delta) = 0;
    // Move the parameter-capture mirror without touching the parameter.
    virtual void BeginParamCapture() = 0;
    virtual void EndParamCapture() = 0;
    virtual void SetFineMode(bool fineMode) = 0;
    virtual bool IsFineMode() const = 0;
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;
    virtual TICaptureParam* GetControlledParam() const = 0;
    virtual float GetPageStepRatio() const = 0;
};

// Parameters whose values a user keeps in order through the controls that edit them (the splits
// of a crossover), each connected later by the skin. A control on one of them sets values only
// between those of its neighbours in the group; the parameters themselves take any value from
// elsewhere (a host, a preset). A member still on the placeholder it started with counts as
// missing.
//
// The members in use may be fewer than the group (the splits of the bands in use): a parameter,
// connected later, tells how many, from the first. A member in use is held only by its
// neighbours in use, so the last one in use passes the idle ones above it freely; an idle member
// is held by both of its neighbours. Without that parameter every member is in use.
//
// A value that already lies beyond a neighbour (set out of order elsewhere) is not pulled back to
// it: the control may keep it or move it towards the order, never further away and never by a
// jump.
class CParamOrderGroup
{
public:
    CParamOrderGroup(int count, TICaptureParam& placeholder);
    CParamOrderGroup(const CParamOrderGroup&) = delete;
    CParamOrderGroup& operator=(const CParamOrderGroup&) = delete;

    int GetCount() const { return static_cast<int>(members.size()); }
    Core::TIConnect<TICaptureParam>& GetMember(int index) { return members[index]; }
    // The parameter whose value (rounded) is the number of members in use; the placeholder
    // counts as none given.
    Core::TIConnect<TIConstCaptureParam>& GetInUseCount() { return inUse; }
    // The value param's control may set for the one wanted: limited by param's neighbours, and
    // never beyond param's current value on a side where a neighbour is already passed. As it is
    // when param is not in the group.
    float Limit(const TICaptureParam& param, float value) const;

private:
    class CMember : public Core::TIConnect<TICaptureParam>
    {
    public:
        explicit CMember(TICaptureParam& placeholder) : param(&placeholder) {}
        void Connect(TICaptureParam& connected) override { param = &connected; }
        TICaptureParam* param;
    };

    class CInUseCount : public Core::TIConnect<TIConstCaptureParam>
    {
    public:
        void Connect(TIConstCaptureParam& connected) override { param = &connected; }
        const TIConstCaptureParam* param = nullptr;
    };

    // The number of members in use.
    size_t InUse() const;
    // The member's neighbour at index, or null where there is none that holds it.
    const TICaptureParam* Neighbour(size_t index) const;

    std::vector<CMember> members;
    TICaptureParam* placeholder;
    CInUseCount inUse;
};

class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<TICaptureParam>
{
public:
    explicit CParamControl(TICaptureParam& param);

    void SetEnabled(bool enabled) override { enable.SetEnabled(enabled); }
    bool IsEnabled() const override { return enable.IsEnabled(); }
    Core::IEventProvider& GetEnabledEventProvider() override { return enable.GetEnabledEventProvider(); }

    void Connect(TICaptureParam& param) override;

    // Also begins the parameter's gesture that BeginCaptureOnChange left for later.
    void BeginCapture() override;
    void BeginCaptureOnChange() override;
    // Ends the parameter's gesture only when the control began it.
    void EndCapture() override;
    // The position is limited to [0, 1] first (a NaN gives 1).
    void SetPosition(float position) override;
    void ResetToDefault() override;
    void MovePosition(float delta) override;
    void BeginParamCapture() override { GetParamCaptureMirror().BeginCapture(); }
    void EndParamCapture() override { GetParamCaptureMirror().EndCapture(); }
    void SetFineMode(bool fineMode) override;
    bool IsFineMode() const override { return fineMode; }
    // Raised to 1; a change while fine mode is on re-applies it with the new ratio.
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override { return fineRatio; }
    TICaptureParam* GetControlledParam() const override { return controlledParam; }
    float GetPageStepRatio() const override { return pageStepRatio; }
    // Keeps what the control sets within the group's order (owned; null: no group).
    void SetOrderGroup(CParamOrderGroup* group) { orderGroup.reset(group); }

private:
    // The value the control may set for the wanted one.
    float Allowed(float value) const;
    // Writes the value the control may set; while the parameter's gesture waits for a change,
    // begins it first, or writes nothing when the parameter would keep its value.
    void Write(float value);
    void BeginParamGesture();

    Core::CEnable enable;
    TICaptureParam* controlledParam;
    float pageStepRatio;
    int fineRatio;
    bool fineMode;
    // The parameter's gesture: left for the first change, or begun by the control.
    bool paramGesturePending = false;
    bool paramGestureBegun = false;
    std::unique_ptr<CParamOrderGroup> orderGroup;
};

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
