#pragma once

// The render context of one instance as the effect description declares it, field by field: the
// record the host hands the render procedure once per instance and block. Each member is one
// pointer-sized field; AAX_FIELD_INDEX names a member's field number.

#include "AAX/AAX.h"
#include "AAX/MIDI.h"

#include <cstdint>

namespace ZelvoExt {
namespace AAXPlugin {

class CAAXPluginRenderer;

struct SAAXPluginRenderContext
{
    // Data-in port of 4-byte packets: the last master-bypass value the host delivered.
    const float* masterBypass;
    // Data-in port of 8-byte packets: the packet holding the address of the instance's render
    // object; null until the parameter object posted it.
    CAAXPluginRenderer* const* renderer;
    // One buffer of 32-bit float samples per host channel.
    float* const* inputs;
    float* const* outputs;
    // The samples in the block.
    const int32_t* bufferLength;
    AAX_IMIDINode* midiInput;
    AAX_IMIDINode* midiOutput;
};

enum : AAX_CFieldIndex
{
    kMasterBypassField = AAX_FIELD_INDEX(SAAXPluginRenderContext, masterBypass),
    kRendererField = AAX_FIELD_INDEX(SAAXPluginRenderContext, renderer),
    kAudioInputField = AAX_FIELD_INDEX(SAAXPluginRenderContext, inputs),
    kAudioOutputField = AAX_FIELD_INDEX(SAAXPluginRenderContext, outputs),
    kBufferLengthField = AAX_FIELD_INDEX(SAAXPluginRenderContext, bufferLength),
    kMIDIInputField = AAX_FIELD_INDEX(SAAXPluginRenderContext, midiInput),
    kMIDIOutputField = AAX_FIELD_INDEX(SAAXPluginRenderContext, midiOutput),
};

// The packet sizes of the two data-in ports.
const uint32_t kMasterBypassPacketSize = 4;
const uint32_t kRendererPacketSize = 8;

static_assert(sizeof(float) == kMasterBypassPacketSize, "the master bypass travels as a 4-byte float");
static_assert(sizeof(CAAXPluginRenderer*) == kRendererPacketSize, "the render object's address fills its 8-byte packet");
static_assert(kMIDIOutputField == 6, "the render context has seven fields, 0 to 6");

} // namespace AAXPlugin
} // namespace ZelvoExt
