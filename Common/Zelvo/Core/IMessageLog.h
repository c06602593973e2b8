#pragma once

// Where parsers and loaders report their problems instead of stopping or showing them: the caller
// hands a log in, lets the operation go on as far as it can, and decides from the log afterwards.

namespace Zelvo {
namespace Core {

class IMessageLog
{
public:
    enum EMessageType
    {
        eError = 0,
        eWarning = 1,
        eInformation = 2
    };

    // type is one of EMessageType; producers pass level 0.
    virtual void AddMessage(int type, const char* text, unsigned int level) = 0;
    virtual ~IMessageLog() {}
};

} // namespace Core
} // namespace Zelvo
