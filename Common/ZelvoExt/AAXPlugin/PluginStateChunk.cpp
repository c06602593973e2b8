// The parameter object's chunks: the base's parameter chunk 'elck' (offered, never applied) and
// the plug-in state 'hvrd' (see PluginParameters.h for the record's layout).

#include "ZelvoExt/AAXPlugin/PluginParameters.h"

#include "Zelvo/Serialization/XmlDataObject.h"

#include <cstring>

namespace ZelvoExt {
namespace AAXPlugin {

namespace {

// The record bytes a state text fills, counted as hosts count them; 0 when the text is too large
// for a chunk.
uint32_t StateChunkSize(const std::string& text)
{
    const size_t size = text.size() + kStateChunkOverhead;
    return size <= AAX_kMaxChunkSize ? static_cast<uint32_t>(size) : 0;
}

bool Fits(const std::string& text, uint32_t recordSize)
{
    const uint32_t size = StateChunkSize(text);
    return size != 0 && size <= recordSize;
}

// The length of the state text (its terminating zero not counted) that a record of recordSize
// bytes holds; false when no state chunk has that size.
bool StateTextLength(uint32_t recordSize, size_t& length)
{
    if (recordSize < kStateChunkOverhead || recordSize > AAX_kMaxChunkSize)
        return false;
    length = recordSize - kStateChunkOverhead;
    return true;
}

} // namespace

bool CAAXPluginParameters::MakeStateText(std::string& text) const
{
    Zelvo::Serialization::CXmlDataObject document("Preset", Zelvo::Serialization::kXmlElements);
    char* printed = nullptr;
    if (!internals.Serialize(document) || !document.GetText(printed) || printed == nullptr)
    {
        delete[] printed;
        return false;
    }
    text.assign(printed);
    delete[] printed;
    return StateChunkSize(text) != 0;
}

AAX_Result CAAXPluginParameters::GetNumberOfChunks(int32_t* numChunks)
{
    const AAX_Result result = AAX_CEffectParameters::GetNumberOfChunks(numChunks);
    if (result == AAX_SUCCESS)
        ++*numChunks;
    return result;
}

AAX_Result CAAXPluginParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID)
{
    int32_t baseChunks = 0;
    AAX_CEffectParameters::GetNumberOfChunks(&baseChunks);
    if (index != baseChunks)
        return AAX_CEffectParameters::GetChunkIDFromIndex(index, chunkID);
    if (chunkID == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *chunkID = kStateChunkID;
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
    if (chunkID != kStateChunkID)
        return AAX_CEffectParameters::GetChunkSize(chunkID, size);
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *size = 0;
    sizedStateText.clear();
    if (!MakeStateText(sizedStateText))
        return AAX_ERROR_CHUNK;
    *size = StateChunkSize(sizedStateText);
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunkID != kStateChunkID)
        return AAX_CEffectParameters::GetChunk(chunkID, chunk);
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The state as it is now, unless it outgrew the record the host allocated for the size it was
    // told: then the text that size was measured on.
    std::string text;
    if (!MakeStateText(text) || !Fits(text, chunk->size))
        text.swap(sizedStateText);
    sizedStateText.clear();
    // A state text is never empty: an empty one here means none was made.
    if (text.empty() || !Fits(text, chunk->size))
        return AAX_ERROR_CHUNK;
    chunk->size = StateChunkSize(text);
    AAX_SetChunkName(*chunk, kStateChunkName);
    std::memcpy(chunk->data, text.c_str(), text.size() + 1);
    // The size counts a few bytes past the text's terminating zero: they are zero too, so that no
    // leftover of the host's memory is stored with the state.
    const size_t padding = chunk->size - (AAX_kChunkHeaderSize + text.size() + 1);
    std::memset(chunk->data + text.size() + 1, 0, padding);
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != kStateChunkID && chunkID != kParameterChunkID)
        return AAX_SUCCESS;
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The base's chunk is never applied, but a damaged one is refused like a damaged state.
    if (chunkID == kParameterChunkID)
        return CheckParameterChunk(*chunk);
    size_t length = 0;
    if (!StateTextLength(chunk->size, length))
        return RefuseStateChunk("the state chunk's record of " + std::to_string(chunk->size) + " bytes holds no state");
    if (chunk->data[length] != '\0' || std::memchr(chunk->data, '\0', length) != nullptr)
        return RefuseStateChunk("the state text is cut short: it does not end where the record's size says");
    Zelvo::Serialization::CXmlDataObject document("Preset", Zelvo::Serialization::kXmlElements);
    if (!document.ParseWellFormed(chunk->data, static_cast<int>(length)))
        return RefuseStateChunk("the state text is not well-formed XML: " + document.GetParseError());
    if (std::strcmp(document.GetRootName(), "Preset") != 0)
        return RefuseStateChunk(std::string("the state text is no preset: its root element is <")
                                + document.GetRootName() + ">");
    internals.DeSerialize(document);
    renderer.PublishBeforeAudio();
    return AAX_SUCCESS;
}

AAX_Result CAAXPluginParameters::RefuseStateChunk(const std::string& reason) const
{
    ReportProblem(reason);
    return AAX_ERROR_CHUNK;
}

AAX_Result CAAXPluginParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual)
{
    const AAX_Result result = AAX_CEffectParameters::CompareActiveChunk(chunk, isEqual);
    if (result != AAX_SUCCESS || !*isEqual || chunk->chunkID != kStateChunkID)
        return result;
    *isEqual = false;
    size_t length = 0;
    std::string text;
    if (!StateTextLength(chunk->size, length) || chunk->data[length] != '\0' || !MakeStateText(text))
        return AAX_SUCCESS;
    *isEqual = text.size() == length && std::memcmp(text.data(), chunk->data, length) == 0;
    return AAX_SUCCESS;
}

} // namespace AAXPlugin
} // namespace ZelvoExt
