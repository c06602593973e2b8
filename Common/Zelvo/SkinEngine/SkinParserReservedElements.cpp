// The elements every skin and model file may use whatever its vocabulary: inclusion, definitions,
// templates, variables, repetition and scripts. The parser registers them as ordinary handlers, so
// their attribute values have had variables substituted before they run.

#include "Zelvo/SkinEngine/SkinParser.h"

#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/Core/StringTokenizer.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/Serialization/XmlValueText.h"
#include "Zelvo/SkinEngine/Formula/FormulaFactory.h"
#include "Zelvo/SkinEngine/SkinLimits.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

// Binds the reserved element names to methods of the parser and carries out what they mean.
// Inclusion resolves a path against rootFolder and reads the file from within the start handler.
// DEFINE, UNDEFINE, TEMPLATE and REPEAT set a flag at their start that their end handler clears,
// and the last two also run a recorder in between. REPEAT then replays its recorded body through
// this same parser, once per index. VARIABLE and REPEAT share EvaluateFormula for computed
// numbers, and handlers report failure by returning false.
typedef Core::TArgReturnCommand<CSkinParser, bool, const Containers::IConstNamedAttributes&> CReservedStart;
typedef Core::TReturnCommand<CSkinParser, bool> CReservedEnd;

const char* ValueOrEmpty(const char* value)
{
    return value != nullptr ? value : "";
}


// Whether a formula's value can be taken as an int by truncation.
bool FitsInt(float value)
{
    // The upper bound is 2147483648 and exclusive, because INT_MAX has no exact float and would
    // round up to that value. The lower bound, -2147483648, is exact and allowed. Converting a
    // float outside this range to int is undefined, so callers test before they cast.
    return std::isfinite(value) && static_cast<double>(value) >= static_cast<double>(INT_MIN)
        && static_cast<double>(value) < -static_cast<double>(INT_MIN);
}

// "<subject>: the formula '<formula>' <reason>.", the formula shortened to fit an alert.
Core::CCharString FormulaMessage(const char* subject, const char* formula, const std::string& reason)
{
    const std::string message =
        std::string(subject) + ": the formula " + CFormulaFactory::Quote(formula) + " " + reason + ".";
    return Core::CCharString(message.c_str());
}

// Why a value that is not finite is refused.
std::string NonFiniteReason(float value)
{
    // Callers have already ruled out finite values, so whatever is not infinite here is NaN.
    return std::isinf(value) ? "divides by zero" : "has no numeric value (such as 0/0)";
}

} // namespace

void FloatToString(float value, Core::CCharString& out)
{
    std::string text;
    if (Serialization::XmlValueText::FormatFloat(value, text))
        out.Assign(text.c_str());
}

void CSkinParser::RegisterReservedElements()
{
    // Elements whose work is complete at their start get no end handler. A later registration
    // under one of these names replaces the reserved handler, so callers must keep their
    // vocabulary clear of them.
    RegisterStartHandler("INCLUDE", new CReservedStart(this, &CSkinParser::OnInclude));
    RegisterStartHandler("INCLUDE_ONCE", new CReservedStart(this, &CSkinParser::OnIncludeOnce));
    RegisterStartHandler("DEFINE", new CReservedStart(this, &CSkinParser::OnDefine));
    RegisterEndHandler("DEFINE", new CReservedEnd(this, &CSkinParser::OnDefineEnd));
    RegisterStartHandler("UNDEFINE", new CReservedStart(this, &CSkinParser::OnUndefine));
    RegisterEndHandler("UNDEFINE", new CReservedEnd(this, &CSkinParser::OnUndefineEnd));
    RegisterStartHandler("TEMPLATE", new CReservedStart(this, &CSkinParser::OnTemplate));
    RegisterEndHandler("TEMPLATE", new CReservedEnd(this, &CSkinParser::OnTemplateEnd));
    RegisterStartHandler("VARIABLE", new CReservedStart(this, &CSkinParser::OnVariable));
    RegisterStartHandler("LOCAL_VARIABLE", new CReservedStart(this, &CSkinParser::OnLocalVariable));
    RegisterStartHandler("REPEAT", new CReservedStart(this, &CSkinParser::OnRepeat));
    RegisterEndHandler("REPEAT", new CReservedEnd(this, &CSkinParser::OnRepeatEnd));
    RegisterStartHandler("SCRIPT", new CReservedStart(this, &CSkinParser::OnScript));
}

