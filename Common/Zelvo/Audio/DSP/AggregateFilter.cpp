/*
 * Builds one filter out of a list of inner filters and keeps parallel tables that map each exposed
 * element back to the item it came from. Wiring calls append to those tables: a filter is added
 * first, then its parameters, outputs, curves and switch are exposed, because those calls act on
 * the last item. At run time parameter values go inwards item by item through a shared scratch
 * vector, and UpdateOutputs brings results back out through the source tables. The tables hold
 * addresses inside the inner filters, so copying the aggregate or growing the item list has to be
 * followed by repointing them to the clones.
 */
#include "Zelvo/Audio/DSP/AggregateFilter.h"

#include "Zelvo/DataModel/Objects/EnumToText.h"

#include <vector>

namespace Zelvo {
namespace Audio {
namespace DSP {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

// Redirects the entries that refer to one collection and leaves the others alone. The old address
// is only compared, not read through, so GrowItems can pass collections whose filter is already
// gone. Each entry keeps its index, which requires the new collection to list its elements in the
// same order.
template <class I>
void Repoint(Containers::TVectorMapper<I>& table, const Containers::IVector<I>* from, Containers::IVector<I>* to)
{
    auto& entries = table.GetItems();
    for (int i = 0; i < entries.GetCount(); ++i)
    {
        if (entries[i].vector == from)
            entries[i].vector = to;
    }
}

// The entry stores the address of the collection, so the collection must stay where it is, or be
// repointed, as long as the table is in use.
template <class I>
void AppendEntry(Containers::TVectorMapper<I>& table, Containers::IVector<I>& vector, int index)
{
    auto& entries = table.GetItems();
    const int n = entries.GetCount();
    entries.SetSize(n + 1, false);
    entries[n].vector = &vector;
    entries[n].index = index;
}

// Appends a copy of info to an own description collection and returns its index.
template <class C, class I, class J>
int AppendCopy(CoreUtilities::TDynamicCollection<C, I>& collection, const J& info)
{
    auto& storage = collection.GetStorage();
    const int n = storage.GetCount();
    storage.SetSize(n + 1, false);
    storage[n] = info;
    return n;
}

// Exposes every element of inner, by reference when neither prefix nor suffix is given, else as a
// copy named prefix + name + suffix.
template <class C, class I, class Expose>
void ExposeAllOf(const Containers::IVector<I>& inner, const char* prefix, const char* suffix, Expose expose)
{
    // With prefix "Low " and suffix "", an inner element "Gain" is exposed as "Low Gain".
    const int count = inner.GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (prefix == nullptr && suffix == nullptr)
        {
            expose(i, nullptr);
            continue;
        }
        C renamed;
        renamed = inner.GetAt(i);
        Core::CCharString name(prefix);
        name.Append(inner.GetAt(i).GetName());
        name.Append(suffix);
        renamed.SetName(name.GetString());
        // The renamed description lives for this one pass of the loop, so the callback must copy
        // it before returning; the expose methods do so through AppendCopy.
        expose(i, &renamed);
    }
}

} // namespace

struct CAggregateFilter::CFilterTables
{
    const IParamsInfo* inputs;
    const IParamsInfo* outputs;
    const IStringsInfo* strings;
    const ICurvesInfo* curves;
    const ISurfacesInfo* surfaces;
};

CAggregateFilter::CAggregateFilter(int reservedItems)
    : items(reservedItems > 0 ? reservedItems : 0), variationsScratch(0, 0), processInfo(0, 0),
      productInfo("", "", "", "")
{
    // The count goes back to 0 while the reserved room stays, which lets AddFilter append without
    // reallocating until that room is used up.
    items.SetSize(0, false);
    variationsScratch.Reserve(3, 0);
}

// Copying the items clones their filters, but the copied tables still point into the other
// aggregate. The body therefore repoints them in two steps, first the own collections and then
// each inner filter's, and finally fills the curve and surface pointers, which the initializers
// only size.
CAggregateFilter::CAggregateFilter(const CAggregateFilter& other)
    : IFilter(), items(other.items), valuesScratch(other.valuesScratch), variationsScratch(0, 0),
      ownParamsInfo(other.ownParamsInfo), ownCurvesInfo(other.ownCurvesInfo), ownStringsInfo(other.ownStringsInfo),
      ownSurfacesInfo(other.ownSurfacesInfo), processInfo(other.processInfo), productInfo(other.productInfo),
      fadeTime(other.fadeTime), inputsTable(other.inputsTable), outputsTable(other.outputsTable),
      outputSources(other.outputSources), outputValues(other.outputValues), stringsTable(other.stringsTable),
      stringSources(other.stringSources), stringValues(other.stringValues), curvesTable(other.curvesTable),
      curveSources(other.curveSources), curves(other.curves.GetCount()), curvesDirty(other.curvesDirty),
      surfacesTable(other.surfacesTable), surfaceSources(other.surfaceSources), surfaces(other.surfaces.GetCount()),
      surfacesDirty(other.surfacesDirty)
{
    variationsScratch.Reserve(3, valuesScratch.GetCount());

    Repoint(inputsTable, &other.ownParamsInfo, &ownParamsInfo);
    Repoint(outputsTable, &other.ownParamsInfo, &ownParamsInfo);
    Repoint(stringsTable, &other.ownStringsInfo, &ownStringsInfo);
    Repoint(curvesTable, &other.ownCurvesInfo, &ownCurvesInfo);
    Repoint(surfacesTable, &other.ownSurfacesInfo, &ownSurfacesInfo);
    // Items correspond by position, so the source filter at i gives the old addresses and its
    // clone at i the new ones.
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const IFilter* source = other.items[i].GetFilter();
        IFilter* copy = items[i].GetFilter();
        if (source != nullptr && copy != nullptr)
            RepointTables(TablesOf(*source), *copy);
    }
    RefreshCurvePointers();
}

