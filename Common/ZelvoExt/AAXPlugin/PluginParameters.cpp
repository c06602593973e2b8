/*
 * Assembles a plug-in instance and starts it up. The constructor hands the product's parts to the
 * internals and fills the adapters; EffectInit then makes the host parameters over them, prepares
 * the renderer, connects the internals and posts the renderer's address for the audio thread.
 * Later value changes go through the base and, until audio runs, trigger a fresh publication of
 * the curves. GetCustomData gives the editor side the address of the GUI.
 */
#include "ZelvoExt/AAXPlugin/PluginParameters.h"

#include "ZelvoExt/AAXPlugin/PluginParameter.h"
#include "ZelvoExt/AAXPlugin/RenderContext.h"

#include "Zelvo/Audio/Plugin/ProductDefinition.h"

#include <cstring>

namespace ZelvoExt {
namespace AAXPlugin {

SAAXPluginProduct MakeDeliverableProduct()
{
    SAAXPluginProduct product;
    product.productInfo = &Zelvo::Audio::Plugin::GetPluginProductInfo();
    product.gui = Zelvo::Audio::Plugin::CreatePluginGUI();
    product.defaultOutputRefreshRate = Zelvo::Audio::Plugin::GetDefaultOutputRefreshRate();
    product.dsp = Zelvo::Audio::Plugin::CreatePluginFilter();
    return product;
}

AAX_IEffectParameters* CAAXPluginParameters::Create()
{
    return new CAAXPluginParameters(MakeDeliverableProduct());
}

CAAXPluginParameters::CAAXPluginParameters(const SAAXPluginProduct& product)
    : internals(product.dsp, product.gui, product.productInfo, product.defaultOutputRefreshRate),
      renderer(internals, inputAdapters, outputAdapters)
{
    FillAdapters(inputAdapters.GetStorage(), internals.GetInputParamsInfo(), 0, eInputParamAdapter);
    // Outputs are numbered on from the inputs: with 5 inputs (0 to 4), the first output starts at
    // 5, so the two sets share no number.
    FillAdapters(outputAdapters.GetStorage(), internals.GetOutputParamsInfo(), internals.GetInputParamsInfo().GetCount(),
                 eOutputParamAdapter);
}

CAAXPluginParameters::~CAAXPluginParameters()
{
    // The GUI and the model let go of the adapters before the members go (render object, output
    // adapters, input adapters, internals), and the base deletes the host parameters last.
    internals.Disconnect();
}

AAX_Result CAAXPluginParameters::EffectInit()
{
    // The bypass identifier must be in place before the loop below, because the
    // CAAXPluginParameter constructor reads the adapter's identifier when it makes the host
    // parameter.
    const char* bypassID = GetMasterBypassParameterID();
    if (inputAdapters.GetCount() > 0)
        inputAdapters.GetAdapter(0).SetIdentifier(bypassID);
    for (int i = 0; i < inputAdapters.GetCount(); ++i)
        ParameterManager().AddParameter(new CAAXPluginParameter(inputAdapters.GetAdapter(i), ""));
    for (int i = 0; i < outputAdapters.GetCount(); ++i)
    {
        CAAXPluginParamAdapter& adapter = outputAdapters.GetAdapter(i);
        ParameterManager().AddParameter(new CAAXPluginParameter(adapter, "OUT:"));
        ExcludeParameterFromChunk(adapter.GetIdentifier());
    }
    PacketDispatcher().RegisterPacket(bypassID, kMasterBypassField);

    AAX_IController& controller = *Controller();
    AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_None;
    controller.GetInputStemFormat(&inputFormat);
    controller.GetOutputStemFormat(&outputFormat);
    renderer.SetChannelCounts(AAX_StemFormatChannelCount(inputFormat), AAX_StemFormatChannelCount(outputFormat));
    float sampleRate = 0.0f;
    controller.GetSampleRate(&sampleRate);
    // Comes after the parameters are made, since it takes the host's values as the last ones. It
    // also moves the renderer to its starting stage, without which PublishBeforeAudio below would
    // return at once.
    renderer.SetSampleRate(static_cast<double>(sampleRate));

    internals.Connect(&inputAdapters, &outputAdapters);
    controller.SetSignalLatency(internals.GetDSP().GetLatency());
    // An editor opened before the first block shows the responses of the parameters at once.
    renderer.PublishBeforeAudio();

    // Without its render object the instance would stay silent in every block: the host must know.
    CAAXPluginRenderer* address = &renderer;
    // The packet is the pointer itself, not the render object, hence the size of address. The
    // renderer therefore has to stay where it is for as long as blocks may run, which holds
    // because it is a member of this object.
    return controller.PostPacket(kRendererField, &address, sizeof address);
}

AAX_Result CAAXPluginParameters::UpdateParameterNormalizedValue(const char* identifier, double normalizedValue)
{
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(identifier, normalizedValue);
    // The base has to deliver the value first, as the publication reads the host's values; a
    // rejected update changes nothing worth publishing.
    if (result == AAX_SUCCESS)
        renderer.PublishBeforeAudio();
    return result;
}

AAX_Result CAAXPluginParameters::GetCustomData(AAX_CTypeID dataBlockID, uint32_t size, void* data, uint32_t* written)
{
    if (dataBlockID != kPluginGUIDataID)
        return AAX_CEffectParameters::GetCustomData(dataBlockID, size, data, written);
    if (written == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    Zelvo::Audio::Plugin::IPluginGUI* gui = internals.GetGUI();
    // The caller's buffer must be exactly one pointer in size. On a mismatch, written is set to 0
    // so that the caller does not take old buffer contents for an address.
    if (size != sizeof gui || data == nullptr)
    {
        *written = 0;
        return AAX_ERROR_NULL_OBJECT;
    }
    std::memcpy(data, &gui, sizeof gui);
    *written = sizeof gui;
    return AAX_SUCCESS;
}

} // namespace AAXPlugin
} // namespace ZelvoExt
