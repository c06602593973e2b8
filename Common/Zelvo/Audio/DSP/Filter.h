#pragma once

// IFilter: the one contract through which every DSP object is driven, from a gain stage to the
// whole product DSP.
//
// Calling order:
// 1. Construct. The descriptions (channels, input and output parameters, strings, curves, surfaces,
//    product) are complete from then on and may be read at any time.
// 2. Initialize at every sample-rate change, before the first block: the state is reset, the
//    parameters take their defaults when the options ask for it, and the outputs are updated once.
//    GetLatency is read after it.
// 3. Per block exactly one of Process or ProcessSilence (for a block whose input is silent), with
//    any frame count from block to block. Parameters change inside the block as its variations say.
// 4. When output data is due (OutputDataSync.h), UpdateOutputs, then the reads of the output values,
//    strings, curves and surfaces. A reader copies each curve or surface whose changed flag is set
//    and clears the flag.
// 5. ReleaseBuffers may come between blocks; processing afterwards regrows what it released.
//
// Processing may be in place: a block's outputs may view the same samples as its inputs, so a
// filter reads each input sample before it writes the output sample of the same index and channel.
// A block with 0 frames touches no sample; null inputs or outputs skip the stream work.
//
// Every vector and collection a filter returns is the filter's and lives as long as it; their
// contents change only inside Initialize, processing and UpdateOutputs. One thread at a time calls
// a filter; a filter takes no locks and, once its buffers reached the largest block seen, allocates
// nothing while it processes.

#include "Zelvo/Audio/DSP/AudioStreams.h"
#include "Zelvo/Audio/DSP/LegacyPresets.h"
#include "Zelvo/Audio/DSP/OutputDataSync.h"
#include "Zelvo/Audio/DSP/ParamsValues.h"
#include "Zelvo/Audio/DSP/ProcessInfo.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/ProductInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace Audio {
namespace DSP {

// One block, passed by reference and not kept. A filter that hands an inner filter a derived block
// copies the record and replaces what it changes.
struct CProcessBlock
{
    // One stream per channel; either may be null.
    IAudioStreams* inputs = nullptr;
    IAudioStreams* outputs = nullptr;
    // Every stream of the block holds at least this many samples.
    int frames = 0;
    // The parameter changes of the block; null changes nothing.
    const IParamsVariations* variations = nullptr;
};

struct CInitOptions
{
    // Initialize sets every input parameter to its description's default before the state is reset.
    bool loadDefaults = true;
};

// The description collections that filters own, each element viewed as its interface.
typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>
    CParamsInfoCollection;
typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>
    CStringsInfoCollection;
typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>
    CCurvesInfoCollection;
typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>
    CSurfacesInfoCollection;

class IFilter
{
public:
    typedef Containers::IVector<DataModel::Objects::IConstParamInfo> IParamsInfo;
    typedef Containers::IVector<DataModel::Objects::IConstStringInfo> IStringsInfo;
    typedef Containers::IVector<DataModel::Objects::IConstCurveInfo> ICurvesInfo;
    typedef Containers::IVector<DataModel::Objects::IConstSurfaceInfo> ISurfacesInfo;
    typedef Containers::IConstValueVector<const Math::IFunction&> ICurves;
    typedef Containers::IConstValueVector<const Math::IBinaryFunction&> ISurfaces;
    typedef Containers::IVector<Core::IDirty> IDirtyFlags;

    // An independent copy (configuration, descriptions, parameter values, processing state); the
    // caller owns it.
    virtual IFilter* Clone() const = 0;
    virtual const DataModel::Objects::IConstProductInfo& GetProductInfo() const = 0;
    virtual void Initialize(const CInitOptions& options, double sampleRate) = 0;
    // Frees memory held only for block processing.
    virtual void ReleaseBuffers() = 0;
    // One description per input parameter; the index is the parameter's index.
    virtual const IParamsInfo& GetInputParamsInfo() const = 0;
    virtual IParamsInfo& GetInputParamsInfo() = 0;
    // One value per input parameter, all taken at once; the filter keeps no reference to values.
    virtual void SetInputParamsValues(const Containers::IConstValueVector<float>& values) = 0;
    virtual const IProcessInfo& GetProcessInfo() const = 0;
    // Samples of output the filter can still produce after its input fell silent.
    virtual int GetTailSize() const = 0;
    // Processing delay in samples.
    virtual int GetLatency() const = 0;
    virtual void Process(const CProcessBlock& block) = 0;
    // The block's input is silence and is not read (inputs may be null). Returns true when the
    // outputs may hold the filter's tail, false when they hold silence.
    virtual bool ProcessSilence(const CProcessBlock& block) = 0;
    // The filter's own output timing, or null when its host times the outputs (every filter here).
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    // Brings output values, strings, curves and surfaces up to date and flags changed curves and
    // surfaces; runs at the end of Initialize and afterwards only when output data is due.
    virtual void UpdateOutputs() = 0;
    virtual const IParamsInfo& GetOutputParamsInfo() const = 0;
    virtual IParamsInfo& GetOutputParamsInfo() = 0;
    // Index-aligned with the output descriptions.
    virtual const Containers::IConstValueVector<float>& GetOutputParamsValues() const = 0;
    virtual const IStringsInfo& GetStringsInfo() const = 0;
    virtual IStringsInfo& GetStringsInfo() = 0;
    virtual const Containers::IConstValueVector<const char*>& GetStringsValues() const = 0;
    virtual const ICurvesInfo& GetCurvesInfo() const = 0;
    virtual ICurvesInfo& GetCurvesInfo() = 0;
    // The current curve of each curve description; readers evaluate or clone them.
    virtual const ICurves& GetCurves() const = 0;
    // One changed flag per curve, cleared by the reader.
    virtual IDirtyFlags& GetCurvesDirty() = 0;
    virtual const ISurfacesInfo& GetSurfacesInfo() const = 0;
    virtual ISurfacesInfo& GetSurfacesInfo() = 0;
    virtual const ISurfaces& GetSurfaces() const = 0;
    virtual IDirtyFlags& GetSurfacesDirty() = 0;
    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    virtual ~IFilter() {}
};

} // namespace DSP
} // namespace Audio
} // namespace Zelvo
