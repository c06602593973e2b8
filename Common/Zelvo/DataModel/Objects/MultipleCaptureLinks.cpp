/*
 * Combines the current values of all sources into one result and writes it to the targets, curves
 * through a functions aggregate and strings by joining their texts. Changing the operation or the
 * separator stores the setting first and then runs Update with a null source, if WritesOnSettings
 * allows it. The curve link owns its operation, which is filled with clones only for the length of
 * an update.
 */
#include "Zelvo/DataModel/Objects/MultipleCaptureLinks.h"

#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Math/FunctionsLibrary.h"

#include <iterator>

namespace Zelvo {
namespace DataModel {
namespace Objects {

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : operation(new Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>(0, 1))
{
}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink()
{
    delete operation;
}

void CMultipleCaptureCurveLink::SetOperation(const TIOperation& newOperation)
{
    // Copied before the held one goes: the given operation may be that one.
    TIOperation* copy = newOperation.CloneAggregate();
    // Cleared because the functions inside the given operation are not sources of this link;
    // Update puts in its own clones.
    copy->SetCount(0);
    copy->SetOwnership(1);
    delete operation;
    operation = copy;
    if (WritesOnSettings())
        Update(nullptr);
}

void CMultipleCaptureCurveLink::Update(TISource* changed)
{
    operation->SetCount(static_cast<int>(GetSources().size()));
    int slot = 0;
    for (const CItem& item : GetSources())
        operation->SetFunction(slot++, item.source->GetValue().Clone());
    const std::vector<TITarget*>& targets = GetTargets();
    for (size_t i = 0; i < targets.size(); ++i)
        if (!IsSameObject(targets[i], changed))
            targets[i]->SetValue(*operation);
    operation->SetCount(0);
}

CMultipleCaptureStringLink::CMultipleCaptureStringLink() = default;

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() = default;

void CMultipleCaptureStringLink::SetSeparator(const char* newSeparator)
{
    if (CoreUtilities::StringsEqual(separator.GetString(), newSeparator != nullptr ? newSeparator : ""))
        return;
    separator.Assign(newSeparator);
    if (WritesOnSettings())
        Update(nullptr);
}

void CMultipleCaptureStringLink::Update(TISource*)
{
    Core::CCharString text("");
    const CItems& sources = GetSources();
    for (auto item = sources.begin(); item != sources.end(); ++item)
    {
        text.Append(item->source->GetValue());
        // Goes between items only, and empty texts still count: "a", "" and "c" with "-" give
        // "a--c".
        if (std::next(item) != sources.end())
            text.Append(separator.GetString());
    }
    // The whole text is built before the first write, so a target that is also a source cannot
    // feed its new text into this result.
    const std::vector<TITarget*>& targets = GetTargets();
    for (size_t i = 0; i < targets.size(); ++i)
        targets[i]->SetValue(text.GetString());
}

} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
