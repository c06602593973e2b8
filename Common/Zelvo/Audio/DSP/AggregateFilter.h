#pragma once

// CAggregateFilter: a filter made of inner filters (items). To the outside it is one IFilter whose
// input parameters, output values and curves are chosen from its inner filters' (exposed), under
// their own descriptions, a renamed copy or a replacement, plus an on/off switch parameter for any
// item that asks for one, which bypasses that item with a crossfade. It routes every parameter
// value and every per-sample variation to the right inner parameter, and gathers the inner
// filters' output values, strings, curves and surfaces into its own tables in UpdateOutputs.
//
// How the items are connected is the derived class's: Process, ProcessSilence, GetTailSize,
// GetLatency and Clone stay abstract (CFilterChain runs the items in series).
//
// Numbering: an exposed element's index is the position in which it was exposed, so the order of
// the wiring calls numbers host parameters, MIDI mappings and saved state. A derived class wires
// its members in its constructor: SetProductInfo, then AddFilter followed by the expose and switch
// calls for that filter, filter after filter. The expose and switch calls act on the item added
// last and do nothing without one; indexes given to them must be valid for that filter (they are
// not checked). An element exposed without a replacement (and without a prefix or suffix) always
// shows the inner filter's current description; a replacement changes only the description, the
// value reaches the inner parameter unchanged (no rescaling). An inner parameter that is not
// exposed always receives its own default.
//
// Switches: value 1 ("On") runs the item, a value below 0.5 (or NaN) bypasses it; with variations
// only the value at the block start counts. Every bypass manager fades over the fade time (10 ms)
// from Initialize on.
//
// Ownership: the aggregate owns its items; each item owns its bypass manager and, when added as
// owned, its inner filter. Borrowed inner filters, and the descriptions and curves of every inner
// filter, must outlive the aggregate. Reserve at construction as many items as will be added: when
// the item list grows, every earlier item holds a clone of its filter from then on; the exposure of
// a filter it owned moves to the clone, that of a borrowed filter keeps showing the original's
// descriptions.
//
// One thread at a time; no locks. Routing allocates nothing once the scratch objects reached the
// largest inner parameter count and order count (three orders are reserved).

#include "Zelvo/Audio/DSP/FilterBypassManager.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Containers/VectorViews.h"
#include "Zelvo/Core/Ownership.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

class CAggregateFilter : public virtual IFilter
{
public:
    // Where an inner parameter takes its value from.
    struct CFilterParamMapper
    {
        // Index among the aggregate's input parameters; -1 = not exposed.
        int paramIndex = -1;
        // The inner parameter's default, taken when the filter was added.
        float fixedValue = 0.0f;
    };

    class CFilterItem
    {
    public:
        CFilterItem() = default;
        // The copy holds, and owns, a clone of the inner filter and a copy of the bypass manager.
        CFilterItem(const CFilterItem& other);
        CFilterItem& operator=(const CFilterItem& other);
        ~CFilterItem() = default;

        // Deletes a filter the item owns, then builds the parameter map of the new one.
        void SetFilter(IFilter* filter, bool owned);
        // The inner filter, null when there is none; the caller never deletes it.
        IFilter* GetFilter() { return filter.GetObject(); }
        const IFilter* GetFilter() const { return filter.GetObject(); }
        bool OwnsFilter() const { return filter.GetOwnership() == 1; }

        // Drives the switch and fills scratch with the inner filter's values.
        void SetValues(const Containers::IConstValueVector<float>& values, CDynamicParamsValues& scratch);
        // Drives the switch and fills scratch with the inner filter's variations.
        void SetParams(const IParamsVariations& variations, CDynamicParamsVariations& scratch);
        // Through the bypass manager when the item has one.
        void Process(const CProcessBlock& block);
        bool ProcessSilence(const CProcessBlock& block);

        int GetSwitchIndex() const { return switchIndex; }
        CFilterBypassManager* GetBypassManager() const { return bypassManager.GetObject(); }
        int GetParamCount() const { return paramMap.GetCount(); }
        const CFilterParamMapper& GetParamMapper(int index) const { return paramMap[index]; }

