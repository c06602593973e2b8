#include "Zelvo/SkinEngine/Formula/FormulaSyntaxTree.h"

#include "Zelvo/SkinEngine/Formula/FormulaLimits.h"

#include <cstring>
#include <string>

#include "FormulaLexer.h"
#include "FormulaParser.h"

namespace {

const ANTLR3_UINT32 TokenStreamSizeHint = 1025;

// The runtime's diagnostics name the stream they come from, each time in full: a long text is
// named by its beginning, so that a report stays a line whatever the text.
const std::size_t LongestStreamName = 64;

std::string StreamNameOf(const char* text, std::size_t length)
{
    if (length <= LongestStreamName)
        return std::string(text, length);
    return std::string(text, LongestStreamName - 3) + "...";
}

} // namespace

struct CFormulaSyntaxTree::CPipeline
{
    std::string name;
    pANTLR3_INPUT_STREAM input = nullptr;
    pFormulaLexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pFormulaParser parser = nullptr;

    ~CPipeline()
    {
        // Each part refers to the one made before it. The parser's tree adaptor owns the nodes;
        // the node texts belong to the token stream and the input.
        if (parser != nullptr)
            parser->free(parser);
        if (tokens != nullptr)
            tokens->free(tokens);
        if (lexer != nullptr)
            lexer->free(lexer);
        if (input != nullptr)
            input->close(input);
    }
};

CFormulaSyntaxTree::CFormulaSyntaxTree(const char* text) : pipeline(nullptr), root(nullptr)
{
    if (text == nullptr)
        return;
    const std::size_t length = strnlen(text, FORMULA_MAX_LENGTH + 1);
    if (length > FORMULA_MAX_LENGTH)
        return;
    pipeline = new CPipeline;
    pipeline->name = StreamNameOf(text, length);
    // The runtime takes the text and the name as unsigned bytes that it only reads.
    pipeline->input = antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
                                            static_cast<ANTLR3_UINT32>(length),
                                            reinterpret_cast<pANTLR3_UINT8>(&pipeline->name[0]));
    if (pipeline->input == nullptr)
        return;
    pipeline->lexer = FormulaLexerNew(pipeline->input);
    if (pipeline->lexer == nullptr)
        return;
    pipeline->tokens = antlr3CommonTokenStreamSourceNew(TokenStreamSizeHint, TOKENSOURCE(pipeline->lexer));
    if (pipeline->tokens == nullptr)
        return;
    pipeline->parser = FormulaParserNew(pipeline->tokens);
    if (pipeline->parser == nullptr)
        return;
    FormulaParser_formula_return result = pipeline->parser->formula(pipeline->parser);
    if (pipeline->parser->pParser->rec->state->errorCount == 0)
        root = result.tree;
}

CFormulaSyntaxTree::~CFormulaSyntaxTree()
{
    delete pipeline;
}

int CFormulaSyntaxTree::GetType(CFormulaNode* node)
{
    return static_cast<int>(node->getType(node));
}

const char* CFormulaSyntaxTree::GetText(CFormulaNode* node)
{
    pANTLR3_STRING text = node->getText(node);
    return text != nullptr ? reinterpret_cast<const char*>(text->chars) : nullptr;
}

int CFormulaSyntaxTree::GetChildCount(CFormulaNode* node)
{
    return static_cast<int>(node->getChildCount(node));
}

CFormulaNode* CFormulaSyntaxTree::GetChild(CFormulaNode* node, int index)
{
    if (index < 0 || index >= GetChildCount(node))
        return nullptr;
    return static_cast<CFormulaNode*>(node->getChild(node, static_cast<ANTLR3_UINT32>(index)));
}
