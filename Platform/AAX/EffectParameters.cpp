/*
 * Keeps a plug-in instance's parameters, sends their values to context fields and turns them into
 * chunk text and back. A value from the host or from a chunk goes through
 * UpdateParameterNormalizedValue, which stores it in the parameter and lets the dispatcher post a
 * packet for each field registered for it. The dispatcher refers to the manager and looks
 * parameters up by identifier, so a parameter must be added before its packets are registered.
 * Saving, measuring and comparing share MakeParameterChunkText, while restoring and checking share
 * ReadParameterChunk.
 */
#include "AAX/EffectParameters.h"

#include "AAX/LiveObjects.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The cast to unsigned char matters where char is signed: bytes from 0x80 up, as in UTF-8 text,
// would otherwise be negative and be refused as control characters.
AAX_Result CheckParameterIdentifier(const char* identifier)
{
    const AAX_Result textResult = AAX_CheckText(identifier);
    if (textResult != AAX_SUCCESS)
        return textResult;
    // The identifier is one line of the parameter chunk, ended by a tab.
    for (const char* c = identifier; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 0x20)
            return AAX_ERROR_INVALID_ARGUMENT;
    return AAX_SUCCESS;
}

// Reads the lines of a parameter chunk's text; false at the first line that is not an identifier,
// a tab and a normalized value from 0 to 1 followed by a line end.
bool ParseParameterChunkText(const char* text, size_t length, std::vector<std::pair<std::string, double>>& values)
{
    const char* position = text;
    const char* const end = text + length;
    while (position < end)
    {
        // Each line needs its own line end, the last one too, so text that stops in mid-line is
        // refused. Empty text has no lines and passes with no values.
        const char* lineEnd = static_cast<const char*>(std::memchr(position, '\n', end - position));
        if (lineEnd == nullptr)
            return false;
        // Within the line: a lost tab must not join an identifier to the next line's.
        const char* tab = static_cast<const char*>(std::memchr(position, '\t', lineEnd - position));
        if (tab == nullptr || tab == position)
            return false;
        double value = 0.0;
        // from_chars ignores the locale, so the decimal sign is a point on every system. It stops
        // at the first character it cannot use, hence the test that it reached the line end:
        // "0.5x" is refused. The range test is negated so that a NaN, which fails both
        // comparisons, is refused too.
        const std::from_chars_result read = std::from_chars(tab + 1, lineEnd, value);
        if (read.ec != std::errc() || read.ptr != lineEnd || !(value >= 0.0 && value <= 1.0))
            return false;
        // Values keep the order of the lines, which DescribeParameterChunkDifference relies on. On
        // a later bad line the values read so far stay in the vector, so a caller must not use
        // them after false.
        values.emplace_back(std::string(position, tab), value);
        position = lineEnd + 1;
    }
    return true;
}

// "'abcd'", for the reasons told to the host.
std::string QuotedCode(AAX_CTypeID code)
{
    char text[5];
    AAX_FourCharText(code, text);
    return "'" + std::string(text) + "'";
}

// "P1 (Gain)", as a person names a parameter.
std::string NameOf(const AAX_IParameter& parameter)
{
    return std::string(parameter.GetIdentifier()) + " (" + parameter.GetName() + ")";
}

// The text of a normalized value as the chunk writes it, and as the parameter shows it:
// "0.75 (shown as +12.0 dB)".
std::string ValueOf(const AAX_IParameter& parameter, double normalizedValue)
{
    char number[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters, so the buffer is large enough. It adds no terminating zero;
    // written.ptr marks the end.
    const std::to_chars_result written = std::to_chars(number, number + sizeof number, normalizedValue);
    AAX_CString shown;
    return std::string(number, written.ptr)
           + (parameter.GetValueString(normalizedValue, 0, &shown) ? " (shown as " + std::string(shown.Get()) + ")" : "");
}

} // namespace

// --- AAX_CParameterManager ---------------------------------------------------------------------