CAggregateFilter::~CAggregateFilter() = default;

CAggregateFilter::CFilterTables CAggregateFilter::TablesOf(const IFilter& filter)
{
    return {&filter.GetInputParamsInfo(), &filter.GetOutputParamsInfo(), &filter.GetStringsInfo(),
            &filter.GetCurvesInfo(), &filter.GetSurfacesInfo()};
}

void CAggregateFilter::RepointTables(const CFilterTables& from, IFilter& to)
{
    Repoint(inputsTable, from.inputs, &to.GetInputParamsInfo());
    Repoint(outputsTable, from.outputs, &to.GetOutputParamsInfo());
    Repoint(stringsTable, from.strings, &to.GetStringsInfo());
    Repoint(curvesTable, from.curves, &to.GetCurvesInfo());
    Repoint(surfacesTable, from.surfaces, &to.GetSurfacesInfo());
}

// Slot i of sources, pointers and flags describes the same exposed function. If sources[3] is item
// 1, index 0, then pointers[3] receives the address of function 0 of item 1's filter. The member
// pointers choose between curves and surfaces, so both share this body.
template <class F>
void CAggregateFilter::GatherFunctions(const CSources& sources, Containers::TPointersValueVector<const F>& pointers,
                                       CDirtyFlags& flags,
                                       const Containers::IConstValueVector<const F&>& (IFilter::*values)() const,
                                       IDirtyFlags& (IFilter::*ownerFlags)(), bool moveFlags)
{
    for (int i = 0; i < sources.GetCount(); ++i)
    {
        IFilter* owner = items[sources[i].item].GetFilter();
        if (owner == nullptr)
            continue;
        const int index = sources[i].index;
        pointers.GetPointers()[i] = &(owner->*values)().GetValue(index);
        if (!moveFlags)
            continue;
        Core::IDirty& ownerFlag = (owner->*ownerFlags)().GetAt(index);
        // The aggregate's flag is set here but not cleared, so several changes before the reader
        // looks merge into one pending change. Clearing the owner's flag keeps the next pass from
        // reporting the same change again.
        if (ownerFlag.IsDirty())
        {
            flags.GetStorage()[i].SetDirty();
            ownerFlag.ClearDirty();
        }
    }
}

void CAggregateFilter::RefreshCurvePointers()
{
    // Passing false leaves the inner flags as they are, so a pending change is still there for the
    // next UpdateOutputs to move.
    GatherFunctions(curveSources, curves, curvesDirty, &IFilter::GetCurves, &IFilter::GetCurvesDirty, false);
    GatherFunctions(surfaceSources, surfaces, surfacesDirty, &IFilter::GetSurfaces, &IFilter::GetSurfacesDirty, false);
}

// Appends one empty item at the end, which AddFilter then fills.
void CAggregateFilter::GrowItems()
{
    // The reallocation replaces every filter by a clone and deletes the filters the items owned:
    // what the wiring pointed at in those must move to the clones before it is read.
    const int count = items.GetCount();
    std::vector<std::pair<int, CFilterTables>> owned;
    for (int i = 0; i < count; ++i)
    {
        // The addresses must be collected before the resize, while the owned filters still exist.
        // Borrowed filters are left out because their originals survive and the entries pointing
        // at them stay valid.
        if (items[i].GetFilter() != nullptr && items[i].OwnsFilter())
            owned.emplace_back(i, TablesOf(*items[i].GetFilter()));
    }
    items.SetSize(count + 1, false);
    for (const auto& entry : owned)
        RepointTables(entry.second, *items[entry.first].GetFilter());
    // Unlike the descriptions, the curve and surface pointers are taken from the filters the items
    // hold now, borrowed ones included.
    RefreshCurvePointers();
}

