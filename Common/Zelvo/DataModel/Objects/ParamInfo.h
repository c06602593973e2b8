#pragma once

// The description of a float-valued parameter: its kind, name, unit, description text, minimum,
// maximum, default and the formatter that turns a value into display text. DSP filters describe
// their inputs and outputs with it, capture parameters embed one and clamp to its range, curve
// and surface descriptions use one per axis, and viewers map positions through its limits.
//
// Texts may be null (a description built with null texts returns null), as opposed to the empty
// text of a default-constructed one. A description always holds a formatter: given none, it
// makes its own "{value}" formatter with "%.0f" for booleans, integers and triggers and "%.2f"
// for any other kind; a later change of the kind keeps the formatter. No order of minimum,
// default and maximum is enforced.
//
// Notifications: the text setters and SetValueToText notify every time; the kind and number
// setters only on a change (a NaN is never stored); CopyFrom exactly once.

#include "Zelvo/Core/Ownership.h"
#include "Zelvo/CoreUtilities/OwnedText.h"
#include "Zelvo/DataModel/ObjectInfo.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

// The kind of a parameter. It is handled as a plain int: other values are stored unchanged and
// behave as a float wherever a kind is tested.
enum EParamType
{
    eParamTypeBoolean = 0,
    // Whole numbers; enumerations are integers whose values have names.
    eParamTypeInteger = 1,
    eParamTypeFloat = 2,
    // Two states like a boolean; every change of the value acts as a command (meter resets).
    eParamTypeTrigger = 3
};

// The kind a skin names: "boolean" 0, "integer" and "enumeration" 1, anything else (null
// included) 2.
int ParamTypeFromName(const char* name);

class IConstParamInfo : public virtual IConstObjectInfo
{
public:
    virtual int GetType() const = 0;
    virtual const char* GetUnit() const = 0;
    // Never null; owned by the description.
    virtual IParamValueToText* GetValueToText() const = 0;
    virtual float GetMin() const = 0;
    virtual float GetDefault() const = 0;
    virtual float GetMax() const = 0;
};

class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo
{
public:
    virtual void SetType(int type) = 0;
    virtual void SetUnit(const char* unit) = 0;
    virtual void SetMin(float min) = 0;
    virtual void SetDefault(float value) = 0;
    virtual void SetMax(float max) = 0;
    // ownership 1: the description deletes the formatter when it replaces it or dies.
    virtual void SetValueToText(IParamValueToText* valueToText, int ownership) = 0;
    virtual void CopyFrom(const IConstParamInfo& other) = 0;
};

class CParamInfo : public virtual IParamInfo
{
public:
    // A null formatter makes the description's own (owned whatever ownership says).
    CParamInfo(int type, const char* name, const char* unit, const char* description, IParamValueToText* valueToText,
               float min, float max, float defaultValue, int ownership = 1);
    // A float with empty texts, limits and default 0 and its own formatter: the form in which
    // arrays and collections create their elements before assigning them.
    CParamInfo();
    // The copies own a clone of the source's formatter; their event starts without listeners.
    CParamInfo(const CParamInfo& other);
    explicit CParamInfo(const IConstParamInfo& other);
    // CopyFrom.
    CParamInfo& operator=(const CParamInfo& other);
    CParamInfo& operator=(const IConstParamInfo& other);

    const char* GetName() const override { return name.Get(); }
    const char* GetDescription() const override { return description.Get(); }
    Core::IEventProvider& GetInfoChangedEvent() override { return infoChanged; }
    int GetType() const override { return type; }
    const char* GetUnit() const override { return unit.Get(); }
    IParamValueToText* GetValueToText() const override { return valueToText.GetObject(); }
    float GetMin() const override { return min; }
    float GetDefault() const override { return defaultValue; }
    float GetMax() const override { return max; }

    void SetName(const char* text) override;
    void SetDescription(const char* text) override;
    void SetType(int newType) override;
    void SetUnit(const char* text) override;
    void SetMin(float value) override;
    void SetDefault(float value) override;
    void SetMax(float value) override;
    // A null formatter is replaced by the description's own, as at construction.
    void SetValueToText(IParamValueToText* formatter, int ownership) override;
    // Every field of other and a clone of its formatter, then one notification, also when
    // nothing changed.
    void CopyFrom(const IConstParamInfo& other) override;

private:
    void SetText(CoreUtilities::COwnedText& field, const char* text);
    void SetNumber(float& field, float value);
    // Holds formatter, or the description's own when it is null.
    void HoldFormatter(IParamValueToText* formatter, int ownership);

    int type;
    CoreUtilities::COwnedText name;
    CoreUtilities::COwnedText unit;
    CoreUtilities::COwnedText description;
    float min;
    float max;
    float defaultValue;
    Core::TOwnership<IParamValueToText> valueToText;
    Core::CEventProvider infoChanged;
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
