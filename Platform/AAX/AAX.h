#pragma once

// The basic vocabulary of our stand-in of the AAX library: result codes, four-character codes,
// render-context field indexes, stem formats, property numbers, MIDI node types and the
// identifiers of the two factories. Values that the plug-in reads or writes as numbers (the codes,
// property numbers and stem formats it registers, the result -20004) are those of the AAX format;
// every other value below is this stand-in's own choice and is marked "ours".
//
// The stand-in is the library side of a bundle: its code is linked into each plug-in binary, and
// the host program reaches it only through the exported entry points (AAX/EntryPoints.h) and the
// abstract interfaces those hand out. Everything here is plain C++ without exceptions.

#include <cstddef>
#include <cstdint>

// A result of the library or of the plug-in: 0 for success, negative for a failure.
typedef int32_t AAX_Result;

enum : AAX_Result
{
    AAX_SUCCESS = 0,
    // A missing object; the plug-in answers it too, for an object the library did not give it.
    AAX_ERROR_NULL_OBJECT = -20004,

    // Ours, from here on.
    // An argument outside what the operation accepts (an unknown identifier number, an empty
    // name, an object that belongs to another descriptor, a value that is not finite).
    AAX_ERROR_INVALID_ARGUMENT = -20101,
    // A context field index that is out of range, already declared, or not of the kind the
    // operation needs (a packet posted to a field that is not a data-in port).
    AAX_ERROR_INVALID_FIELD = -20102,
    // A packet whose size is not the packet size its data-in port was declared with.
    AAX_ERROR_PACKET_SIZE = -20103,
    // A name or identifier that is already registered.
    AAX_ERROR_DUPLICATE = -20104,
    // No parameter, chunk or data block with that identifier.
    AAX_ERROR_UNKNOWN_ID = -20105,
    // An operation this stand-in does not offer (for example an instance-initialisation
    // procedure, which no part of the plug-in registers).
    AAX_ERROR_UNIMPLEMENTED = -20106,
    // A call in the wrong state: before the library started, or an instance initialised twice.
    AAX_ERROR_NOT_INITIALIZED = -20107,
    // A bound of the library exceeded: too many fields, names or packets, a text too long.
    AAX_ERROR_LIMIT = -20108,
    // A chunk record that is too small for what it must hold, or malformed.
    AAX_ERROR_CHUNK = -20109,
};

// Four-character codes (manufacturer, product, chunk and data-block identifiers) are held in 32-bit
// integers with the first character in the most significant byte: 'hvrd' = 0x68767264.
typedef uint32_t AAX_CTypeID;

constexpr AAX_CTypeID AAX_FourCharCode(const char (&text)[5])
{
    return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(text[0])) << 24)
         | (static_cast<AAX_CTypeID>(static_cast<unsigned char>(text[1])) << 16)
         | (static_cast<AAX_CTypeID>(static_cast<unsigned char>(text[2])) << 8)
         | static_cast<AAX_CTypeID>(static_cast<unsigned char>(text[3]));
}

