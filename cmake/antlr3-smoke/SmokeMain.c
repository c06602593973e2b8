/* Parses one good and one bad text with the generated Smoke parser; exits with 0 when the tree
 * and the error counts come out as the grammar says. */
#include "SmokeLexer.h"
#include "SmokeParser.h"

#include <stdio.h>
#include <string.h>

static int Parse(const char* text, const char* expectedTree, ANTLR3_UINT32 expectedErrors)
{
    pANTLR3_INPUT_STREAM input = antlr3StringStreamNew((pANTLR3_UINT8)text, ANTLR3_ENC_8BIT,
                                                       (ANTLR3_UINT32)strlen(text), (pANTLR3_UINT8)"smoke");
    pSmokeLexer lexer = SmokeLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens = antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    pSmokeParser parser = SmokeParserNew(tokens);
    SmokeParser_sum_return result = parser->sum(parser);
    ANTLR3_UINT32 errors = parser->pParser->rec->state->errorCount;
    int ok = errors == expectedErrors;
    if (ok && expectedTree != NULL)
    {
        pANTLR3_STRING tree = result.tree->toStringTree(result.tree);
        ok = strcmp((const char*)tree->chars, expectedTree) == 0;
        if (!ok)
            printf("'%s' gave the tree %s\n", text, (const char*)tree->chars);
    }
    else if (!ok)
        printf("'%s' gave %u errors\n", text, (unsigned)errors);
    parser->free(parser);
    tokens->free(tokens);
    lexer->free(lexer);
    input->close(input);
    return ok;
}

int main(void)
{
    int ok = Parse("1 + -2", "(+ 1 (NEGATE 2))", 0);
    ok = Parse("1 +", NULL, 1) && ok;
    return ok ? 0 : 1;
}
