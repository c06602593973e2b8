#pragma once

// A message log kept in memory for one operation. Its owner asks for the number of errors to
// decide whether the operation failed, and reads the messages in order to show them.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/IMessageLog.h"

#include <vector>

namespace Zelvo {
namespace CoreUtilities {

class CMemMessageLog : public Core::IMessageLog
{
public:
    struct CMessage
    {
        int type;
        Core::CCharString text;
        unsigned int level;
    };

    CMemMessageLog();

    // Keeps a copy of text (null gives an empty text) when level does not exceed the maximum level.
    void AddMessage(int type, const char* text, unsigned int level) override;
    virtual void Clear();
    // The other messages keep their order.
    virtual void RemoveMessages(int type);
    virtual int GetCount() const;
    virtual int GetCount(int type) const;

    // Every message, in the order added.
    const std::vector<CMessage>& GetMessages() const { return m_messages; }

private:
    bool IsAdmitted(const CMessage& message) const { return message.level <= m_maxLevel; }

    // Every level is admitted; nothing changes it.
    const unsigned int m_maxLevel;
    std::vector<CMessage> m_messages;
};

} // namespace CoreUtilities
} // namespace Zelvo