// ---------------------------------------------------------------------------------------------
// Wiring

void CAggregateFilter::SetProductInfo(const DataModel::Objects::IConstProductInfo& info)
{
    productInfo.CopyFrom(info);
}

// A null filter is ignored before anything changes, so expose calls that follow it would act on
// the item added earlier.
void CAggregateFilter::AddFilter(IFilter* filter, bool owned)
{
    if (filter == nullptr)
        return;
    const int count = items.GetCount();
    if (count == items.GetCapacity())
        GrowItems();
    else
        items.SetSize(count + 1, false);
    items[count].SetFilter(filter, owned);

    // The scratch objects are shared by all items and sized for the largest one: filters with 4, 9
    // and 2 parameters leave room for 9 values. Growing them during wiring avoids allocation while
    // values are routed.
    const int params = filter->GetInputParamsInfo().GetCount();
    if (valuesScratch.GetCount() < params)
        valuesScratch.SetCount(params);
    variationsScratch.Reserve(3, params);

    const IProcessInfo& channels = filter->GetProcessInfo();
    processInfo.GrowTo(channels.GetInputs().GetCount(), channels.GetOutputs().GetCount());
}

void CAggregateFilter::AppendParamEntry(CParamsTable& table, IParamsInfo& inner, int index,
                                        const IConstParamInfo* replacement)
{
    if (replacement != nullptr)
        AppendEntry(table, ownParamsInfo, AppendCopy(ownParamsInfo, *replacement));
    else
        AppendEntry(table, inner, index);
}

// The item is recorded by number and not by pointer, so the entry remains valid when the item list
// is reallocated or the aggregate is copied.
void CAggregateFilter::AppendSource(CSources& sources, int item, int index)
{
    const int n = sources.GetCount();
    sources.SetSize(n + 1, false);
    sources[n].item = item;
    sources[n].index = index;
}

void CAggregateFilter::ExposeInputParam(int index, const IConstParamInfo* replacement)
{
    IFilter* last = GetLastFilter();
    if (last == nullptr)
        return;
    // The count before appending is the index of the new input. As the third exposed input, inner
    // parameter 0 gets paramMap[0].paramIndex = 2 and from then on takes its value from position 2
    // of the aggregate's values. Exposing the same parameter again adds another entry, and the map
    // then follows the later one.
    const int n = inputsTable.GetCount();
    AppendParamEntry(inputsTable, last->GetInputParamsInfo(), index, replacement);
    GetLastItem()->paramMap[index].paramIndex = n;
}

void CAggregateFilter::ExposeOutputParam(int index, const IConstParamInfo* replacement)
{
    IFilter* last = GetLastFilter();
    if (last == nullptr)
        return;
    // The description, source and value of an output share index n, so the three must grow
    // together. The value reads 0 until UpdateOutputs fetches the real one.
    const int n = outputsTable.GetCount();
    AppendParamEntry(outputsTable, last->GetOutputParamsInfo(), index, replacement);
    AppendSource(outputSources, items.GetCount() - 1, index);
    outputValues.SetCount(n + 1);
    outputValues.SetValue(n, 0.0f);
}

void CAggregateFilter::ExposeCurve(int index, const IConstCurveInfo* replacement)
{
    IFilter* inner = GetLastFilter();
    if (inner == nullptr)
        return;
    if (replacement != nullptr)
        AppendEntry(curvesTable, ownCurvesInfo, AppendCopy(ownCurvesInfo, *replacement));
    else
        AppendEntry(curvesTable, inner->GetCurvesInfo(), index);
    // The source keeps the inner index even when the description is a replacement stored under
    // another index, because the curve itself still comes from the inner filter.
    AppendSource(curveSources, items.GetCount() - 1, index);

    const int n = curves.GetCount();
    curves.GetPointers().SetSize(n + 1, false);
    curves.GetPointers()[n] = &inner->GetCurves().GetValue(index);
    curvesDirty.GetStorage().SetSize(n + 1, false);
    Core::CDirty& flag = curvesDirty.GetStorage()[n];
    // The new slot starts clean and then takes over a change already pending in the inner filter,
    // so that change is reported through the aggregate alone.
    flag.ClearDirty();
    Core::IDirty& innerFlag = inner->GetCurvesDirty().GetAt(index);
    if (innerFlag.IsDirty())
    {
        flag.SetDirty();
        innerFlag.ClearDirty();
    }
}

void CAggregateFilter::ExposeAllInputParams(const char* prefix, const char* suffix)
{
    if (IFilter* last = GetLastFilter())
        ExposeAllOf<CParamInfo>(last->GetInputParamsInfo(), prefix, suffix,
                                [this](int i, const IConstParamInfo* info) { ExposeInputParam(i, info); });
}

