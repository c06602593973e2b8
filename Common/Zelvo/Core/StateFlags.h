#pragma once

// Small state interfaces built on event providers. Implementations notify a state's event only
// when the state actually changes: SetEnabled with a new value, BeginCapture on an uncaptured
// object, EndCapture on a captured one.

#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace Core {

class IConstEnable
{
public:
    virtual bool IsEnabled() const = 0;
    // Notified when the enabled state changes.
    virtual IEventProvider& GetEnabledEventProvider() = 0;
    virtual ~IConstEnable() {}
};

class IEnable : public virtual IConstEnable
{
public:
    virtual void SetEnabled(bool enabled) = 0;
};

// The edit-gesture state: captured from a BeginCapture that took effect to the next EndCapture
// that took effect.
class IConstCapture
{
public:
    virtual IEventProvider& GetBeginCaptureEvent() = 0;
    virtual IEventProvider& GetEndCaptureEvent() = 0;
    virtual bool IsCaptured() const = 0;
    virtual ~IConstCapture() {}
};

class ICapture : public virtual IConstCapture
{
public:
    virtual void BeginCapture() = 0;
    virtual void EndCapture() = 0;
};

class IDirty
{
public:
    virtual bool IsDirty() const = 0;
    virtual void ClearDirty() = 0;
    virtual ~IDirty() {}
};

// A dirty flag that notifies nothing; false after construction.
class CDirty : public virtual IDirty
{
public:
    bool IsDirty() const override { return dirty; }
    void ClearDirty() override { dirty = false; }
    virtual void SetDirty() { dirty = true; }

private:
    bool dirty = false;
};

class IValueChangedEventProvider
{
public:
    // Notified when the value changes; it belongs to the value and lives as long as it.
    virtual IEventProvider& GetValueChangedEvent() = 0;
    virtual ~IValueChangedEventProvider() {}
};

// Asks an object to bring its derived state up to date.
class IUpdate
{
public:
    virtual void Update() = 0;
    virtual ~IUpdate() {}
};

// The period, in milliseconds, at which a timer-driven object polls its source.
class IRefreshTime
{
public:
    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() = 0;
    virtual ~IRefreshTime() {}
};

} // namespace Core
} // namespace Zelvo