    private:
        friend class CAggregateFilter;

        void ApplySwitch(const Containers::IConstValueVector<float>& values);
        void EnsureBypassManager();

        int switchIndex = -1;
        Core::TOwnership<CFilterBypassManager> bypassManager;
        Core::TDynamicVector<CFilterParamMapper, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> paramMap;
        Core::TOwnership<IFilter> filter;
    };

    // Room for reservedItems items without reallocation.
    explicit CAggregateFilter(int reservedItems);
    ~CAggregateFilter() override;
    CAggregateFilter& operator=(const CAggregateFilter&) = delete;

    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override { return productInfo; }
    // Every inner filter in item order, each followed by its bypass manager's rate and fade time.
    void Initialize(const CInitOptions& options, double sampleRate) override;
    void ReleaseBuffers() override;
    const IParamsInfo& GetInputParamsInfo() const override { return inputsTable; }
    IParamsInfo& GetInputParamsInfo() override { return inputsTable; }
    void SetInputParamsValues(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override { return processInfo; }
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    void UpdateOutputs() override;
    const IParamsInfo& GetOutputParamsInfo() const override { return outputsTable; }
    IParamsInfo& GetOutputParamsInfo() override { return outputsTable; }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputValues; }
    const IStringsInfo& GetStringsInfo() const override { return stringsTable; }
    IStringsInfo& GetStringsInfo() override { return stringsTable; }
    const Containers::IConstValueVector<const char*>& GetStringsValues() const override { return stringValues; }
    const ICurvesInfo& GetCurvesInfo() const override { return curvesTable; }
    ICurvesInfo& GetCurvesInfo() override { return curvesTable; }
    const ICurves& GetCurves() const override { return curves; }
    IDirtyFlags& GetCurvesDirty() override { return curvesDirty; }
    const ISurfacesInfo& GetSurfacesInfo() const override { return surfacesTable; }
    ISurfacesInfo& GetSurfacesInfo() override { return surfacesTable; }
    const ISurfaces& GetSurfaces() const override { return surfaces; }
    IDirtyFlags& GetSurfacesDirty() override { return surfacesDirty; }
    // One empty bank shared by every aggregate.
    const ILegacyPresets& GetLegacyPresets() const override { return GetEmptyLegacyPresets(); }

    // Copies every text of info and notifies the product description's change event.
    virtual void SetProductInfo(const DataModel::Objects::IConstProductInfo& info);

    // Wiring.
    void AddFilter(IFilter* filter, bool owned);
    void ExposeInputParam(int index, const DataModel::Objects::IConstParamInfo* replacement = nullptr);
    void ExposeOutputParam(int index, const DataModel::Objects::IConstParamInfo* replacement = nullptr);
    void ExposeCurve(int index, const DataModel::Objects::IConstCurveInfo* replacement = nullptr);
    // Every element in the inner filter's order. With a prefix or a suffix (an empty one counts)
    // each is exposed as a copy named prefix + name + suffix, joined without a separator, which no
    // longer follows the inner description.
    void ExposeAllInputParams(const char* prefix = nullptr, const char* suffix = nullptr);
    void ExposeAllOutputParams(const char* prefix = nullptr, const char* suffix = nullptr);
    void ExposeAllCurves(const char* prefix = nullptr, const char* suffix = nullptr);
    // A new input parameter "Off;On" (boolean, 0 to 1) that bypasses the last item; returns its
    // index, or -1 when there is no item or the item already has a switch.
    int AddBypassSwitch(const char* name, bool defaultOn);
    // Lets the last item follow the existing switch at switchIndex as well (no parameter is added);
    // nothing when there is no item or the item already has a switch.
    void ShareBypassSwitch(int switchIndex);

    int GetItemCount() const { return items.GetCount(); }
    int GetItemCapacity() const { return items.GetCapacity(); }
    CFilterItem& GetItem(int index) { return items[index]; }
    const CFilterItem& GetItem(int index) const { return items[index]; }

