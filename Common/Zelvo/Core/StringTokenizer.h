#pragma once

// Splits a string on one separator character, forward or backward. Every separator bounds a
// token, so consecutive separators give empty tokens, a leading or trailing separator an empty
// first or last token, and an empty source no token at all. The tokenizer is itself the current
// token.
//
//     CStringTokenizer tokens(list, ',');
//     for (tokens.First(); !tokens.IsEnd(); tokens.Next())
//         Use(tokens.GetToken());

#include "Zelvo/Core/CharString.h"

namespace Zelvo {
namespace Core {

class CStringTokenizer : public CCharString
{
public:
    // source is borrowed and must outlive the tokenizer.
    CStringTokenizer(const CCharString& source, char separator);

    void First();
    void Next();
    void Last();
    void Previous();

    CCharString& GetToken() { return *this; }
    bool IsEnd() const { return m_bAtEnd; }

private:
    void End();
    // The token lies strictly between the separator positions before and after.
    void TakeTokenBetween(int before, int after);

    const CCharString* m_pSource;
    char m_separator;
    // Index of the separator that bounds the current token: after it when reading forward,
    // before it when reading backward; -1 before the start, length + 1 past the end.
    int m_position;
    // 1 forward, -1 backward, 0 finished or not started.
    int m_direction;
    bool m_bAtEnd;
};

} // namespace Core
} // namespace Zelvo
