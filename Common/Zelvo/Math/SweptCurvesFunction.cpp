/*
 * Keeps cloned curves in the slots of a ring and evaluates a surface through them. The history
 * object handles time: Append names the slot for a new curve, and Locate names the slots and
 * weight for a read. The same numbers index the curves here, so both sides need equal slot counts.
 * Reading from a stream replaces the whole state and ends with the history either validated or
 * emptied.
 */
#include "Zelvo/Math/SweptCurvesFunction.h"

#include "Zelvo/Math/Constants.h"
#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/Serializers.h"

namespace Zelvo {
namespace Math {

namespace {
const int StoredVersion = 1;

typedef Serialization::TRuntimeDeSerializer<IFunction> CCurveReader;
typedef Core::TDynamicVector<CCurveReader, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CCurveReaders;
typedef Core::TDynamicVector<Serialization::CTypeSerializer, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CCurveWriters;
} // namespace

CSweptCurvesFunction::CSweptCurvesFunction() : defaultCurve(new CConstantFunction(0.0f))
{
}

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : IBinaryFunction(other), defaultCurve(other.defaultCurve->Clone()), curves(other.curves), history(other.history)
{
    // The member copy brought over the other object's pointers; without clones both destructors
    // would delete the same curves. Empty slots stay null.
    for (int i = 0; i < curves.GetCount(); ++i)
        if (curves[i] != nullptr)
            curves[i] = curves[i]->Clone();
}

CSweptCurvesFunction::~CSweptCurvesFunction()
{
    Clear();
    delete defaultCurve;
}

void CSweptCurvesFunction::Clear()
{
    for (int i = 0; i < curves.GetCount(); ++i)
        delete curves[i];
    curves.SetSize(0, true);
}

void CSweptCurvesFunction::SetDefaultCurve(const IFunction& curve)
{
    // Cloned first: the curve may be the default itself.
    IFunction* replacement = curve.Clone();
    delete defaultCurve;
    defaultCurve = replacement;
}

bool CSweptCurvesFunction::SetCapacity(int capacity)
{
    // Rounded before anything is touched, so a refusal leaves the history intact. A request for
    // 100 gives 128 slots.
    const int rounded = CSweptHistory::RoundCapacity(capacity);
    if (rounded < 0)
        return false;
    // The curves must be deleted before their slots are overwritten with null, or they would leak.
    Clear();
    CSweptHistory::ResetSlots(curves, rounded, static_cast<IFunction*>(nullptr));
    history.Reset(rounded);
    return true;
}

bool CSweptCurvesFunction::AddCurve(float time, const IFunction& curve)
{
    // The history goes first because it may refuse the time. The slot it returns is where it put
    // the time, so curve and time stay paired.
    const int slot = history.Append(time);
    if (slot < 0)
        return false;
    // In a full ring this is the oldest curve; in a slot not used yet it is null, which delete
    // ignores.
    delete curves[slot];
    curves[slot] = curve.Clone();
    return true;
}

float CSweptCurvesFunction::EvaluateSlot(int slot, float x) const
{
    const IFunction* curve = curves[slot] != nullptr ? curves[slot] : defaultCurve;
    return curve->Evaluate(x);
}

float CSweptCurvesFunction::Evaluate(float t, float x) const
{
    const CSweptHistory::SLocation location = history.Locate(t);
    switch (location.kind)
    {
    case CSweptHistory::SLocation::Newest:
        return EvaluateSlot(location.newest, x);
    case CSweptHistory::SLocation::Between:
    {
        const float newer = EvaluateSlot(location.newer, x);
        const float older = EvaluateSlot(location.older, x);
        // Weight 0 stands for the older value and 1 for the newer: with older 2, newer 6 and
        // weight 0.25 the result is 3.
        return (newer - older) * location.weight + older;
    }
    default:
        return defaultCurve->Evaluate(x);
    }
}

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    CCurveWriters writers(curves.GetCount());
    for (int i = 0; i < curves.GetCount(); ++i)
        writers[i] = Serialization::CTypeSerializer(curves[i]);
    bool result = stream.WriteInt("version", StoredVersion);
    // The write stands before && result so that it is still attempted after an earlier failure.
    result = stream.WriteObject("values", Serialization::TVectorSerializer<CCurveWriters>(writers, "value")) && result;
    result = history.SerializeTimes(stream) && result;
    result = stream.WriteObject("defaultValue", Serialization::CTypeSerializer(defaultCurve)) && result;
    return result;
}

bool CSweptCurvesFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    Clear();
    delete defaultCurve;
    defaultCurve = nullptr;

    int version = 0;
    stream.ReadInt("version", version); // neither its value nor its presence matters

    CCurveReaders readers;
    Serialization::TDynamicVectorDeSerializer<CCurveReaders> curvesReader(readers, "value");
    bool result = stream.ReadObject("values", curvesReader);
    if (result)
        curves.SetSize(readers.GetCount(), true);
    for (int i = 0; i < readers.GetCount(); ++i)
    {
        // Detach hands the curve over, so it must be stored or deleted here. After a failed read
        // the slot vector stays empty, which makes Validate fail below.
        IFunction* curve = readers[i].Detach();
        if (result)
            curves[i] = curve;
        else
            delete curve;
    }

    result = history.DeSerializeTimes(stream) && result;

    CCurveReader defaultReader;
    result = stream.ReadObject("defaultValue", defaultReader) && result;
    defaultCurve = defaultReader.Detach();
    if (defaultCurve == nullptr)
        defaultCurve = new CConstantFunction(0.0f);

    // The result may be false with the history kept, for example when only the duration could not
    // be read.
    if (history.Validate(curves.GetCount()))
        return result;

    Clear();
    history.Clear();
    delete defaultCurve;
    defaultCurve = new CConstantFunction(0.0f);
    return false;
}

namespace {

// Runs at module load, before anything reads documents.
const bool sweptCurvesFunctionRegistered = Runtime::RegisterClassFactories<CSweptCurvesFunction, IBinaryFunction>();

} // namespace

} // namespace Math
} // namespace Zelvo
