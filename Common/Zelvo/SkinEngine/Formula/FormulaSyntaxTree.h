#pragma once

// The syntax tree of one formula text, as the generated formula lexer and parser deliver it.
//
// Construction runs the whole pipeline once: an 8-bit character stream over the text in place,
// the lexer, a token stream and the parser's start rule. Characters that start no token are
// skipped by the lexer; the tree counts only when the parser met no syntax error. Everything the
// pipeline made, the tree and every node text included, lives until the object is destroyed; the
// text must stay unchanged meanwhile.
//
// Nothing is written anywhere: the first syntax error is kept as a short sentence (GetError) for
// callers that explain a refused formula. Nothing is shared between two trees: formulas may be
// parsed on any thread.

#include <string>

struct ANTLR3_BASE_TREE_struct;

// A node of a formula's syntax tree: a token type, a text (possibly absent) and ordered children.
typedef ANTLR3_BASE_TREE_struct CFormulaNode;

class CFormulaSyntaxTree
{
public:
    explicit CFormulaSyntaxTree(const char* text);
    CFormulaSyntaxTree(const CFormulaSyntaxTree&) = delete;
    CFormulaSyntaxTree& operator=(const CFormulaSyntaxTree&) = delete;
    ~CFormulaSyntaxTree();

    // The root of a well-formed formula; null for a null text, a text longer than
    // FORMULA_MAX_LENGTH, a syntax error or a part of the pipeline that could not be created.
    CFormulaNode* GetRoot() const { return root; }
    // Why there is no root, as the end of a sentence about the formula ("ends too early", "has an
    // unexpected ')' at character 7", "is nested more than 128 levels deep"); "" with a root.
    const std::string& GetError() const { return error; }

    static int GetType(CFormulaNode* node);
    // Null when the node has no text.
    static const char* GetText(CFormulaNode* node);
    static int GetChildCount(CFormulaNode* node);
    // Null outside [0, GetChildCount).
    static CFormulaNode* GetChild(CFormulaNode* node, int index);

private:
    struct CPipeline;

    CPipeline* pipeline;
    CFormulaNode* root;
    std::string error;
};
