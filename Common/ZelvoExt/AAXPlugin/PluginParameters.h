#pragma once

// The plug-in instance as the AAX library sees it. The library makes it through the factory the
// effect description registers, initialises it once (EffectInit), asks it for its parameters, its
// state chunks and the plug-in GUI (custom data 'igui'), and deletes it when the host removes the
// plug-in. It runs on the host's main thread; only its render object is used on the audio thread.
//
// It owns everything of one instance: the plug-in internals (which own the product's DSP and the
// plug-in GUI), the adapters through which the framework sees the host parameters, and the render
// object. The host parameters are made in EffectInit and owned by the base's parameter manager:
// one per input parameter ("P0", which becomes the library's master-bypass identifier, "P1" ...)
// and one per DSP output value, named "OUT:" and its name and left out of the base's own chunk.
//
// State: beside the base's parameter chunk 'elck', which is offered but never applied, the chunk
// 'hvrd' holds the whole plug-in state as the XML text of a "Preset" document
// (PluginStateChunk.cpp). Record layout: the size (text length + 61) at 0, the name "Halvard Audio
// Plugin State" at 24, the text with its terminating zero at 56, then zeros up to the size.
//
// A restored chunk is taken whole or not at all. An 'hvrd' record is refused when the identifier
// field of the record is not 'hvrd', when it is too small, when its text is cut short (its zero is
// not where the size puts it), is not well-formed XML (CXmlDataObject::ParseWellFormed, which also
// bounds what the text may hold) or is not a "Preset" document; an 'elck' record when its
// identifier field is not 'elck' or its text is not the base's lines. A refused chunk changes
// nothing of the instance, and the reason goes to the host (AAX_IController::ReportProblem).
// Within a well-formed state, entries this version does not know are passed over and those it
// misses take their defaults, as sessions saved by other versions of the plug-in need; so do
// parameter identifiers of 'elck' that no parameter has. A compare keys on the record's
// identifier field: 'hvrd' here, every other the base's (not equal unless it is an 'elck' equal to
// the parameters); a compare answered not equal tells the host where the state differs.
//
// Results: 0 for success; AAX_ERROR_NULL_OBJECT for a missing object or an 'igui' request of the
// wrong size; AAX_ERROR_CHUNK when the state cannot be made, does not fit the host's record, or a
// restored chunk is refused; EffectInit passes on a failure to post the render object to the host.
// Chunks of other identifiers are answered with 0, since hosts hand back every chunk they saved.

#include "ZelvoExt/AAXPlugin/PluginParamAdapter.h"
#include "ZelvoExt/AAXPlugin/PluginRenderer.h"

#include "AAX/EffectParameters.h"
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"

#include <string>

namespace ZelvoExt {
namespace AAXPlugin {

// What an instance is made of: the product definition's parts, or a test's.
struct SAAXPluginProduct
{
    // Taken over by the instance.
    Zelvo::Audio::DSP::IFilter* dsp = nullptr;
    Zelvo::Audio::Plugin::IPluginGUI* gui = nullptr;
    // Copied.
    const Zelvo::DataModel::Objects::IConstProductInfo* productInfo = nullptr;
    double defaultOutputRefreshRate = 0.0;
};

// The parts of the deliverable this bundle was built with.
SAAXPluginProduct MakeDeliverableProduct();

const AAX_CTypeID kStateChunkID = AAX_FourCharCode("hvrd");
const AAX_CTypeID kPluginGUIDataID = AAX_FourCharCode("igui");
const char* const kStateChunkName = "Halvard Audio Plugin State";
// The bytes a state chunk holds besides its text.
const uint32_t kStateChunkOverhead = 61;

class CAAXPluginParameters : public AAX_CEffectParameters
{
public:
    // The parameter factory.
    static AAX_IEffectParameters* Create();

    // product.dsp must not be null.
    explicit CAAXPluginParameters(const SAAXPluginProduct& product);
    ~CAAXPluginParameters() override;

    AAX_Result GetNumberOfChunks(int32_t* numChunks) override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override;
    // 'igui' of 8 bytes: the address of the plug-in GUI (Zelvo::Audio::Plugin::IPluginGUI*).
    AAX_Result GetCustomData(AAX_CTypeID dataBlockID, uint32_t size, void* data, uint32_t* written) override;
    // Before any audio, each value set republishes the curves (CAAXPluginRenderer::PublishBeforeAudio).
    AAX_Result UpdateParameterNormalizedValue(const char* identifier, double normalizedValue) override;

    // For tests and tools in the same module.
    Zelvo::Audio::Plugin::CAudioPluginInternals& GetInternals() { return internals; }
    CAAXPluginParamsAdapter& GetInputAdapters() { return inputAdapters; }
    CAAXPluginConstParamsAdapter& GetOutputAdapters() { return outputAdapters; }
    CAAXPluginRenderer& GetRenderer() { return renderer; }

protected:
    AAX_Result EffectInit() override;

private:
    // The state as the text of a "Preset" document; false when it cannot be made.
    bool MakeStateText(std::string& text) const;
    // Reports why an 'hvrd' record is refused; AAX_ERROR_CHUNK.
    AAX_Result RefuseStateChunk(const std::string& reason) const;
    // Why the state text differs from a chunk's text of length bytes, for a person: the first
    // entry where they part, a host parameter's value by the parameter's identifier and name.
    std::string DescribeStateDifference(const char* chunkText, size_t length, const std::string& stateText) const;

    Zelvo::Audio::Plugin::CAudioPluginInternals internals;
    CAAXPluginParamsAdapter inputAdapters;
    CAAXPluginConstParamsAdapter outputAdapters;
    CAAXPluginRenderer renderer;
    // The text GetChunkSize sized the host's record for.
    std::string sizedStateText;
};

} // namespace AAXPlugin
} // namespace ZelvoExt
