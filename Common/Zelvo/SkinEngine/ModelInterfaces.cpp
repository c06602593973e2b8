/*
 * Turns a failed id lookup into an error on the dictionary's message log, if it has one.
 */
#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include "Zelvo/Core/CharString.h"

namespace Zelvo {
namespace SkinEngine {

// exists separates the two failures: for id "a" and type name "param", true gives "a: Unknown
// param identifier (wrong object type).", while false ignores typeName. A null id is reported as
// empty text before the colon.
void ReportLookupFailure(const ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* typeName,
                         bool exists)
{
    Core::IMessageLog* log = dictionary.GetMessageLog();
    if (log == nullptr)
        return;
    Core::CCharString message(id != nullptr ? id : "");
    if (exists)
    {
        message.Append(": Unknown ");
        message.Append(typeName);
        message.Append(" identifier (wrong object type).");
    }
    else
        message.Append(": Unknown identifier (object does not exist).");
    log->AddMessage(Core::IMessageLog::eError, message.GetString(), 0);
}

} // namespace SkinEngine
} // namespace Zelvo