    float GetFadeTime() const { return fadeTime; }

protected:
    // The copy takes the wiring and clones of the items, its tables pointing at its own
    // collections and at its own inner filters' descriptions and curves.
    CAggregateFilter(const CAggregateFilter& other);

    CDynamicParamsVariations& GetVariationsScratch() { return variationsScratch; }

private:
    typedef Containers::TVectorMapper<DataModel::Objects::IConstParamInfo> CParamsTable;
    typedef Containers::TVectorMapper<DataModel::Objects::IConstStringInfo> CStringsTable;
    typedef Containers::TVectorMapper<DataModel::Objects::IConstCurveInfo> CCurvesTable;
    typedef Containers::TVectorMapper<DataModel::Objects::IConstSurfaceInfo> CSurfacesTable;
    // Where an exposed output, string, curve or surface comes from: the item and the index among
    // that item's filter's elements (an exposure entry may point at a copy of the description
    // instead, at another index).
    struct CExposedSource
    {
        int item = -1;
        int index = 0;
    };
    typedef Core::TDynamicVector<CExposedSource, Core::CStepGrowthStrategy, Core::TMemoryCopier> CSources;
    typedef CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> CDirtyFlags;
    typedef Core::TDynamicVector<CFilterItem, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CItems;

    // The description collections and curve tables of one filter, as exposure entries point at them.
    struct CFilterTables;

    static CFilterTables TablesOf(const IFilter& filter);
    // Entries that point into from's collections point into to's afterwards.
    void RepointTables(const CFilterTables& from, IFilter& to);
    // Curve and surface pointers taken anew from the items that own them.
    void RefreshCurvePointers();
    // Points every exposed function at its owner's current object; with moveFlags a set changed
    // flag of the owner moves to the aggregate's flag.
    template <class F>
    void GatherFunctions(const CSources& sources, Containers::TPointersValueVector<const F>& pointers,
                         CDirtyFlags& flags,
                         const Containers::IConstValueVector<const F&>& (IFilter::*values)() const,
                         IDirtyFlags& (IFilter::*ownerFlags)(), bool moveFlags);
    void GrowItems();

    CFilterItem* GetLastItem() { return items.GetCount() > 0 ? &items[items.GetCount() - 1] : nullptr; }
    IFilter* GetLastFilter() { return items.GetCount() > 0 ? items[items.GetCount() - 1].GetFilter() : nullptr; }
    // Appends an entry pointing at inner's element index, or at an own copy of replacement.
    void AppendParamEntry(CParamsTable& table, IParamsInfo& inner, int index,
                          const DataModel::Objects::IConstParamInfo* replacement);
    static void AppendSource(CSources& sources, int item, int index);

    // Declared first so that the items, and the filters they own, are destroyed last.
    CItems items;
    CDynamicParamsValues valuesScratch;
    CDynamicParamsVariations variationsScratch;
    CParamsInfoCollection ownParamsInfo;
    CCurvesInfoCollection ownCurvesInfo;
    CStringsInfoCollection ownStringsInfo;
    CSurfacesInfoCollection ownSurfacesInfo;
    CProcessInfo processInfo;
    DataModel::Objects::CProductInfo productInfo;
    float fadeTime = 10.0f;
    CParamsTable inputsTable;
    CParamsTable outputsTable;
    CSources outputSources;
    CDynamicParamsValues outputValues;
    CStringsTable stringsTable;
    CSources stringSources;
    Containers::TValueVector<const char*, Core::CCharString> stringValues;
    CCurvesTable curvesTable;
    CSources curveSources;
    Containers::TPointersValueVector<const Math::IFunction> curves;
    CDirtyFlags curvesDirty;
    CSurfacesTable surfacesTable;
    CSources surfaceSources;
    Containers::TPointersValueVector<const Math::IBinaryFunction> surfaces;
    CDirtyFlags surfacesDirty;
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
