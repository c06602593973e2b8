#include "Zelvo/SkinEngine/Formula/FormulaSyntaxTree.h"

#include "Zelvo/SkinEngine/Formula/FormulaLimits.h"

#include <algorithm>
#include <cstdint>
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

// A token as the sentence quotes it: its first characters.
std::string Quoted(pANTLR3_COMMON_TOKEN token)
{
    pANTLR3_STRING text = token->getText(token);
    std::string quoted = text != nullptr && text->chars != nullptr ? reinterpret_cast<const char*>(text->chars) : "";
    if (quoted.size() > 16)
        quoted = quoted.substr(0, 13) + "...";
    return "'" + quoted + "'";
}

// "at character 7" (and "of line 2" for a formula of several lines), or "at its end".
// A token's start marker is the address of its first character in the formula.
std::string Where(const char* formula, std::size_t length, pANTLR3_COMMON_TOKEN token)
{
    if (token->getType(token) == ANTLR3_TOKEN_EOF)
        return "at its end";
    const ANTLR3_MARKER start = token->getStartIndex(token);
    const ANTLR3_MARKER base = static_cast<ANTLR3_MARKER>(reinterpret_cast<std::uintptr_t>(formula));
    if (start < base || start >= base + static_cast<ANTLR3_MARKER>(length))
        return "";
    const std::size_t offset = static_cast<std::size_t>(start - base);
    const std::string before(formula, offset);
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t column = lineStart == std::string::npos ? offset + 1 : offset - lineStart;
    return "at character " + std::to_string(column) + (line > 1 ? " of line " + std::to_string(line) : std::string());
}

// Characters that start no token are skipped without a word: they fail nothing.
void IgnoreLexicalError(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*)
{
}

} // namespace

// Everything a parse made, and the first syntax error it met.
struct CFormulaSyntaxTree::CPipeline
{
    std::string name;
    // The formula, which the tokens point into.
    const char* formula = nullptr;
    std::size_t length = 0;
    pANTLR3_INPUT_STREAM input = nullptr;
    pFormulaLexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pFormulaParser parser = nullptr;
    // Where the runtime's error display would have printed the first syntax error (with positions
    // it cannot always tell), the parser keeps a sentence of its own.
    std::string firstError;

    // The parser's error display; the recognizer's user pointer is the pipeline.
    static void KeepFirstSyntaxError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8*);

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

void CFormulaSyntaxTree::CPipeline::KeepFirstSyntaxError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8*)
{
    CPipeline* pipeline = static_cast<CPipeline*>(recognizer->state->userp);
    pANTLR3_EXCEPTION exception = recognizer->state->exception;
    if (pipeline == nullptr || !pipeline->firstError.empty() || exception == nullptr)
        return;
    pANTLR3_COMMON_TOKEN token = static_cast<pANTLR3_COMMON_TOKEN>(exception->token);
    pANTLR3_COMMON_TOKEN next = pipeline->tokens->tstream->_LT(pipeline->tokens->tstream, 1);
    if (pipeline->parser->nesting >= FORMULA_MAX_NESTING)
    {
        pipeline->firstError = "is nested more than " + std::to_string(FORMULA_MAX_NESTING) + " levels deep";
        return;
    }
    // The runtime stands in a token it found missing, named "<missing ')'>", where the next
    // token is.
    const std::string quoted = token != nullptr ? Quoted(token) : std::string();
    const std::string missing = "'<missing ";
    if (exception->type == ANTLR3_MISSING_TOKEN_EXCEPTION && quoted.compare(0, missing.size(), missing) == 0
        && quoted.size() > missing.size() + 2)
    {
        pipeline->firstError = "expects " + quoted.substr(missing.size(), quoted.size() - missing.size() - 2);
        if (next != nullptr)
            pipeline->firstError += " " + Where(pipeline->formula, pipeline->length, next);
        return;
    }
    if (token == nullptr || token->getType(token) == ANTLR3_TOKEN_EOF)
        pipeline->firstError = "ends too early";
    else
        pipeline->firstError = "has an unexpected " + quoted + " " + Where(pipeline->formula, pipeline->length, token);
}

CFormulaSyntaxTree::CFormulaSyntaxTree(const char* text) : pipeline(nullptr), root(nullptr)
{
    if (text == nullptr)
        return;
    const std::size_t length = strnlen(text, FORMULA_MAX_LENGTH + 1);
    if (length > FORMULA_MAX_LENGTH)
    {
        error = "is longer than " + std::to_string(FORMULA_MAX_LENGTH) + " characters";
        return;
    }
    pipeline = new CPipeline;
    pipeline->name = StreamNameOf(text, length);
    pipeline->formula = text;
    pipeline->length = length;
    // The runtime takes the text and the name as unsigned bytes that it only reads.
    pipeline->input = antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
                                            static_cast<ANTLR3_UINT32>(length),
                                            reinterpret_cast<pANTLR3_UINT8>(&pipeline->name[0]));
    if (pipeline->input == nullptr)
        return;
    pipeline->lexer = FormulaLexerNew(pipeline->input);
    if (pipeline->lexer == nullptr)
        return;
    pipeline->lexer->pLexer->rec->displayRecognitionError = IgnoreLexicalError;
    pipeline->tokens = antlr3CommonTokenStreamSourceNew(TokenStreamSizeHint, TOKENSOURCE(pipeline->lexer));
    if (pipeline->tokens == nullptr)
        return;
    pipeline->parser = FormulaParserNew(pipeline->tokens);
    if (pipeline->parser == nullptr)
        return;
    pANTLR3_BASE_RECOGNIZER recognizer = pipeline->parser->pParser->rec;
    recognizer->state->userp = pipeline;
    recognizer->displayRecognitionError = CPipeline::KeepFirstSyntaxError;
    FormulaParser_formula_return result = pipeline->parser->formula(pipeline->parser);
    if (recognizer->state->errorCount == 0)
        root = result.tree;
    else
        error = !pipeline->firstError.empty() ? pipeline->firstError : std::string("is not a formula");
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
