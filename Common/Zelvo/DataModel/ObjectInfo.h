#pragma once

// The description every object of the data model and every DSP filter carries: a name, a
// description text and an event that fires after any change of the record. Descriptions hold no
// value; values live in the capture objects, which hand out their description through GetInfo.
//
// Accessors come as a const form (for reading) and a non-const form; the info-changed event is
// reached through a non-const description, since subscribing changes the event. Listeners are
// not owned and must leave the event before the description dies.
//
// CObjectInfo's texts are never null: a null text reads as "". Its text setters notify on every
// call, also when the text does not change.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/EventProvider.h"

namespace Zelvo {
namespace DataModel {

class IConstObjectInfo
{
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual Core::IEventProvider& GetInfoChangedEvent() = 0;
    virtual ~IConstObjectInfo() {}
};

class IObjectInfo : public virtual IConstObjectInfo
{
public:
    virtual void SetName(const char* name) = 0;
    virtual void SetDescription(const char* description) = 0;
};

class CObjectInfo : public virtual IObjectInfo
{
public:
    explicit CObjectInfo(const char* name = nullptr, const char* description = nullptr);
    // The texts only; the copy's event starts without listeners.
    CObjectInfo(const CObjectInfo& other);
    // CopyFrom, through the virtual call.
    CObjectInfo& operator=(const CObjectInfo& other);
    CObjectInfo& operator=(const IConstObjectInfo& other);

    const char* GetName() const override { return name.GetString(); }
    const char* GetDescription() const override { return description.GetString(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return infoChanged; }

    void SetName(const char* text) override;
    void SetDescription(const char* text) override;

    // Name and description of other, then one notification.
    virtual void CopyFrom(const IConstObjectInfo& other);

protected:
    // Name and description of other, without notifying.
    void CopyTexts(const IConstObjectInfo& other);
    void NotifyInfoChanged() const { infoChanged.Notify(); }

private:
    Core::CEventProvider infoChanged;
    Core::CCharString name;
    Core::CCharString description;
};

} // namespace DataModel
} // namespace Zelvo
