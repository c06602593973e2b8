#pragma once

// Value wrappers publish one property of any object, its owner, as a capture object, so that
// links, viewers, controls and lookups by name can read, write and observe it without knowing
// the owner's class. The wrapper reads through one of the owner's getters, writes through one of
// its setters and relays up to three of the owner's events (value changed, begin and end of an
// edit gesture); each event may be absent.
//
// What is published is a float parameter (bool, int, float, double or enumeration properties)
// or, for a const char* getter, a read-only text. Its description belongs to the wrapper and is
// blank at first (a float from 0 to 0, or empty texts); the creator fills it in
// (GetEditableInfo). The wrapper only converts: it applies neither range nor step.
//   - reading: bool gives exactly 0 or 1, integers and enumerations their number, double the
//     nearest float; without owner, the description's default;
//   - writing: bool is true for any value but 0, -0 and NaN; int (also for enumerations)
//     truncates toward zero (limited to the int range, a NaN gives 0); double widens. Without an
//     owner's value-changed event, every SetValue notifies the wrapper's value-changed itself,
//     changed or not;
//   - gestures: with the owner's capture operations bound and its capture events given, the
//     owner's events decide the state (every begin notification is relayed, also twice in a
//     row); otherwise the wrapper keeps the state itself and notifies only real changes. A new
//     wrapper is not captured, whatever its owner's state.
// Disconnect (or destruction) must come before the owner or any of its three events goes.
// Disconnected, the wrapper behaves as one without owner, and is not captured (without an
// end-capture notification). No lock: handlers run on whatever thread notifies the owner's
// events and notify the wrapper's own events there.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/DataModel/CaptureObjectWrapper.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/DataModel/OwnerOperations.h"

#include <type_traits>

namespace Zelvo {
namespace DataModel {

namespace ValueWrapperConversions {

template <class T>
float ToFloat(T value)
{
    if constexpr (std::is_enum<T>::value)
        return static_cast<float>(static_cast<typename std::underlying_type<T>::type>(value));
    else
        return static_cast<float>(value);
}

template <class S>
S FromFloat(float value)
{
    if constexpr (std::is_same<S, bool>::value)
        return value < 0.0f || value > 0.0f;
    else if constexpr (std::is_same<S, int>::value)
        return CoreUtilities::TruncateToInt(value);
    else
        return static_cast<S>(value);
}

} // namespace ValueWrapperConversions

// Published: float for the parameter flavour, const char* for the text flavour.
template <class T>
using TWrapperValue = typename std::conditional<std::is_same<T, const char*>::value, const char*, float>::type;

template <class Owner, class Info, class CInfo, class T, class EventProvider>
class TConstCaptureValueWrapper : public virtual TIConstCaptureObjectWrapper<TWrapperValue<T>, Info>,
                                  public Core::CCaptureState
{
public:
    typedef TWrapperValue<T> Published;

    // owner and the three events may be null.
    TConstCaptureValueWrapper(Owner* owner, TOwnerGetter<Owner, T> getter, EventProvider* ownerValueChanged,
                              EventProvider* ownerBeginCapture, EventProvider* ownerEndCapture)
        : owner(owner),
          getter(getter),
          ownerBeginCapture(ownerBeginCapture),
          ownerEndCapture(ownerEndCapture),
          ownerValueChanged(ownerValueChanged),
          valueChangedHandler(this, &TConstCaptureValueWrapper::OnValueChanged),
          beginCaptureHandler(this, &TConstCaptureValueWrapper::OnBeginCapture),
          endCaptureHandler(this, &TConstCaptureValueWrapper::OnEndCapture)
    {
        if (ownerBeginCapture != nullptr)
            ownerBeginCapture->AddListener(&beginCaptureHandler);
        if (ownerEndCapture != nullptr)
            ownerEndCapture->AddListener(&endCaptureHandler);
        if (ownerValueChanged != nullptr)
            ownerValueChanged->AddListener(&valueChangedHandler);
    }
    TConstCaptureValueWrapper(const TConstCaptureValueWrapper&) = delete;
    TConstCaptureValueWrapper& operator=(const TConstCaptureValueWrapper&) = delete;

    ~TConstCaptureValueWrapper() override { RemoveHandlers(); }

    void Disconnect() override
    {
        RemoveHandlers();
        owner = nullptr;
        ownerBeginCapture = nullptr;
        ownerEndCapture = nullptr;
        ownerValueChanged = nullptr;
        DropCapture();
    }

    const Info& GetInfo() const override { return info; }
    Info& GetInfo() override { return info; }
    CInfo& GetEditableInfo() { return info; }

    Published GetValue() const override
    {
        if (owner == nullptr)
            return info.GetDefault();
        if constexpr (std::is_same<Published, const char*>::value)
            return getter(*owner);
        else
            return ValueWrapperConversions::ToFloat(getter(*owner));
    }

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }

protected:
    Owner* GetOwner() const { return owner; }
    bool HasOwnerValueChangedEvent() const { return ownerValueChanged != nullptr; }
    bool HasOwnerBeginCaptureEvent() const { return ownerBeginCapture != nullptr; }
    bool HasOwnerEndCaptureEvent() const { return ownerEndCapture != nullptr; }
    void NotifyValueChanged() const { valueChanged.Notify(); }

private:
    void OnValueChanged() { valueChanged.Notify(); }

