#pragma once

// The command of a FUNCTION_INVOKE_ACTION whose function is "OpenUrl": it opens the current text
// of a string object (a literal of the model file, or a string bound by id) with the desktop's
// opener, which no shell ever sees.
//
// The text may come from a preset or a written string, so only what a user of an audio plug-in
// expects to open is opened: http, https and mailto addresses, and existing files inside the
// folders given at construction (the skin's and the product's data folder; a relative path is
// taken inside the first of them). Anything else is refused with a warning in the message log,
// or on the standard error stream without one.
//
// The string is borrowed: the model disconnects the command before it destroys anything.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/Core/StateFlags.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include <string>
#include <vector>

namespace Zelvo {
namespace SkinEngine {

class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<IConstStringObject>
{
public:
    explicit COpenUrlFunctionWrapperCommand(const std::vector<std::string>& allowedFolders);

    void Execute() override { Open(); }
    // True when the text was handed to the opener and the opener succeeded; false without a
    // string, for a refused text, or when opening failed.
    bool Open();

    void Connect(IConstStringObject& object) override { text = &object; }
    void Disconnect() override { text = nullptr; }

    // Where refusals are reported (borrowed; null: the standard error stream).
    void SetMessageLog(Core::IMessageLog* messageLog) { log = messageLog; }

    // The text to hand to the opener, or "" when the rule refuses it.
    std::string Resolve(const char* target) const;

private:
    IConstStringObject* text = nullptr;
    std::vector<std::string> folders;
    Core::IMessageLog* log = nullptr;
};

} // namespace SkinEngine
} // namespace Zelvo
