/*
 * Writes a parameter's value as text into a string object. OnSourceChanged gives the source's
 * description to the formatter, whose change event leads through OnFormatterChanged to
 * UpdateTarget, which formats the current value and sets the target.
 */
#include "Zelvo/DataModel/Objects/CaptureParamToStringLink.h"

#include "Zelvo/DataModel/Objects/ParamSteps.h"

#include <memory>

namespace Zelvo {
namespace DataModel {
namespace Objects {

CCaptureParamToStringLink::CCaptureParamToStringLink(TIConstCaptureObject<float, IConstParamInfo>* source,
                                                     TICaptureObject<const char*, IConstStringInfo>* target)
    : TBaseCaptureObjectLink(source, target),
      formatter("%.1f", false, "{text_value} {unit}"),
      formatterListener(this, &CCaptureParamToStringLink::OnFormatterChanged)
{
    // Listening starts first, so that the description set below can already produce a text.
    formatter.GetChangedEvent().AddListener(&formatterListener);
    // The base took the source before the formatter existed.
    OnSourceChanged();
}

// The listener is declared after the formatter and so is destroyed before it; it must be off the
// event by then.
CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
    formatter.GetChangedEvent().RemoveListener(&formatterListener);
}

void CCaptureParamToStringLink::UpdateTarget()
{
    TIConstCaptureObject<float, IConstParamInfo>* source = GetSource();
    TICaptureObject<const char*, IConstStringInfo>* target = GetTarget();
    if (source == nullptr || target == nullptr)
        return;
    char* text = nullptr;
    formatter.ValueToText(text, SteppedValue(source->GetInfo(), source->GetValue()));
    // Keeps the array alive until SetValue has returned, then deletes it, also when SetValue
    // throws.
    const std::unique_ptr<char[]> owned(text);
    target->SetValue(text);
}

void CCaptureParamToStringLink::OnSourceChanged()
{
    TIConstCaptureObject<float, IConstParamInfo>* source = GetSource();
    if (source != nullptr)
        formatter.SetParamInfo(source->GetInfo());
    else
        formatter.SetParamInfo(CParamInfo());
}

void CCaptureParamToStringLink::OnFormatterChanged()
{
    if (!IsTriggerOnModify())
        UpdateTarget();
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
