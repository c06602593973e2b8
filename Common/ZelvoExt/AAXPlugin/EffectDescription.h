#pragma once

// What the plug-in tells an AAX host about itself when the library asks it to describe itself:
// one effect with its identifier, its names in three lengths, the maker's name, the package names
// and version, and one algorithm component with the render context's fields, the MIDI nodes, the
// codes and channel layouts, the render procedure and the two factories (parameter object and
// editor).
//
// The entry the library calls is GetEffectDescriptions (AAX/Descriptions.h), defined in
// EffectDescription.cpp over the product definition; the steps below it take the DSP's process
// information as an argument, so that any channel layout can be described. The channel layout
// comes from a DSP made only to be asked, and deleted again before anything is registered.
//
// Failures: a missing descriptor or component descriptor from the library, and a product that
// makes no DSP, give AAX_ERROR_NULL_OBJECT; a missing property map leaves the component without
// properties and render procedure. The description's result is that of AddEffect.

#include "AAX/Descriptions.h"
#include "Zelvo/Audio/DSP/ProcessInfo.h"

#include <cstdint>

namespace ZelvoExt {
namespace AAXPlugin {

// The maker's codes and texts of the description.
const AAX_CTypeID kManufacturerCode = AAX_FourCharCode("hvrd");
// The effect identifier is this prefix followed by the file name of the plug-in's binary.
const char* const kEffectIdentifierPrefix = "com.halvardaudio.";
const char* const kManufacturerName = "Halvard Audio";
const uint32_t kPackageVersion = 1;

// The channel counts a description uses: a side without streams takes the other side's count, and
// a DSP without any streams is described as two in, two out.
void ResolveChannelCounts(const Zelvo::Audio::DSP::IProcessInfo& processInfo, int32_t& inputs, int32_t& outputs);

// The AAX stem format of a channel count; AAX_eStemFormat_None for 0, negative counts and more
// than 8 channels.
uint32_t StemFormatOfChannelCount(int32_t channels);

// Fills one effect descriptor: names, factories and the main component (and a second, mono one
// when the product asks for it and the DSP is not one in, one out).
AAX_Result DescribeEffect(const Zelvo::Audio::DSP::IProcessInfo& processInfo, AAX_IEffectDescriptor& effect);

// Declares the context fields, MIDI nodes, properties and render procedure of one component;
// forceMono describes one input and one output whatever the DSP has.
void DescribeAlgorithmComponent(const Zelvo::Audio::DSP::IProcessInfo& processInfo, AAX_IComponentDescriptor& component,
                                int32_t plugInIDIndex, bool forceMono);

} // namespace AAXPlugin
} // namespace ZelvoExt
