#pragma once

// The host's two MIDI nodes of an instance. The input node hands the plug-in the packets queued for
// the coming block; the output node takes the packets the plug-in sends, refusing (and logging) any
// that is not a well-formed message within the block, and keeps them for the host to read after
// the block. Both are bounded per block.

#include "Host/ProblemLog.h"

#include "AAX/MIDI.h"

#include <vector>

namespace TesselHost {

class CHostMIDIInput final : public AAX_IMIDINode
{
public:
    static const size_t MaxPacketsPerBlock = 1024;

    // False when the coming block holds its bound of packets already.
    bool Queue(const AAX_CMidiPacket& packet);
    // The queued packets, in time order, become the block's buffer; they go with EndBlock.
    void BeginBlock();
    void EndBlock();

    const AAX_CMidiStream* GetNodeBuffer() const override { return &stream; }
    AAX_Result PostMIDIPacket(const AAX_CMidiPacket* packet) override;

private:
    std::vector<AAX_CMidiPacket> queued;
    std::vector<AAX_CMidiPacket> block;
    AAX_CMidiStream stream = {0, nullptr};
};

class CHostMIDIOutput final : public AAX_IMIDINode
{
public:
    static const size_t MaxPacketsPerBlock = 4096;

    explicit CHostMIDIOutput(CProblemLog& problems) : problems(problems) {}

    // Forgets the last block's packets.
    void BeginBlock(int32_t frames);
    const std::vector<AAX_CMidiPacket>& BlockPackets() const { return packets; }

    const AAX_CMidiStream* GetNodeBuffer() const override { return nullptr; }
    AAX_Result PostMIDIPacket(const AAX_CMidiPacket* packet) override;

private:
    CProblemLog& problems;
    std::vector<AAX_CMidiPacket> packets;
    int32_t blockLength = 0;
};

// Why a packet is not a well-formed message of up to three bytes; null when it is one.
const char* FindMalformedMIDI(const AAX_CMidiPacket& packet);

} // namespace TesselHost
