#pragma once

// String capture objects: the value is a text the object owns ("" when empty, never null),
// described by a string description. The skin model wraps literal texts (the URL of an
// "OpenUrl" action) in a CConstCaptureString and creates CCaptureString objects for its string
// elements.
//
// CCaptureString::SetValue does nothing when the text equals the held one (a null text counts
// as ""); otherwise it stores the text through the virtual StoreValue, then notifies
// value-changed. Classes that react to every stored text override StoreValue and call this one
// to store.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"

namespace Zelvo {
namespace DataModel {
namespace Objects {

class CConstCaptureString : public virtual TIConstCaptureObject<const char*, IConstStringInfo>,
                            public Core::CCaptureState
{
public:
    // Null gives "".
    explicit CConstCaptureString(const char* initialText) : text(initialText) {}
    CConstCaptureString(const CConstCaptureString&) = delete;
    CConstCaptureString& operator=(const CConstCaptureString&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    const char* GetValue() const override { return text.GetString(); }
    const IConstStringInfo& GetInfo() const override { return info; }
    IConstStringInfo& GetInfo() override { return info; }

    CStringInfo& GetStringInfo() { return info; }

protected:
    void AssignText(const char* newText) { text.Assign(newText); }
    void NotifyValueChanged() const { valueChanged.Notify(); }

private:
    CStringInfo info;
    Core::CCharString text;
    Core::CEventProvider valueChanged;
};

class CCaptureString : public CConstCaptureString, public virtual TICaptureObject<const char*, IConstStringInfo>
{
public:
    CCaptureString() : CConstCaptureString(nullptr) {}

    void SetValue(const char* newText) override;
    void BeginCapture() override { DoBeginCapture(); }
    void EndCapture() override { DoEndCapture(); }

    // Copies the text (null gives "") and notifies nothing.
    virtual void StoreValue(const char* newText) { AssignText(newText); }
};

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
