#pragma once

// A plain editable text with an edit-gesture state and no description; text-edit widgets and
// the settings panes bind to it. SetValue copies the text (null gives "") and notifies
// value-changed on every call, also when the text is unchanged.

#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"

namespace Zelvo {
namespace DataModel {

class CCaptureText : public virtual TICaptureValue<const char*>, public Core::CCapture
{
public:
    explicit CCaptureText(const char* initialText = nullptr) : text(initialText) {}
    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;

    Core::IEventProvider& GetValueChangedEvent() override { return valueChanged; }
    // Never null.
    const char* GetValue() const override { return text.GetString(); }
    void SetValue(const char* newText) override
    {
        text.Assign(newText);
        valueChanged.Notify();
    }

private:
    Core::CCharString text;
    Core::CEventProvider valueChanged;
};

} // namespace DataModel
} // namespace Zelvo
