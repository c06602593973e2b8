/*
 * Turns the messages gathered in a log during one skin load into at most one message box. The
 * checks run from errors to warnings to information, and the first that applies ends the function,
 * so a less serious box never follows a more serious one. A null prefix is the common signal that
 * a kind of message stays out of the list.
 */
#include "Zelvo/SkinEngine/SkinParsingReport.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/GUI/MessageBoxes.h"

namespace Zelvo {
namespace SkinEngine {

namespace {

typedef Core::IMessageLog ILog;

// Every message of the log whose prefix is not null, each on a line of its own.
template <class P>
Core::CCharString ListMessages(const char* heading, const CoreUtilities::CMemMessageLog& log, P prefixOf)
{
    Core::CCharString text(heading);
    for (const CoreUtilities::CMemMessageLog::CMessage& message : log.GetMessages())
    {
        const char* prefix = prefixOf(message.type);
        if (prefix == nullptr)
            continue;
        // With the prefix "error: " and the text "bad size", this adds a line reading "- error:
        // bad size".
        text.Append("\n- ");
        text.Append(prefix);
        text.Append(message.text);
    }
    return text;
}

} // namespace

void ReportSkinParsingMessages(CoreUtilities::CMemMessageLog& log, void* ownerWindow, bool showWarnings,
                               bool showInformation)
{
    const char* warningPrefix = showWarnings ? "warning: " : nullptr;
    const char* informationPrefix = showInformation ? "info: " : nullptr;
    if (log.GetCount(ILog::eError) > 0)
    {
        const Core::CCharString text = ListMessages("There were errors while parsing the skin:", log, [&](int type) {
            return type == ILog::eError ? "error: " : type == ILog::eWarning ? warningPrefix : informationPrefix;
        });
        GUI::ShowErrorBox(ownerWindow, text.GetString(), "Skin Parsing Error");
        return;
    }
    // Warnings the skin does not ask for do not stop here: such a load goes on and is noted as
    // successful.
    if (log.GetCount(ILog::eWarning) > 0 && showWarnings)
    {
        const Core::CCharString text = ListMessages("There were warnings while parsing the skin:", log, [&](int type) {
            return type == ILog::eWarning ? warningPrefix : type == ILog::eInformation ? informationPrefix : nullptr;
        });
        GUI::ShowWarningBox(ownerWindow, text.GetString(), "Skin Parsing Warning");
        return;
    }
    // Added before the list is built, so the information box has at least this line to show.
    log.AddMessage(ILog::eInformation, "Skin parsing successful", 0);
    if (!showInformation)
        return;
    const Core::CCharString text = ListMessages("Information logged during skin parsing:", log, [](int type) {
        // An empty prefix is not null, so information is listed here without a label.
        return type == ILog::eInformation ? "" : nullptr;
    });
    GUI::ShowInfoBox(ownerWindow, text.GetString(), "Skin Parsing Info");
}

} // namespace SkinEngine
} // namespace Zelvo
