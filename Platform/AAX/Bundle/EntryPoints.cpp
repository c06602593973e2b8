// The exported entry points of a plug-in bundle (AAX/EntryPoints.h). This file is compiled into
// every bundle rather than into the library, since it calls the bundle's GetEffectDescriptions.

#include "AAX/Collection.h"
#include "AAX/EntryPoints.h"
#include "AAX/LiveObjects.h"

#include <memory>
#include <mutex>

namespace {

// What the library keeps between the entry points of one bundle.
struct SLibraryState
{
    std::mutex lock;
    // Balance of successful startups and shutdowns; a description is made and handed out only
    // while this is above zero.
    int32_t startups = 0;
    // Made by the first ACFRegisterPlugin after the count leaves zero, and kept even when
    // describing failed, so non-null alone does not mean usable; describeResult decides that.
    std::unique_ptr<AAX_CCollection> description;
    AAX_Result describeResult = AAX_SUCCESS;
};

SLibraryState& State()
{
    // A function-local static is built on first use under the language's own guard, so concurrent
    // first callers share one state.
    static SLibraryState state;
    return state;
}

// The added effect at a position once the bundle was described without failure; null otherwise.
// Called with the lock held.
const AAX_CEffectDescriptor* DescribedEffect(const SLibraryState& state, int32_t effectIndex)
{
    if (state.startups == 0 || state.description == nullptr || state.describeResult != AAX_SUCCESS)
        return nullptr;
    return state.description->GetEffectDescriptor(effectIndex);
}

} // namespace

ACFRESULT ACFGetSDKVersion(uint64_t* version)
{
    if (version == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *version = AAX_kStandInVersion;
    return AAX_SUCCESS;
}

ACFRESULT ACFStartup(void)
{
    SLibraryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    ++state.startups;
    return AAX_SUCCESS;
}

ACFRESULT ACFShutdown(void)
{
    SLibraryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.startups == 0)
        return AAX_ERROR_NOT_INITIALIZED;
    // After two startups, the first shutdown leaves 1 and keeps everything; the second reaches 0
    // and destroys the collection, which ends every pointer that ACFRegisterPlugin and
    // ACFRegisterComponent gave out.
    if (--state.startups == 0)
    {
        state.description.reset();
        state.describeResult = AAX_SUCCESS;
    }
    return AAX_SUCCESS;
}

ACFRESULT ACFRegisterPlugin(const AAX_ICollectionInfo** description)
{
    if (description == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *description = nullptr;
    SLibraryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.startups == 0)
        return AAX_ERROR_NOT_INITIALIZED;
    if (state.description == nullptr)
    {
        state.description.reset(new AAX_CCollection());
        // The bundle's code runs with the lock held, and std::mutex is not recursive, so it must
        // not call an entry point that takes the lock. A failure is kept as well: later calls
        // return the same result without describing again, until the last shutdown clears it.
        state.describeResult = GetEffectDescriptions(state.description.get());
    }
    if (state.describeResult == AAX_SUCCESS)
        *description = state.description.get();
    return state.describeResult;
}

ACFRESULT ACFRegisterComponent(int32_t effectIndex, const AAX_IEffectInfo** effect)
{
    if (effect == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    SLibraryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    *effect = DescribedEffect(state, effectIndex);
    // A missing startup, a failed or absent description and a bad index all end in this one error.
    return *effect != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_ARGUMENT;
}

ACFRESULT ACFGetClassFactory(int32_t effectIndex, AAX_CProcPtrID procID, void** factory)
{
    if (factory == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *factory = nullptr;
    SLibraryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const AAX_CEffectDescriptor* effect = DescribedEffect(state, effectIndex);
    if (effect == nullptr)
        return AAX_ERROR_INVALID_ARGUMENT;
    *factory = effect->GetProcPtr(procID);
    // The effect exists at this point, so null means that the identifier is unknown or that no
    // factory was registered under it.
    return *factory != nullptr ? AAX_SUCCESS : AAX_ERROR_UNKNOWN_ID;
}

ACFRESULT ACFCanUnloadNow(void)
{
    SLibraryState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Both conditions count: after the last shutdown, objects that are still alive keep the
    // bundle's code needed.
    const bool unloadable = state.startups == 0 && AAX_CLiveObjects::Count() == 0;
    return unloadable ? static_cast<ACFRESULT>(AAX_SUCCESS) : static_cast<ACFRESULT>(ACF_S_FALSE);
}