AAX_Result AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
    if (parameter == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Ownership is taken before the checks, so a refused parameter is kept as well and the caller
    // must not delete it whatever the result.
    std::unique_ptr<AAX_IParameter> owned(parameter);
    AAX_Result result = CheckParameterIdentifier(parameter->GetIdentifier());
    if (result == AAX_SUCCESS && GetParameterByID(parameter->GetIdentifier()) != nullptr)
        result = AAX_ERROR_DUPLICATE;
    if (result == AAX_SUCCESS && NumParameters() >= kMaxParameters)
        result = AAX_ERROR_LIMIT;
    if (result != AAX_SUCCESS)
    {
        // Kept apart from the accepted ones, so it is neither counted nor found by index or
        // identifier, yet its pointer stays valid as long as the manager.
        refused.push_back(std::move(owned));
        return result;
    }
    // A parameter added after the delegate was attached gets it here; one added earlier gets it
    // from SetAutomationDelegate.
    if (automation != nullptr)
        parameter->SetAutomationDelegate(automation);
    parameters.push_back(std::move(owned));
    return AAX_SUCCESS;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
    return index >= 0 && index < NumParameters() ? parameters[index].get() : nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(const char* identifier) const
{
    if (identifier == nullptr)
        return nullptr;
    // A linear search by exact, case-sensitive text. AddParameter refuses duplicates, so at most
    // one parameter can match.
    for (const std::unique_ptr<AAX_IParameter>& parameter : parameters)
        if (std::strcmp(parameter->GetIdentifier(), identifier) == 0)
            return parameter.get();
    return nullptr;
}

void AAX_CParameterManager::SetAutomationDelegate(AAX_IAutomationDelegate* delegate)
{
    // Remembered as well as passed on, so that AddParameter can hand it to parameters that come
    // later.
    automation = delegate;
    for (const std::unique_ptr<AAX_IParameter>& parameter : parameters)
        parameter->SetAutomationDelegate(delegate);
}

// --- AAX_CPacketDispatcher ---------------------------------------------------------------------

AAX_Result AAX_CPacketDispatcher::RegisterPacket(const char* parameterID, AAX_CFieldIndex field)
{
    if (parameterID == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (parameters.GetParameterByID(parameterID) == nullptr)
        return AAX_ERROR_UNKNOWN_ID;
    if (field < 0 || field >= AAX_kMaxContextFields)
        return AAX_ERROR_INVALID_FIELD;
    // Only the exact pair is refused: one parameter may feed several fields, and several
    // parameters may feed the same field.
    for (const SRegistration& registration : registrations)
        if (registration.field == field && registration.parameterID == parameterID)
            return AAX_ERROR_DUPLICATE;
    registrations.push_back(SRegistration{parameterID, field});
    return AAX_SUCCESS;
}

AAX_Result AAX_CPacketDispatcher::Post(AAX_IController& controller, const SRegistration& registration) const
{
    // Looked up by identifier for each packet, so the value sent is the parameter's current one.
    const AAX_IParameter* parameter = parameters.GetParameterByID(registration.parameterID.c_str());
    if (parameter == nullptr)
        return AAX_ERROR_UNKNOWN_ID;
    // The context field receives the value in the parameter's own units, not the 0 to 1 position,
    // narrowed from double to float.
    const float value = static_cast<float>(parameter->GetRealValue(parameter->GetNormalizedValue()));
    return controller.PostPacket(registration.field, &value, sizeof value);
}

AAX_Result AAX_CPacketDispatcher::Dispatch(AAX_IController& controller, const char* parameterID) const
{
    AAX_Result result = AAX_SUCCESS;
    for (const SRegistration& registration : registrations)
        if (parameterID != nullptr && registration.parameterID == parameterID)
        {
            // A failed post does not stop the loop, so the remaining fields still get their
            // packets. Only the first failure is kept: with results success, invalid field, limit,
            // the method returns invalid field.
            const AAX_Result posted = Post(controller, registration);
            if (result == AAX_SUCCESS)
                result = posted;
        }
    return result;
}

AAX_Result AAX_CPacketDispatcher::DispatchAll(AAX_IController& controller) const
{
    AAX_Result result = AAX_SUCCESS;
    for (const SRegistration& registration : registrations)
    {
        const AAX_Result posted = Post(controller, registration);
        if (result == AAX_SUCCESS)
            result = posted;
    }
    return result;
}

// --- AAX_CEffectParameters ---------------------------------------------------------------------

AAX_CEffectParameters::AAX_CEffectParameters() : packetDispatcher(parameterManager)
{
    AAX_CLiveObjects::Add();
}

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    AAX_CLiveObjects::Remove();
}

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* newController)
{
    if (newController == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (controller != nullptr)
        return AAX_ERROR_NOT_INITIALIZED;
    // Stored before EffectInit runs, so that the plug-in can already use Controller() and
    // ReportProblem there.
    controller = newController;
    const AAX_Result initResult = EffectInit();
    // Runs even when EffectInit fails, sending a first value for whatever was registered by then.
    // EffectInit's error takes precedence over a failed post.
    const AAX_Result dispatchResult = packetDispatcher.DispatchAll(*controller);
    return initResult != AAX_SUCCESS ? initResult : dispatchResult;
}

AAX_Result AAX_CEffectParameters::SetAutomationDelegate(AAX_IAutomationDelegate* delegate)
{
    parameterManager.SetAutomationDelegate(delegate);
    return AAX_SUCCESS;
}

const AAX_IParameter* AAX_CEffectParameters::FindParameter(const char* identifier) const
{
    return parameterManager.GetParameterByID(identifier);
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(const char* identifier, double normalizedValue)
{
    if (identifier == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    AAX_IParameter* parameter = parameterManager.GetParameterByID(identifier);
    if (parameter == nullptr)
        return AAX_ERROR_UNKNOWN_ID;
    // Tested before the clamp, because a NaN fails both comparisons there and would pass through
    // unchanged. Infinities are refused too, not clamped.
    if (!std::isfinite(normalizedValue))
        return AAX_ERROR_INVALID_ARGUMENT;
    // Finite values outside the range are moved to its nearer end: 1.3 becomes 1.0 and -0.2
    // becomes 0.0.
    parameter->UpdateNormalizedValue(normalizedValue < 0.0 ? 0.0 : (normalizedValue > 1.0 ? 1.0 : normalizedValue));
    // Before Initialize there is no controller to post to. The value is still stored, and
    // DispatchAll sends it once the controller is in place.
    return controller != nullptr ? packetDispatcher.Dispatch(*controller, identifier) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ExcludeParameterFromChunk(const char* identifier)
{
    if (identifier == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // The identifier need not belong to a parameter yet, so exclusions may be set before or after
    // AddParameter. Excluding the same one twice has no further effect.
    if (!IsExcludedFromChunk(identifier))
        excludedFromChunk.emplace_back(identifier);
    return AAX_SUCCESS;
}

bool AAX_CEffectParameters::IsExcludedFromChunk(const char* identifier) const
{
    for (const std::string& excluded : excludedFromChunk)
        if (excluded == identifier)
            return true;
    return false;
}

// Lines follow the order in which parameters were added, so equal values in the same set of
// parameters give equal bytes; CompareActiveChunk depends on that. If every parameter is excluded,
// the text is empty.
std::string AAX_CEffectParameters::MakeParameterChunkText() const
{
    std::string text;
    for (int32_t i = 0; i < parameterManager.NumParameters(); ++i)
    {
        const AAX_IParameter* parameter = parameterManager.GetParameter(i);
        if (IsExcludedFromChunk(parameter->GetIdentifier()))
            continue;
        char number[32];
        const std::to_chars_result written = std::to_chars(number, number + sizeof number, parameter->GetNormalizedValue());
        text.append(parameter->GetIdentifier()).append(1, '\t').append(number, written.ptr).append(1, '\n');
    }
    return text;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* numChunks)
{
    if (numChunks == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *numChunks = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID)
{
    if (chunkID == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (index != 0)
        return AAX_ERROR_INVALID_ARGUMENT;
    *chunkID = kParameterChunkID;
    return AAX_SUCCESS;
}

// The size covers the header, the text and its zero. A single parameter "Gain" at 0.75 gives the
// line "Gain", tab, "0.75", line end: 10 bytes, so 56 + 10 + 1 = 67. An unknown identifier leaves
// the size at 0.
AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *size = 0;
    if (chunkID != kParameterChunkID)
        return AAX_ERROR_UNKNOWN_ID;
    *size = static_cast<uint32_t>(AAX_kChunkHeaderSize + MakeParameterChunkText().size() + 1);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (chunkID != kParameterChunkID)
        return AAX_ERROR_UNKNOWN_ID;
    const std::string text = MakeParameterChunkText();
    // Measured afresh from the current values, as the text's length changes with the digits of
    // each value.
    const size_t needed = AAX_kChunkHeaderSize + text.size() + 1;
    // On entry the size field is the room the host allocated. Nothing in the record is written
    // until it is known to be enough; afterwards the field holds the bytes in use.
    if (chunk->size < needed)
        return AAX_ERROR_CHUNK;
    chunk->size = static_cast<uint32_t>(needed);
    chunk->version = 1;
    chunk->chunkID = kParameterChunkID;
    AAX_SetChunkName(*chunk, "Parameters");
    std::memcpy(chunk->data, text.c_str(), text.size() + 1);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReadParameterChunk(const AAX_SPlugInChunk& chunk, TParameterValues& values) const
{
    // The host fills the record's identifier field as it saved it: another one there means a
    // damaged record, whatever identifier the host hands over with it.
    if (chunk.chunkID != kParameterChunkID)
    {
        ReportProblem("the record handed over as the parameter chunk names chunk " + QuotedCode(chunk.chunkID));
        return AAX_ERROR_CHUNK;
    }
    // Must come before the length is computed: with a size of 56 or less the unsigned subtraction
    // below would wrap around to a huge length. The smallest accepted record has 57 bytes, which
    // is an empty text and its zero.
    if (chunk.size <= AAX_kChunkHeaderSize || chunk.size > AAX_kMaxChunkSize)
    {
        ReportProblem("the parameter chunk's record of " + std::to_string(chunk.size) + " bytes holds no text");
        return AAX_ERROR_CHUNK;
    }
    // GetChunk ends the record with the text's zero: one anywhere else means a record cut short.
    const size_t length = chunk.size - AAX_kChunkHeaderSize - 1;
    // For a record of 67 bytes the length is 10, so data[10] must be zero and data[0] to data[9]
    // must not contain one.
    if (chunk.data[length] != '\0' || std::memchr(chunk.data, '\0', length) != nullptr)
    {
        ReportProblem("the parameter chunk's text is cut short: it does not end where the record's size says");
        return AAX_ERROR_CHUNK;
    }
    if (!ParseParameterChunkText(chunk.data, length, values))
    {
        ReportProblem("the parameter chunk's text is damaged: a line is not an identifier, a tab and a value from 0 to 1");
        return AAX_ERROR_CHUNK;
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CheckParameterChunk(const AAX_SPlugInChunk& chunk) const
{
    // The values are read only to learn whether the record is acceptable, then dropped.
    TParameterValues values;
    return ReadParameterChunk(chunk, values);
}

void AAX_CEffectParameters::ReportProblem(const std::string& description) const
{
    if (controller != nullptr)
        controller->ReportProblem(description.c_str());
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (chunkID != kParameterChunkID)
        return AAX_ERROR_UNKNOWN_ID;
    // The whole record is read before any parameter changes, so a damaged last line cannot leave
    // the state half restored.
    TParameterValues values;
    const AAX_Result read = ReadParameterChunk(*chunk, values);
    if (read != AAX_SUCCESS)
        return read;
    // Each value takes the same path as one delivered by the host, so its packets are posted too.
    // Parameters without a line keep their present value, and if an identifier occurs twice the
    // later line wins. Excluded parameters are skipped even when the chunk has a line for them.
    for (const std::pair<std::string, double>& entry : values)
        if (!IsExcludedFromChunk(entry.first.c_str()) && parameterManager.GetParameterByID(entry.first.c_str()) != nullptr)
            UpdateParameterNormalizedValue(entry.first.c_str(), entry.second);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual)
{
    if (chunk == nullptr || isEqual == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *isEqual = false;
    if (chunk->chunkID != kParameterChunkID)
    {
        ReportProblem("it keeps no chunk " + QuotedCode(chunk->chunkID));
        // Not equal is an answer, not a failure: the result is success and the difference is
        // carried by isEqual.
        return AAX_SUCCESS;
    }
    // The comparison is of bytes, not of parsed numbers. The size is compared first, so memcmp
    // reads no further than the record goes.
    const std::string text = MakeParameterChunkText();
    *isEqual = chunk->size == AAX_kChunkHeaderSize + text.size() + 1 && std::memcmp(chunk->data, text.c_str(), text.size() + 1) == 0;
    if (!*isEqual)
        ReportProblem(DescribeParameterChunkDifference(*chunk));
    return AAX_SUCCESS;
}

// Returns the reason instead of reporting it; CompareActiveChunk passes it to ReportProblem. The
// size and zero tests repeat those of ReadParameterChunk, because the comparison can get here with
// a record that was never checked.
std::string AAX_CEffectParameters::DescribeParameterChunkDifference(const AAX_SPlugInChunk& chunk) const
{
    TParameterValues values;
    if (chunk.size <= AAX_kChunkHeaderSize || chunk.size > AAX_kMaxChunkSize)
        return "the parameter chunk's record of " + std::to_string(chunk.size) + " bytes holds no text";
    const size_t length = chunk.size - AAX_kChunkHeaderSize - 1;
    if (chunk.data[length] != '\0' || std::memchr(chunk.data, '\0', length) != nullptr
        || !ParseParameterChunkText(chunk.data, length, values))
        return "the parameter chunk's text is not lines of identifiers and values";
    // The chunk's lines against the state's, in the state's order: the first parameter whose value
    // differs or is missing, else a line of the chunk the state does not have.
    size_t line = 0;
    // Walks the state and the chunk side by side, with line moving on only after a match. If the
    // state has Gain and Mix and the chunk only Mix, the first step meets Mix where Gain is due
    // and names Gain as missing.
    for (int32_t i = 0; i < parameterManager.NumParameters(); ++i)
    {
        const AAX_IParameter& parameter = *parameterManager.GetParameter(i);
        if (IsExcludedFromChunk(parameter.GetIdentifier()))
            continue;
        const std::string state = ValueOf(parameter, parameter.GetNormalizedValue());
        if (line == values.size() || values[line].first != parameter.GetIdentifier())
            return NameOf(parameter) + ": the state holds " + state + ", the chunk nothing";
        // Both values go through the same formatting, so a difference in how the chunk spells a
        // number does not count here.
        const std::string held = ValueOf(parameter, values[line].second);
        if (held != state)
            return NameOf(parameter) + ": the state holds " + state + ", the chunk " + held;
        ++line;
    }
    // Every parameter of the state has matched by now, so any line left over is an extra one at
    // the chunk's end.
    if (line < values.size())
        return values[line].first + ": the chunk holds a value, the state nothing";
    // Reached when the values agree but the bytes do not, for example when the chunk has "0.50"
    // where the state writes "0.5".
    return "the parameter chunk's text is written otherwise than the state's";
}

AAX_Result AAX_CEffectParameters::GetCustomData(AAX_CTypeID, uint32_t, void*, uint32_t* written)
{
    // The count is optional; when given it is set to 0, so the caller does not read a stale number
    // along with the error.
    if (written != nullptr)
        *written = 0;
    return AAX_ERROR_UNKNOWN_ID;
}