    // The owner's events are relayed every time, also when the state does not change. The
    // handlers may run on another thread than the one building or destroying the wrapper, so
    // they make no virtual call on it.
    void OnBeginCapture()
    {
        if (CCaptureState::IsCaptured())
            NotifyBeginCapture();
        else
            DoBeginCapture();
    }

    void OnEndCapture()
    {
        if (CCaptureState::IsCaptured())
            DoEndCapture();
        else
            NotifyEndCapture();
    }

    void RemoveHandlers()
    {
        if (ownerBeginCapture != nullptr)
            ownerBeginCapture->RemoveListener(&beginCaptureHandler);
        if (ownerEndCapture != nullptr)
            ownerEndCapture->RemoveListener(&endCaptureHandler);
        if (ownerValueChanged != nullptr)
            ownerValueChanged->RemoveListener(&valueChangedHandler);
    }

    CInfo info;
    Owner* owner;
    TOwnerGetter<Owner, T> getter;
    EventProvider* ownerBeginCapture;
    EventProvider* ownerEndCapture;
    EventProvider* ownerValueChanged;
    Core::CEventProvider valueChanged;
    Core::TCommand<TConstCaptureValueWrapper> valueChangedHandler;
    Core::TCommand<TConstCaptureValueWrapper> beginCaptureHandler;
    Core::TCommand<TConstCaptureValueWrapper> endCaptureHandler;
};

// The writable parameter flavour. SetT is what the setter takes: int for enumerations,
// otherwise T.
template <class Owner, class Info, class CInfo, class T, class SetT, class EventProvider>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Owner, Info, CInfo, T, EventProvider>,
                             public virtual TICaptureObjectWrapper<float, Objects::IConstParamInfo>
{
    typedef TConstCaptureValueWrapper<Owner, Info, CInfo, T, EventProvider> Base;

public:
    // The capture operations are both given or both absent (null).
    TCaptureValueWrapper(Owner* owner, TOwnerGetter<Owner, T> getter, TOwnerCall<Owner, SetT> setter,
                         TOwnerCall<Owner> beginCaptureOperation, TOwnerCall<Owner> endCaptureOperation,
                         EventProvider* ownerValueChanged, EventProvider* ownerBeginCapture,
                         EventProvider* ownerEndCapture)
        : Base(owner, getter, ownerValueChanged, ownerBeginCapture, ownerEndCapture),
          setter(setter),
          beginCaptureOperation(beginCaptureOperation),
          endCaptureOperation(endCaptureOperation)
    {
    }

    void SetValue(float value) override
    {
        if (Owner* owner = this->GetOwner())
            setter(*owner, ValueWrapperConversions::FromFloat<SetT>(value));
        if (!this->HasOwnerValueChangedEvent())
            this->NotifyValueChanged();
    }

    void BeginCapture() override
    {
        const bool bound = beginCaptureOperation.IsBound() && endCaptureOperation.IsBound();
        if (bound && this->GetOwner() != nullptr)
            beginCaptureOperation(*this->GetOwner());
        if (!bound || !this->HasOwnerBeginCaptureEvent())
            this->DoBeginCapture();
    }

    void EndCapture() override
    {
        const bool bound = beginCaptureOperation.IsBound() && endCaptureOperation.IsBound();
        if (bound && this->GetOwner() != nullptr)
            endCaptureOperation(*this->GetOwner());
        if (!bound || !this->HasOwnerEndCaptureEvent())
            this->DoEndCapture();
    }

private:
    TOwnerCall<Owner, SetT> setter;
    TOwnerCall<Owner> beginCaptureOperation;
    TOwnerCall<Owner> endCaptureOperation;
};

} // namespace DataModel
} // namespace Zelvo
