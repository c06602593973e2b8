/*
 * Keeps a view model's relay registered at one source string, so that the source's change event
 * comes out as the view model's own, and moves an editable one's gesture together with its
 * target's.
 */
#include "Zelvo/DataModel/Controls/StringViewer.h"

#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {

CBaseStringViewer::CBaseStringViewer(TIConstCaptureString& initialSource)
    : source(&initialSource), relay(this, &CBaseStringViewer::OnSourceValueChanged)
{
    // source already names this object, so its text is compared with itself; what counts here is
    // registering the relay.
    SetSource(initialSource);
}

CBaseStringViewer::~CBaseStringViewer()
{
    source->GetValueChangedEvent().RemoveListener(&relay);
}

void CBaseStringViewer::SetSource(TIConstCaptureString& newSource)
{
    // Removing first keeps a single registration when the source stays the same, as in the
    // CStringControl constructor's second call.
    source->GetValueChangedEvent().RemoveListener(&relay);
    // A copy: the old source's text may go with it.
    const Core::CCharString previous(source->GetValue());
    source = &newSource;
    source->GetValueChangedEvent().AddListener(&relay);
    if (!CoreUtilities::StringsEqual(previous.GetString(), source->GetValue() != nullptr ? source->GetValue() : ""))
        valueChanged.Notify();
}

CStringControl::CStringControl(TICaptureString& initialTarget)
    : CBaseStringViewer(initialTarget), target(&initialTarget)
{
    SetSource(initialTarget);
}

void CStringControl::BeginCapture()
{
    if (IsCaptured())
        return;
    DoBeginCapture();
    target->BeginCapture();
}

void CStringControl::EndCapture()
{
    if (!IsCaptured())
        return;
    DoEndCapture();
    target->EndCapture();
}

void CStringControl::Connect(TICaptureString& newTarget)
{
    // Set before SetSource, whose notification may reach listeners that ask for the target.
    target = &newTarget;
    SetSource(newTarget);
}

} // namespace Controls
} // namespace DataModel
} // namespace Zelvo