// The four characters of a code, each character outside printable ASCII shown as '.'.
inline void AAX_FourCharText(AAX_CTypeID code, char (&text)[5])
{
    for (int i = 0; i < 4; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(code >> (24 - 8 * i));
        text[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
    }
    text[4] = '\0';
}

// The render context of an instance is a record of pointer-sized fields (ours): field i lives at
// byte offset i * sizeof(void*), and a plug-in declares its context as a struct of pointers whose
// members it names by index with AAX_FIELD_INDEX. What each kind of field holds while the render
// procedure runs:
//   data-in port          pointer to the last packet delivered to the port (packet-size bytes,
//                         8-byte aligned); null until the first packet arrived
//   audio input           float* const*: one buffer of block-length samples per host input channel
//   audio output          float* const*: one buffer per host output channel, apart from the inputs
//   audio buffer length   const int32_t*: the samples in the block, 0 to AAX_kMaxBlockLength
//   MIDI node             AAX_IMIDINode* of the instance (AAX/MIDI.h)
// Fields that were not declared are null.
typedef int32_t AAX_CFieldIndex;

#define AAX_FIELD_INDEX(ContextType, member) \
    static_cast<AAX_CFieldIndex>(offsetof(ContextType, member) / sizeof(void*))

enum : int32_t
{
    // Ours: the bounds that the library and the host keep.
    AAX_kMaxContextFields = 64,
    AAX_kMaxBlockLength = 8192,
    AAX_kMaxPacketSize = 64,
    AAX_kMaxTextLength = 255,
};

// AAX_SUCCESS for a text of 1 to AAX_kMaxTextLength bytes; otherwise why the library refuses it.
inline AAX_Result AAX_CheckText(const char* text)
{
    if (text == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    size_t length = 0;
    while (length <= static_cast<size_t>(AAX_kMaxTextLength) && text[length] != '\0')
        ++length;
    if (length == 0)
        return AAX_ERROR_INVALID_ARGUMENT;
    return length > static_cast<size_t>(AAX_kMaxTextLength) ? AAX_ERROR_LIMIT : AAX_SUCCESS;
}

// The render procedure: called on the audio thread with the contexts of every instance that shares
// the block, as an array of pointers to context records from instancesBegin up to (not including)
// instancesEnd.
typedef void (*AAX_CProcessProc)(void* const instancesBegin[], const void* instancesEnd);

// Further procedures AddProcessProc_Native accepts in the AAX form; this stand-in runs neither and
// refuses them (no part of the plug-in registers one).
typedef AAX_Result (*AAX_CInstanceInitProc)(const void* instanceContext, int32_t action);
typedef AAX_Result (*AAX_CBackgroundProc)(void);
// The identifier AddProcessProc_Native can hand back for a registered render procedure.
typedef uint32_t AAX_CSelector;

// Stem formats: the channel count of a format stands in its low bits.
enum AAX_EStemFormat : uint32_t
{
    AAX_eStemFormat_None = 0xFF9C0000u,
    AAX_eStemFormat_Mono = 0x00000001u,
    AAX_eStemFormat_Stereo = 0x00010002u,
    AAX_eStemFormat_LCR = 0x00020003u,
    AAX_eStemFormat_Quad = 0x00040004u,
    AAX_eStemFormat_5_0 = 0x00050005u,
    AAX_eStemFormat_5_1 = 0x00060006u,
    // Ours: the seven- and eight-channel formats.
    AAX_eStemFormat_7_0 = 0x00070007u,
    AAX_eStemFormat_7_1 = 0x00080008u,
};

// The number of channels of a stem format (0 for no stem).
constexpr int32_t AAX_StemFormatChannelCount(uint32_t format)
{
    return static_cast<int32_t>(format & 0xFFFu);
}

// Property numbers on a component's property map, and their values.
typedef int32_t AAX_CPropertyID;
typedef int32_t AAX_CPropertyValue;

enum : AAX_CPropertyID
{
    AAX_eProperty_ManufacturerCode = 11,
    AAX_eProperty_ProductCode = 12,
    // The component's plug-in ID index: 0 for the main component, 1 for an optional second one.
    AAX_eProperty_NativePlugInIDIndex = 13,
    AAX_eProperty_InputStemFormat = 51,
    AAX_eProperty_OutputStemFormat = 52,
    // Other numbers (the plug-in also sets 60) are recorded and shown as they are; their meaning
    // belongs to the AAX format, and this stand-in gives them none.
};

// MIDI node types of AddMIDINode.
enum : int32_t
{
    AAX_eMIDINodeType_LocalInput = 0,
    AAX_eMIDINodeType_LocalOutput = 1,
};

// Procedure identifiers of AddProcPtr: the two factories of an effect.
typedef int32_t AAX_CProcPtrID;

enum : AAX_CProcPtrID
{
    AAX_eProcPtrID_EffectParameters = 0,
    AAX_eProcPtrID_EffectGUI = 1,
};

// Parameter types (AAX_CParameter::SetType).
enum : int32_t
{
    AAX_eParameterType_Discrete = 0,
    AAX_eParameterType_Continuous = 1,
};

// View container types (AAX_CEffectGUI::GetViewContainerType).
enum : int32_t
{
    AAX_eViewContainer_None = 0,
    AAX_eViewContainer_Cocoa = 1,
};
