/*
 * Checks and carries the MIDI packets of one instance, block by block. Packets queued on the input
 * wait apart from the block being read, so BeginBlock must run before the plug-in sees them and
 * EndBlock takes them away again. The output's BeginBlock sets the length that later posts are
 * checked against.
 */
#include "Host/MIDINodes.h"

#include "Host/Texts.h"

#include <algorithm>

namespace TesselHost {

const char* FindMalformedMIDI(const AAX_CMidiPacket& packet)
{
    if (packet.length < 1 || packet.length > 3)
        return "a length other than 1 to 3 bytes";
    const unsigned char status = packet.data[0];
    if ((status & 0x80) == 0)
        return "no status byte";
    for (uint32_t i = 1; i < packet.length; ++i)
        if ((packet.data[i] & 0x80) != 0)
            return "a data byte above 127";
    if (status < 0xF0)
    {
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, other channel
        // messages two: C5 07 passes with length 2, 95 3C does not.
        const uint32_t expected = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
        if (packet.length != expected)
            return "a channel message of the wrong length";
    }
    return nullptr;
}

bool CHostMIDIInput::Queue(const AAX_CMidiPacket& packet)
{
    if (queued.size() >= MaxPacketsPerBlock)
        return false;
    queued.push_back(packet);
    return true;
}

void CHostMIDIInput::BeginBlock()
{
    block.swap(queued);
    queued.clear();
    // Stable, so that packets with equal time stamps keep the order they were queued in, such as a
    // note-off before a note-on.
    std::stable_sort(block.begin(), block.end(), [](const AAX_CMidiPacket& a, const AAX_CMidiPacket& b) { return a.timestamp < b.timestamp; });
    stream.packetCount = static_cast<uint32_t>(block.size());
    // Queue never touches this vector, so the pointer holds until EndBlock.
    stream.packets = block.empty() ? nullptr : block.data();
}

void CHostMIDIInput::EndBlock()
{
    block.clear();
    stream.packetCount = 0;
    stream.packets = nullptr;
}

AAX_Result CHostMIDIInput::PostMIDIPacket(const AAX_CMidiPacket*)
{
    return AAX_ERROR_UNIMPLEMENTED;
}

void CHostMIDIOutput::BeginBlock(int32_t frames)
{
    packets.clear();
    blockLength = frames;
}

AAX_Result CHostMIDIOutput::PostMIDIPacket(const AAX_CMidiPacket* packet)
{
    if (packet == nullptr)
    {
        problems.Add("posted a null MIDI packet");
        return AAX_ERROR_NULL_OBJECT;
    }
    const char* malformed = FindMalformedMIDI(*packet);
    // In a block of 512 frames 511 is the last time accepted; 0 passes even when the block has no
    // frames.
    if (malformed == nullptr && packet->timestamp != 0 && static_cast<int64_t>(packet->timestamp) >= blockLength)
        malformed = "a time stamp past the block";
    if (malformed != nullptr)
    {
        problems.Add(std::string("posted a MIDI packet with ") + malformed + " (bytes " + FormatHex(packet->data[0], 2) + " "
                     + FormatHex(packet->data[1], 2) + " " + FormatHex(packet->data[2], 2) + ", length " + std::to_string(packet->length) + ")");
        return AAX_ERROR_INVALID_ARGUMENT;
    }
    if (packets.size() >= MaxPacketsPerBlock)
    {
        problems.Add("posted more than " + std::to_string(MaxPacketsPerBlock) + " MIDI packets in one block");
        return AAX_ERROR_LIMIT;
    }
    packets.push_back(*packet);
    return AAX_SUCCESS;
}

} // namespace TesselHost