void CAggregateFilter::ExposeAllOutputParams(const char* prefix, const char* suffix)
{
    if (IFilter* last = GetLastFilter())
        ExposeAllOf<CParamInfo>(last->GetOutputParamsInfo(), prefix, suffix,
                                [this](int i, const IConstParamInfo* info) { ExposeOutputParam(i, info); });
}

void CAggregateFilter::ExposeAllCurves(const char* prefix, const char* suffix)
{
    if (IFilter* last = GetLastFilter())
        ExposeAllOf<CCurveInfo>(last->GetCurvesInfo(), prefix, suffix,
                                [this](int i, const IConstCurveInfo* info) { ExposeCurve(i, info); });
}

int CAggregateFilter::AddBypassSwitch(const char* name, bool defaultOn)
{
    CFilterItem* last = GetLastItem();
    // Checked before anything is appended, so a refused call adds no parameter and later inputs
    // keep their numbers.
    if (last == nullptr || last->switchIndex != -1)
        return -1;
    const int n = inputsTable.GetCount();
    // The switch is an ordinary input of the aggregate: with 4 inputs exposed so far it becomes
    // input 4, and the value at position 4 drives the bypass. No inner filter has this parameter,
    // so its description lives in the own collection.
    last->switchIndex = n;
    last->EnsureBypassManager();
    const CParamInfo description(DataModel::Objects::eParamTypeBoolean, name, "", "",
                                 new DataModel::Objects::CEnumToText("Off;On", 0), 0.0f, 1.0f,
                                 defaultOn ? 1.0f : 0.0f, 1);
    AppendEntry(inputsTable, ownParamsInfo, AppendCopy(ownParamsInfo, description));
    return n;
}

void CAggregateFilter::ShareBypassSwitch(int switchIndex)
{
    CFilterItem* last = GetLastItem();
    if (last == nullptr || last->switchIndex != -1)
        return;
    // Items sharing a switch read the same input value, but each has its own bypass manager and so
    // its own crossfade.
    last->switchIndex = switchIndex;
    last->EnsureBypassManager();
}

// ---------------------------------------------------------------------------------------------
// The filter contract

void CAggregateFilter::Initialize(const CInitOptions& options, double sampleRate)
{
    for (int i = 0; i < items.GetCount(); ++i)
    {
        CFilterItem& item = items[i];
        if (item.GetFilter() == nullptr)
            continue;
        item.GetFilter()->Initialize(options, sampleRate);
        if (CFilterBypassManager* manager = item.GetBypassManager())
        {
            manager->SetSampleRate(sampleRate);
            manager->SetFadeTime(fadeTime);
        }
    }
}

void CAggregateFilter::ReleaseBuffers()
{
    for (int i = 0; i < items.GetCount(); ++i)
    {
        if (IFilter* inner = items[i].GetFilter())
            inner->ReleaseBuffers();
    }
}

void CAggregateFilter::SetInputParamsValues(const Containers::IConstValueVector<float>& values)
{
    for (int i = 0; i < items.GetCount(); ++i)
    {
        CFilterItem& item = items[i];
        if (item.GetFilter() == nullptr)
            continue;
        // Each item overwrites the same scratch vector, so its filter must receive the values
        // before the next item is processed; filling and passing on cannot be split into two
        // loops.
        item.SetValues(values, valuesScratch);
        item.GetFilter()->SetInputParamsValues(valuesScratch);
    }
}

void CAggregateFilter::UpdateOutputs()
{
    // The inner filters update first, so the values, strings and changed flags gathered below
    // belong to this call and not to the previous one.
    for (int i = 0; i < items.GetCount(); ++i)
    {
        if (IFilter* inner = items[i].GetFilter())
            inner->UpdateOutputs();
    }

    for (int i = 0; i < outputSources.GetCount(); ++i)
    {
        if (const IFilter* owner = items[outputSources[i].item].GetFilter())
            outputValues.SetValue(i, owner->GetOutputParamsValues().GetValue(outputSources[i].index));
    }
    // The shorter of the two lists sets the limit, so neither is indexed past its end.
    const int strings = stringSources.GetCount() < stringValues.GetCount() ? stringSources.GetCount()
                                                                            : stringValues.GetCount();
    for (int i = 0; i < strings; ++i)
    {
        if (const IFilter* owner = items[stringSources[i].item].GetFilter())
            stringValues.SetValue(i, owner->GetStringsValues().GetValue(stringSources[i].index));
    }
    // Curves and surfaces are shared, and their changed flags move from the inner filters to the
    // aggregate, so a reader that clears the aggregate's flags sees each change once.
    GatherFunctions(curveSources, curves, curvesDirty, &IFilter::GetCurves, &IFilter::GetCurvesDirty, true);
    GatherFunctions(surfaceSources, surfaces, surfacesDirty, &IFilter::GetSurfaces, &IFilter::GetSurfacesDirty, true);
}

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
