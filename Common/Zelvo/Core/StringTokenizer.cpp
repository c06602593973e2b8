/*
 * Walks a source string token by token in either direction, keeping just the index of one bounding
 * separator between calls. Next and Previous search from that index for the separator on the
 * token's other side, and TakeTokenBetween copies what lies between. First or Last must run before
 * a token is read.
 */
#include "Zelvo/Core/StringTokenizer.h"

namespace Zelvo {
namespace Core {

CStringTokenizer::CStringTokenizer(const CCharString& source, char separator)
    : m_pSource(&source), m_separator(separator), m_position(0), m_direction(0), m_bAtEnd(false)
{
}

void CStringTokenizer::First()
{
    const int length = m_pSource->GetLength();
    if (length == 0)
    {
        End();
        return;
    }
    m_direction = 1;
    m_position = 0;
    m_bAtEnd = false;
    Empty(false);
    // A leading separator closes an empty first token.
    if (m_pSource->GetString()[0] == m_separator)
        return;
    // Stands for a separator before the text, so Next searches from index 0.
    m_position = -1;
    Next();
}

void CStringTokenizer::Next()
{
    if (m_direction < 0)
    {
        // Step over the token read last while going backward.
        m_direction = 1;
        // In "a,b" after Last the index is 1: this call reads "b" again and moves to 3, then the
        // code below ends.
        Next();
    }
    const int length = m_pSource->GetLength();
    const int before = m_position;
    if (before >= length)
    {
        End();
        return;
    }
    // Without a further separator the length closes the token, so "a," ends with an empty one
    // between 1 and 2.
    int after = m_pSource->Find(m_separator, before + 1);
    if (after < 0)
        after = length;
    m_position = after;
    TakeTokenBetween(before, after);
}

void CStringTokenizer::Last()
{
    const int length = m_pSource->GetLength();
    if (length == 0)
    {
        End();
        return;
    }
    m_direction = -1;
    m_position = length;
    m_bAtEnd = false;
    Empty(false);
    Previous();
}

void CStringTokenizer::Previous()
{
    if (m_direction > 0)
    {
        // Step over the token read last while going forward.
        m_direction = -1;
        Previous();
    }
    const int after = m_position;
    if (after < 0)
    {
        End();
        return;
    }
    if (after == 0)
    {
        // The empty token before a leading separator.
        m_position = -1;
        Empty(false);
        return;
    }
    const int before = m_pSource->ReverseFind(m_separator, after - 1);
    m_position = before;
    TakeTokenBetween(before, after);
}

void CStringTokenizer::End()
{
    m_direction = 0;
    Empty(false);
    m_bAtEnd = true;
    // A further Next finds this index past the length and ends again.
    m_position = m_pSource->GetLength() + 1;
}

void CStringTokenizer::TakeTokenBetween(int before, int after)
{
    // Bounds 1 and 3 enclose index 2 alone; neighbours such as 1 and 2 enclose nothing.
    if (after - before >= 2)
        AssignSubString(*m_pSource, before + 1, after - 1, false);
    else
        Empty(false);
}

} // namespace Core
} // namespace Zelvo