// ---------------------------------------------------------------------------------------------
// INCLUDE, INCLUDE_ONCE

// Always relative to the root file's folder, also inside included files in other folders.
void CSkinParser::BuildIncludePath(const Containers::IConstNamedAttributes& attributes, Core::CCharString& path) const
{
    const char* file = attributes.GetValue("file");
    if (file == nullptr)
    {
        path.Empty();
        return;
    }
    CoreUtilities::CFilePath built(rootFolder.GetString());
    built.Append(file);
    // Normalizing gives "a/../b.xml" and "b.xml" the same text, which includedOnce needs because
    // it compares paths as strings.
    built.Normalize();
    path.Attach(built.Detach());
}

bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString path;
    BuildIncludePath(attributes, path);
    // The check must come first: a refused path never reaches ParseFile.
    return MayInclude(path, false) && ParseFile(path.GetString());
}

// Only INCLUDE_ONCE fills the set: a file read by INCLUDE, or the root file, is read once more. The
// set alone ends a cycle of INCLUDE_ONCE, so a file being read may be read again here; a plain
// INCLUDE inside it still may not include it.
bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes)
{
    Core::CCharString path;
    BuildIncludePath(attributes, path);
    // The path goes in before the file is read, so an INCLUDE_ONCE of the same file inside it
    // finds the entry and returns true. The entry also stays when the inclusion is refused or
    // fails, so a later INCLUDE_ONCE does not try again.
    if (!includedOnce.insert(path).second)
        return true;
    return MayInclude(path, true) && ParseFile(path.GetString());
}

// ---------------------------------------------------------------------------------------------
// DEFINE, UNDEFINE, TEMPLATE: the elements inside them are their subject (see the dispatch).

bool CSkinParser::OnDefine(const Containers::IConstNamedAttributes&)
{
    // A flag and not a count: the first DEFINE end that is handled clears it.
    defining = true;
    return true;
}

bool CSkinParser::OnDefineEnd()
{
    defining = false;
    return true;
}

bool CSkinParser::OnUndefine(const Containers::IConstNamedAttributes&)
{
    undefining = true;
    return true;
}

bool CSkinParser::OnUndefineEnd()
{
    undefining = false;
    return true;
}

bool CSkinParser::OnTemplate(const Containers::IConstNamedAttributes& attributes)
{
    // Set before the result of BeginTemplate is known, so that recording is on even when the
    // template's own attributes are rejected.
    recordingTemplate = true;
    return templateRecorder.BeginTemplate(attributes);
}

bool CSkinParser::OnTemplateEnd()
{
    // The result is kept so that the flag is cleared on failure too.
    const bool result = templateRecorder.EndTemplate();
    recordingTemplate = false;
    return result;
}

