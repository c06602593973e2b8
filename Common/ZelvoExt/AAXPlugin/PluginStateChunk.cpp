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

// "'abcd'", for the reasons told to the host.
std::string QuotedCode(AAX_CTypeID code)
{
    char text[5];
    AAX_FourCharText(code, text);
    return "'" + std::string(text) + "'";
}

// A value text as a reason shows it: whole when short, else its start (cut between characters).
std::string ShownText(const std::string& text)
{
    const size_t kShown = 48;
    if (text.size() <= kShown)
        return text;
    size_t end = kShown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

// The index i of an entry "param<i>" of the input parameters (decimal, no leading zero), or -1.
int InputParamIndex(const std::string& entry)
{
    const std::string prefix = "param";
    if (entry.compare(0, prefix.size(), prefix) != 0 || entry.size() == prefix.size() || entry.size() > prefix.size() + 9
        || (entry[prefix.size()] == '0' && entry.size() > prefix.size() + 1))
        return -1;
    int index = 0;
    for (size_t i = prefix.size(); i < entry.size(); ++i)
    {
        if (entry[i] < '0' || entry[i] > '9')
            return -1;
        index = index * 10 + (entry[i] - '0');
    }
    return index;
}

} // namespace

bool CAAXPluginParameters::MakeStateText(std::string& text) const
{
    return internals.MakeStateText(text, false) && StateChunkSize(text) != 0;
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
    // The host saved the record with its identifier: another one there means a damaged record.
    if (chunk->chunkID != kStateChunkID)
        return RefuseStateChunk("the record handed over as the state chunk names chunk " + QuotedCode(chunk->chunkID));
    size_t length = 0;
    if (!StateTextLength(chunk->size, length))
        return RefuseStateChunk("the state chunk's record of " + std::to_string(chunk->size) + " bytes holds no state");
    if (chunk->data[length] != '\0' || std::memchr(chunk->data, '\0', length) != nullptr)
        return RefuseStateChunk("the state text is cut short: it does not end where the record's size says");
    Zelvo::Serialization::CXmlDataObject document("Preset", Zelvo::Serialization::kXmlElements);
    if (!document.ParseWellFormed(chunk->data, static_cast<int>(length)))
        return RefuseStateChunk("the state text cannot be read: " + document.GetParseError());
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
    // The base answers for its own chunk and for those nobody here knows (not equal); the state
    // chunk is this object's.
    if (chunk == nullptr || isEqual == nullptr || chunk->chunkID != kStateChunkID)
        return AAX_CEffectParameters::CompareActiveChunk(chunk, isEqual);
    *isEqual = false;
    size_t length = 0;
    if (!StateTextLength(chunk->size, length))
    {
        ReportProblem("the state chunk's record of " + std::to_string(chunk->size) + " bytes holds no state");
        return AAX_SUCCESS;
    }
    if (chunk->data[length] != '\0')
    {
        ReportProblem("the state text does not end where the record's size says");
        return AAX_SUCCESS;
    }
    std::string text;
    if (!MakeStateText(text))
    {
        ReportProblem("the state cannot be written to compare it");
        return AAX_SUCCESS;
    }
    *isEqual = text.size() == length && std::memcmp(text.data(), chunk->data, length) == 0;
    if (!*isEqual)
        ReportProblem(DescribeStateDifference(chunk->data, length, text));
    return AAX_SUCCESS;
}

std::string CAAXPluginParameters::DescribeStateDifference(const char* chunkText, size_t length,
                                                          const std::string& stateText) const
{
    using namespace Zelvo::Serialization;
    CXmlDataObject chunk("Preset", kXmlElements);
    if (!chunk.ParseWellFormed(chunkText, static_cast<int>(length)))
        return "the state text cannot be read: " + chunk.GetParseError();
    CXmlDataObject state("Preset", kXmlElements);
    SXmlEntryDifference difference;
    if (!state.Parse(stateText.c_str(), static_cast<int>(stateText.size())) || !state.FindFirstDifference(chunk, difference))
        return "the state text is written otherwise than the chunk's";

    // A value of a host parameter is named as the host names the parameter.
    std::string entry;
    const std::vector<std::string>& path = difference.path;
    int input = -1;
    if (path.size() == 1 && path[0] == "bypass")
        input = 0;
    else if (path.size() == 2 && path[0] == "inputParams" && InputParamIndex(path[1]) >= 0)
        input = InputParamIndex(path[1]) + 1;
    const AAX_IParameter* parameter = input >= 0 && input < inputAdapters.GetCount()
                                          ? FindParameter(inputAdapters.GetAdapter(input).GetIdentifier())
                                          : nullptr;
    if (parameter != nullptr)
        entry = std::string(parameter->GetIdentifier()) + " (" + parameter->GetName() + ")";
    else
        for (const std::string& name : path)
            entry += (entry.empty() ? "" : "/") + name;

    const auto held = [](bool has, const std::string& text) { return !has ? "nothing" : text.empty() ? "it" : ShownText(text); };
    if (difference.inAnotherPlace && difference.thisText == difference.otherText)
        return entry + ": the chunk holds it in another place than the state";
    if (difference.thisHas)
        return entry + ": the state holds " + held(true, difference.thisText) + ", the chunk "
               + held(difference.otherHas, difference.otherText);
    return entry + ": the chunk holds " + held(true, difference.otherText) + ", the state nothing";
}

} // namespace AAXPlugin
} // namespace ZelvoExt
