#pragma once

// MIDI as the render context's MIDI nodes carry it. The host owns the nodes; a plug-in reaches them
// through its context fields on the audio thread, for the length of one render call.
//
// An input node delivers the packets of the block (GetNodeBuffer). An output node takes one packet
// per PostMIDIPacket call and copies it; the host checks what it is given and refuses a packet
// that is not a well-formed message (a status byte first, data bytes below 0x80, a length of 1 to
// 3) or that would pass its per-block bound, with a failure result.

#include "AAX/AAX.h"

// One message of up to four bytes; 16 bytes in memory.
struct AAX_CMidiPacket
{
    // Samples from the start of the block.
    uint32_t timestamp;
    // Bytes of data in use.
    uint32_t length;
    // Status byte, first data byte, second data byte, unused.
    unsigned char data[4];
    bool immediate;
};

static_assert(sizeof(AAX_CMidiPacket) == 16, "MIDI packets are 16 bytes");

struct AAX_CMidiStream
{
    uint32_t packetCount;
    // packetCount packets in time order; null when packetCount is 0.
    const AAX_CMidiPacket* packets;
};

class AAX_IMIDINode
{
public:
    virtual ~AAX_IMIDINode() {}
    // The packets of this block for an input node; null for an output node.
    virtual const AAX_CMidiStream* GetNodeBuffer() const = 0;
    // Sends one packet from an output node; an input node refuses it.
    virtual AAX_Result PostMIDIPacket(const AAX_CMidiPacket* packet) = 0;
};