// ---------------------------------------------------------------------------------------------
// VARIABLE, LOCAL_VARIABLE

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || id[0] == 0)
    {
        Log(Core::IMessageLog::eError, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    // override="true" only silences the warning; the value is replaced either way. A variable
    // holding "" still counts as in use.
    if (variables.GetValue(id) != nullptr && !Containers::IsAttributeEqual(attributes, "override", "true"))
    {
        Core::CCharString message(id);
        message.Append(" variable already in use. New definition will overwrite previous one.");
        Log(Core::IMessageLog::eWarning, message);
    }
    const char* formula = attributes.GetValue("formula");
    // A formula takes precedence over a value attribute. With neither, the variable becomes "".
    if (formula == nullptr)
    {
        variables.SetValue(id, ValueOrEmpty(attributes.GetValue("value")));
        return true;
    }
    float value = 0;
    // Both failures below return before SetValue, so a variable that already had a value keeps it.
    if (!EvaluateFormula(formula, value))
    {
        Log(Core::IMessageLog::eError, FormulaMessage(id, formula, CFormulaFactory::ExplainRefusal(formula)));
        return false;
    }
    // A formula can evaluate and still give infinity or NaN, which must not end up as the text of
    // a variable.
    if (!std::isfinite(value))
    {
        Log(Core::IMessageLog::eError, FormulaMessage(id, formula, NonFiniteReason(value)));
        return false;
    }
    Core::CCharString text;
    // A formula giving 3.0 passes both tests and is written as the integer 3, while 2.5 fails the
    // comparison and goes to FloatToString. FitsInt has to stand first because it guards the cast.
    if (FitsInt(value) && value == static_cast<float>(static_cast<int>(value)))
        CoreUtilities::IntToString(static_cast<int>(value), text, true);
    else
        FloatToString(value, text);
    variables.SetValue(id, text.GetString());
    return true;
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    // Looked up before OnVariable, which would create the entry and make every id seem to exist.
    const bool existed = id != nullptr && variables.GetValue(id) != nullptr;
    const bool result = OnVariable(attributes);
    // The LOCAL_VARIABLE element counts in the depth: the variable goes when its parent ends.
    if (id != nullptr && id[0] != 0 && !existed)
        localVariables.push_back(CLocalVariable{depth - 1, Core::CCharString(id)});
    return result;
}

// ---------------------------------------------------------------------------------------------
// REPEAT

bool CSkinParser::OnRepeat(const Containers::IConstNamedAttributes& attributes)
{
    // A failed read leaves its target untouched, so count and start are set to 0 explicitly. A
    // missing attribute is no failure: it reads as 0.
    const bool countRead = GetIntegerAttribute(attributes, "count", repeat.count);
    if (!countRead)
        repeat.count = 0;
    const bool startRead = GetIntegerAttribute(attributes, "start", repeat.start);
    if (!startRead)
        repeat.start = 0;
    const char* indexList = attributes.GetValue("index_list");
    repeat.indexList.Assign(indexList);
    if (indexList != nullptr && attributes.GetValue("count") != nullptr)
        Log(Core::IMessageLog::eWarning, "REPEAT: index_list attribute overrides count attribute");
    // Recording starts even when count or start could not be read, so that OnRepeatEnd finds a
    // recording to close. The failure is reported only through the return value.
    repeat.recording = true;
    Containers::CNamedAttributes id;
    id.SetValue("id", "RepeatTemplate");
    repeatRecorder.BeginTemplate(id);
    const char* indexName = attributes.GetValue("index_name");
    repeat.indexName.Assign(indexName != nullptr ? indexName : "index");
    return countRead && startRead;
}

bool CSkinParser::OnRepeatEnd()
{
    repeatRecorder.EndTemplate();
    repeat.recording = false;
    // Taken out of the recorder before Clear, and owned here until the replay is over.
    const std::unique_ptr<IParsedTemplate> body(repeatRecorder.GetTemplates().Remove("RepeatTemplate"));
    // A REPEAT inside the body records and replays with the same recorder.
    const CRepeatState replayed = repeat;
    repeatRecorder.Clear();
    repeat = CRepeatState();
    if (body != nullptr)
        ReplayRepeat(*body, replayed);
    return true;
}

void CSkinParser::ReplayRepeat(IParsedTemplate& body, const CRepeatState& replayed)
{
    const char* indexName = replayed.indexName.GetString();
    if (replayed.indexList.GetLength() == 0)
    {
        // In 64 bits: start + count may pass the int range.
        for (long long k = 0; k < replayed.count; ++k)
        {
            char index[24];
            std::snprintf(index, sizeof(index), "%lld", static_cast<long long>(replayed.start) + k);
            if (!ReplayRepeatIteration(body, indexName, index))
                return;
        }
        return;
    }
    // The list "a;b;c" replays the body three times with a, b and c as the index; count and start
    // play no part.
    Core::CStringTokenizer items(replayed.indexList, ';');
    for (items.First(); !items.IsEnd(); items.Next())
        if (!ReplayRepeatIteration(body, indexName, items.GetToken().GetString()))
            return;
}

bool CSkinParser::ReplayRepeatIteration(IParsedTemplate& body, const char* indexName, const char* index)
{
    // Work is charged per iteration, so a huge count is bounded even when the body is empty.
    if (aborted || !ChargeWork())
        return false;
    Containers::CNamedAttributes parameters;
    parameters.SetValue(indexName, index);
    // The extra level makes the body act as a parent element: a LOCAL_VARIABLE directly inside it
    // is stored at this depth. Popping after the level is taken back removes it, so the next
    // iteration starts without it.
    ++depth;
    // The body has no splice point: the replay always runs to its end.
    const std::unique_ptr<IParsedTemplateInstance> unfinished(body.Instantiate(parameters, *this));
    --depth;
    PopLocalVariables();
    // Only a stopped parse ends the repetition; an element that merely fails in one iteration does
    // not keep the next from running.
    return !aborted;
}

// An integer, or a formula whose value is taken by truncation; the value must fit an int.
bool CSkinParser::GetIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value)
{
    // An absent attribute becomes "", where strtol converts nothing and leaves end at the
    // terminator, so the value is 0 and the read succeeds.
    const char* text = ValueOrEmpty(attributes.GetValue(name));
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an older ERANGE would be
    // mistaken for its own.
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    const std::string subject = std::string(GetCurrentElementName()) + " " + name;
    const std::string beyond = "is beyond the whole numbers " + std::string(name) + " may take";
    // The whole text was an integer, as in "12". For "3*4" or "7.9" strtol stops early and the
    // text is evaluated as a formula, giving 12 and 7.
    if (*end == 0)
    {
        // Both tests are needed: where long is 32 bits only ERANGE reveals an overflow, and where
        // it is 64 bits a value such as 3000000000 parses without one.
        if (errno != ERANGE && parsed >= INT_MIN && parsed <= INT_MAX)
        {
            value = static_cast<int>(parsed);
            return true;
        }
        const std::string message = subject + ": " + CFormulaFactory::Quote(text) + " " + beyond + ".";
        Log(Core::IMessageLog::eError, Core::CCharString(message.c_str()));
        return false;
    }
    float computed = 0;
    // The order picks the message: infinity and NaN would fail FitsInt too, but are reported with
    // their own reason first. Each failing branch leaves value unchanged.
    if (!EvaluateFormula(text, computed))
        Log(Core::IMessageLog::eError, FormulaMessage(subject.c_str(), text, CFormulaFactory::ExplainRefusal(text)));
    else if (!std::isfinite(computed))
        Log(Core::IMessageLog::eError, FormulaMessage(subject.c_str(), text, NonFiniteReason(computed)));
    else if (!FitsInt(computed))
        Log(Core::IMessageLog::eError, FormulaMessage(subject.c_str(), text, "gives a value that " + beyond));
    else
    {
        value = static_cast<int>(computed);
        return true;
    }
    return false;
}

bool CSkinParser::EvaluateFormula(const char* text, float& value) const
{
    // Null means the formula was refused; value is then left as it was, and the caller logs the
    // reason.
    const std::unique_ptr<Math::IConstant> constant(CFormulaFactory().CreateConstantFromFormula(text));
    if (constant == nullptr)
        return false;
    value = constant->GetValue();
    return true;
}

// ---------------------------------------------------------------------------------------------
// SCRIPT: reported, never run.

bool CSkinParser::OnScript(const Containers::IConstNamedAttributes& attributes)
{
    if (attributes.GetValue("src") == nullptr)
    {
        Log(Core::IMessageLog::eError, "SCRIPT: missing mandatory src attribute.");
        return false;
    }
    // Returns true after the warning, so a SCRIPT with a src does not count as a failed element.
    Log(Core::IMessageLog::eWarning, "SCRIPT: current engine does not supports scripts.");
    return true;
}

} // namespace SkinEngine
} // namespace Zelvo
