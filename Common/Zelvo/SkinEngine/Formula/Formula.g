// The formula language of skin and model files: arithmetic, comparisons and logic over numbers,
// booleans, named values and calls. The parser builds a syntax tree; what a name, an operator or
// a literal means is the formula builders' business, not the grammar's.
//
// Every binary level is left-associative, "^" included (2^3^2 is (2^3)^2), and a prefix operator
// applies to a primary expression only, so it binds tighter than "^" (-2^2 is (-2)^2).
// The keyword rules stand before IDENT so that a keyword wins over an identifier spelled the same
// ("or(" is OR, "order" an identifier); the tool may warn about that overlap, which is intended.
grammar Formula;

options {
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

tokens {
    PARAM;
    NEGATE;
}

// A text is a formula or it is not, and a hostile text must not cost more than a linear pass.
// So the parser shows its first syntax error and then skips to the end of input, where every
// pending rule unwinds at once, instead of recovering, and reporting again, at every further token.
// The lexer shows its first lexical error and only counts the others; it still skips them all.
@lexer::context {
    void (*reportRuntimeError)(struct ANTLR3_BASE_RECOGNIZER_struct * recognizer);
}

@lexer::apifuncs {
    ctx->reportRuntimeError = LEXER->rec->reportError;
    LEXER->rec->reportError = reportFirstErrorOnly;
}

@lexer::postinclude {
static void reportFirstErrorOnly(pANTLR3_BASE_RECOGNIZER recognizer)
{
    pFormulaLexer ctx = (pFormulaLexer)((pANTLR3_LEXER)recognizer->super)->ctx;
    if (recognizer->state->errorCount == 0)
        ctx->reportRuntimeError(recognizer);
    else
        recognizer->state->errorCount++;
}
}

// Parentheses and call arguments recurse through the parser, and a text could nest them deep
// enough to exhaust the stack: the depth is counted, and a bracket beyond the limit is refused as
// no viable alternative. A failed rule may leave the count high, which can only refuse more of a
// text that already has an error.
@parser::context {
    ANTLR3_UINT32 nesting;
    void (*reportRuntimeError)(struct ANTLR3_BASE_RECOGNIZER_struct * recognizer);
}

@parser::apifuncs {
    ctx->nesting = 0;
    ctx->pParser->super = ctx;
    ctx->reportRuntimeError = RECOGNIZER->reportError;
    RECOGNIZER->reportError = reportErrorAndSkipToEnd;
}

@parser::postinclude {
#include "Zelvo/SkinEngine/Formula/FormulaLimits.h"

static void reportErrorAndSkipToEnd(pANTLR3_BASE_RECOGNIZER recognizer)
{
    pFormulaParser ctx = (pFormulaParser)((pANTLR3_PARSER)recognizer->super)->super;
    ctx->reportRuntimeError(recognizer);
    recognizer->consumeUntil(recognizer, ANTLR3_TOKEN_EOF);
}
}

@parser::members {
#define NESTING_ALLOWED (ctx->nesting < FORMULA_MAX_NESTING)
}

// ---------------------------------------------------------------------------------------------
// Parser

formula
    : logicalExpression EOF!
    ;

logicalExpression
    : andExpression (OR^ andExpression)*
    ;

andExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : comparisonExpression ((EQUALS | NOTEQUALS)^ comparisonExpression)*
    ;

comparisonExpression
    : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

unaryExpression
    : NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    | primaryExpression
    ;

primaryExpression
    : {NESTING_ALLOWED}?=> '('! { ctx->nesting++; } logicalExpression { ctx->nesting--; } ')'!
    | operand
    ;

operand
    : STRING
    | INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | functionCall
    | parameter
    ;

functionCall
    : IDENT^ '('!
      ({NESTING_ALLOWED}?=> { ctx->nesting++; } logicalExpression (','! logicalExpression)* { ctx->nesting--; })?
      ')'!
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

// ---------------------------------------------------------------------------------------------
// Lexer: 8-bit characters, case-sensitive, no comments.

OR        : '||' | 'or' ;
AND       : '&&' | 'and' ;
EQUALS    : '=' '='? ;
NOTEQUALS : '!=' | '<>' ;
LTH       : '<' ;
LTEQ      : '<=' ;
GT        : '>' ;
GTEQ      : '>=' ;
PLUS      : '+' ;
MINUS     : '-' ;
MULT      : '*' ;
DIV       : '/' ;
MOD       : '%' ;
POW       : '^' ;
NOT       : '!' | 'not' ;

// Printable characters but the quote and the backslash, which only escapes carry; no control
// characters, tabs and line breaks included.
STRING
    : '\'' (EscapeSequence | ' '..'&' | '('..'[' | ']'..'\u00FF')* '\''
    ;

// No sign, exponent or radix: a leading "-" is the prefix operator.
INTEGER   : '0'..'9'+ ;
FLOAT     : '0'..'9'* '.' '0'..'9'+ ;

// Anything but "#" between two "#", control characters included.
DATETIME  : '#' (~'#')* '#' ;

BOOLEAN   : 'true' | 'false' ;

IDENT
    : ('$' | 'A'..'Z' | '_' | 'a'..'z') ('$' | '.' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z')*
    ;

fragment EscapeSequence
    : '\\' ('\'' | '\\' | 'n' | 'r' | 't' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'A'..'F' | 'a'..'f'
    ;

// One character per token; the parser never sees it.
WS
    : (' ' | '\t' | '\n' | '\f' | '\r') { $channel = HIDDEN; }
    ;
