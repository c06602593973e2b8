/*
 * Messages are kept in one vector in arrival order, and the same level limit is applied when a
 * message is added and when messages are counted.
 */
#include "Zelvo/CoreUtilities/MemMessageLog.h"

#include <algorithm>

namespace Zelvo {
namespace CoreUtilities {

// ~0u is the largest unsigned int, so no level can exceed it.
CMemMessageLog::CMemMessageLog() : m_maxLevel(~0u)
{
}

void CMemMessageLog::AddMessage(int type, const char* text, unsigned int level)
{
    if (level > m_maxLevel)
        return;
    m_messages.push_back(CMessage{type, Core::CCharString(text), level});
}

void CMemMessageLog::Clear()
{
    m_messages.clear();
}

void CMemMessageLog::RemoveMessages(int type)
{
    const auto isOfType = [type](const CMessage& message) { return message.type == type; };
    // remove_if moves the kept messages forward and erase cuts off the leftover tail. References
    // to elements obtained earlier through GetMessages may then be invalid or name another
    // message.
    m_messages.erase(std::remove_if(m_messages.begin(), m_messages.end(), isOfType),
                     m_messages.end());
}

int CMemMessageLog::GetCount() const
{
    return static_cast<int>(
        std::count_if(m_messages.begin(), m_messages.end(),
                      [this](const CMessage& message) { return IsAdmitted(message); }));
}

int CMemMessageLog::GetCount(int type) const
{
    return static_cast<int>(
        std::count_if(m_messages.begin(), m_messages.end(), [this, type](const CMessage& message) {
            return message.type == type && IsAdmitted(message);
        }));
}

} // namespace CoreUtilities
} // namespace Zelvo
