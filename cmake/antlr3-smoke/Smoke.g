// The smallest grammar that uses what the project's grammars use: an 8-bit input, a hidden
// channel, tree construction with an operator root and a rewrite to an imaginary token.
grammar Smoke;

options {
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

tokens {
    NEGATE;
}

sum     : term ('+'^ term)* EOF! ;
term    : '-' INTEGER -> ^(NEGATE INTEGER) | INTEGER ;
INTEGER : '0'..'9'+ ;
WS      : ' ' { $channel = HIDDEN; } ;
