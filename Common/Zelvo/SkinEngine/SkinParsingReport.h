#pragma once

// Shows the user what loading a skin logged: one box once the load is over. Errors always show, in
// an error box that also lists the warnings and information the skin asks for; otherwise warnings
// show in a warning box when the skin asks for them; otherwise the load is noted as successful in
// the log and, when the skin asks for information, the information is shown.

namespace Zelvo {
namespace CoreUtilities {
class CMemMessageLog;
}

namespace SkinEngine {

// ownerWindow (the native window of the widget the box belongs to, may be null) is handed to the
// box. May add "Skin parsing successful" to the log; the caller owns and clears the log.
void ReportSkinParsingMessages(CoreUtilities::CMemMessageLog& log, void* ownerWindow, bool showWarnings,
                               bool showInformation);

} // namespace SkinEngine
} // namespace Zelvo
