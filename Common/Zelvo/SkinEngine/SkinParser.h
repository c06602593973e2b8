#pragma once

// Reads skin and model files. The XML reader (Xerces-C SAX2) turns a file into element starts and
// ends; before an element reaches the handler its caller registered for the element's name, the
// parser applies the file format's own machinery: the reserved elements it handles itself
// (INCLUDE, INCLUDE_ONCE, DEFINE, UNDEFINE, TEMPLATE, VARIABLE, LOCAL_VARIABLE, REPEAT, SCRIPT),
// element definitions, template replays, variable references ($name$) in attribute values, and the
// recording of content on behalf of a handler. The parser knows nothing of skins or models.
//
// Use: register start and end handlers by element name (the parser owns the commands), set the
// required root element ("SKIN" or "MODEL"; empty for none), optionally preset variables, and call
// Parse. Messages go to the log given to the constructor through GetLog, which the caller hands to
// its handlers too: whatever is logged while a file is read begins with where it was read, as
// "<file>, line <n>: " (the file named from the root file's folder). A handler that fails makes
// Parse return false but never stops the parse.
// Variables, definitions and templates live for one Parse (inclusions included); handlers, the
// root element name, the allowed folders and the file-existence cache outlive it.
//
// Files are outside input. Inclusions and file attributes must stay inside the root file's folder
// or a folder given to AllowFolder; INCLUDE of a file already being read is refused (INCLUDE_ONCE
// reads a file once per parse, so it may read one that is being read, the root file too); inclusion
// depth, nesting, definition chains, the work of one parse and the length of substituted values
// are bounded (SkinLimits.h); the XML reader reads no external entity or document type and limits
// entity expansion. Every refusal is logged as an error.
//
// Threads: a parser lives on the thread that parses and takes no lock; several parsers may parse
// on several threads at once. Numbers are read and written in the classic locale of the parsing
// thread only; the process locale is never changed.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/DynamicVector.h"
#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/SkinEngine/DefineParser.h"
#include "Zelvo/SkinEngine/ParserElementHandler.h"
#include "Zelvo/SkinEngine/TemplateParser.h"

#include <xercesc/sax2/DefaultHandler.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zelvo {
namespace CoreUtilities {
class CFilePath;
}

namespace SkinEngine {

// Parts of an attribute name, joined in order; a null part adds nothing.
typedef Core::TDynamicVector<const char*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> CNameParts;

// out = the parts from first to last joined; a last of -1, or at or past the last part, means up
// to the end; "" when first is not below the end.
void JoinTokens(const CNameParts& parts, int first, int last, Core::CCharString& out);
// out = a followed by b (b may be null).
void ConcatStrings(const char* a, const char* b, Core::CCharString& out);

// The text of a computed variable: at most 11 significant digits in the classic locale, fixed or
// exponent notation as the default float format chooses (2.5 gives "2.5", 2 gives "2"). out is left
// alone when the value cannot be written.
void FloatToString(float value, Core::CCharString& out);

class CSkinParser : public xercesc::DefaultHandler, public IParserElementHandler
{
public:
    typedef Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&> IStartHandler;
    typedef Core::TIReturnCommand<bool> IEndHandler;

    // The part of the parser's state that lets another parser resolve files the same way: the root
    // folder ("rootFilePath") and the current file ("currentFile").
    class CPublicState : public Serialization::ISerializable
    {
    public:
        explicit CPublicState(CSkinParser& parser) : parser(&parser) {}
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // An absent entry becomes "".
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        CSkinParser* parser;
    };

    // log is borrowed and must outlive the parser; null logs nothing.
    explicit CSkinParser(Core::IMessageLog* log);
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;
    ~CSkinParser() override;

    // Deletes every registered handler and registers the reserved elements again.
    void Reset();
    // Forgets what the file system said: the parser asks once whether a name is a file and keeps
    // the answer, a "no" too, so that a file made since is seen only after this.
    void ClearFileCache();
    // Empty: no root check.
    void SetRootElement(const char* name);
    // Whether an element without handler, definition or template is reported (a warning, on by
    // default). A first pass that handles part of the vocabulary turns it off: the pass that
    // handles all of it reports.
    void SetReportUnknownElements(bool report) { reportUnknownElements = report; }
    // The parser takes the command in every case. A null name deletes it and returns false;
    // otherwise it replaces (and deletes) the handler registered for the name.
    bool RegisterStartHandler(const char* name, IStartHandler* command);
    bool RegisterEndHandler(const char* name, IEndHandler* command);
    // A folder besides the root file's from which inclusions and file attributes may read (the
    // product's data folder).
    void AllowFolder(const char* folder);
    const std::vector<Core::CCharString>& GetAllowedFolders() const { return allowedFolders; }
    // The folder of the file being parsed ("" outside a parse).
    const char* GetRootFolder() const { return rootFolder.GetString(); }

    // The log of the constructor, each message logged while a file is read led by the file and
    // line; for the handlers of the caller's vocabulary.
    Core::IMessageLog& GetLog() { return locatedLog; }

    // Reads the file and everything it includes; false when anything went wrong.
    bool Parse(const char* path);
    // Reads text as though it were the content of the file path (which need not exist).
    bool ParseText(const char* path, const char* text, std::size_t length);

    // The name of the element the XML reader opened last; "" before any.
    const char* GetCurrentElementName() const { return currentElementName.GetString(); }
    // Sets or replaces a variable; before Parse, presets it for that parse.
    void SetVariable(const char* name, const char* value);

    // From a start handler: every element up to the end of the handler's element is recorded
    // instead of handled (definitions, variables and templates applied first). Nothing when a
    // recording is active. userData is handed back by StopRecordingContent.
    void StartRecordingContent(void* userData);
    // From the matching end handler: the recording as a template named "RecordedContent", owned by
    // the caller; null when no recording is active. userData (may be null) receives the user data.
    IParsedTemplate* StopRecordingContent(void** userData);

    CPublicState& GetPublicState() { return publicState; }

    // File attributes: paths relative to the root file's folder, returned as new[] texts the
    // caller frees (or null). A path leading outside the allowed folders is refused with an error
    // and counts as absent.
    // The attribute named by all parts joined; no existence test.
    char* GetFilePathAttribute(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts);
    // From the longest name p0..pk down: the file of that attribute with the remaining parts
    // inserted before its extension, when that file exists.
    char* FindExistingFileVariant(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts);
    // The attribute named by all parts when present; else the existing variant of the longest
    // leading parts.
    char* FindFileAttribute(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts);
    // The attribute named by parts and suffix parts when present; else an existing variant of
    // leading parts followed by trailing suffix parts.
    char* FindFileAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts,
                                      const CNameParts& suffixParts);
    // The attribute name + suffix when present; else the attribute name with fileSuffix inserted
    // before its extension. No existence test; suffixes may be null.
    char* GetFilePathAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes, const char* name,
                                         const char* suffix, const char* fileSuffix);

    // IParserElementHandler: the dispatch of one element (from the reader or a replay).
    bool StartElement(const char* name, Containers::INamedAttributes& attributes) override;
    bool EndElement(const char* name) override;

    // XML reader callbacks.
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qualifiedName) override;
    void resetDocument() override;
    void setDocumentLocator(const xercesc::Locator* const locator) override;
    void startElement(const XMLCh* const uri, const XMLCh* const localName, const XMLCh* const qualifiedName,
                      const xercesc::Attributes& attributes) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;
    void warning(const xercesc::SAXParseException& exception) override;
    void resetErrors() override;
    // Refuses every external entity and document type: nothing is read or fetched.
    xercesc::InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override;
    // Stops the parse at an entity whose text is too long to expand safely.
    void internalEntityDecl(const XMLCh* const name, const XMLCh* const value) override;

private:
    template <class T>
    using TTextMap =
        std::unordered_map<Core::CCharString, T, CoreUtilities::CCharStringHash, CoreUtilities::CCharStringEquals>;
    typedef TTextMap<std::unique_ptr<IStartHandler>> CStartHandlers;
    typedef TTextMap<std::unique_ptr<IEndHandler>> CEndHandlers;

    // What the start of an element did, so that its end undoes exactly that.
    enum EOpenElementKind
    {
        eRecorded,
        eDefinition,
        eUndefinition,
        eRefused,
        eTemplateInstance,
        eContentRecorded,
        eHandled
    };

    struct COpenElement
    {
        EOpenElementKind kind;
        // The element name the handlers saw (the base element's for a defined one).
        Core::CCharString name;
        // The replay paused at its splice point, continued at the end; may be null.
        std::unique_ptr<IParsedTemplateInstance> pausedReplay;
    };

    // Passes messages on to the parser's log, led by where the parser is reading.
    class CLocatedLog : public Core::IMessageLog
    {
    public:
        CLocatedLog(CSkinParser& parser, Core::IMessageLog* target) : parser(parser), target(target) {}
        void AddMessage(int type, const char* text, unsigned int level) override;

    private:
        CSkinParser& parser;
        Core::IMessageLog* target;
    };

    struct CLocalVariable
    {
        int depth;
        Core::CCharString name;
    };

    struct CRepeatState
    {
        int count = 0;
        int start = 0;
        Core::CCharString indexList;
        Core::CCharString indexName;
        bool recording = false;
    };

    // Parse and its pieces.
    bool ParseRoot(const char* path, const char* text, std::size_t length);
    bool BeginParse();
    void EndParse();
    void ClearParseState();
    bool ParseFile(const char* path);
    bool ParseDocument(const char* path, const char* text, std::size_t length);
    // Drops the open elements above the first count, unanswered.
    void DropOpenElements(std::size_t count);
    bool ReadDocument(const char* text, std::size_t length);
    // What the file system said of a name, asked once.
    struct CFileAnswer
    {
        bool exists = false;
        // For a name that is there but leads nowhere (a symbolic-link loop, a link to nothing):
        // why it cannot be read, so that a report can say so. Empty for every other answer.
        std::string refusal;
    };
    CFileAnswer LookUpFile(const char* path);
    bool FileExists(const char* path) { return LookUpFile(path).exists; }
    // Stops the whole parse with an error: nothing more is read, replayed or handled.
    void Abort(const Core::CCharString& message);
    // Counts one unit of the parse's work; false (and the parse stopped) past the bound.
    bool ChargeWork();

    // The element dispatch rules.
    EOpenElementKind DispatchStart(const char* name, Containers::INamedAttributes& attributes, COpenElement& entry,
                                   int definitionsFollowed, bool& result);
    bool DispatchEnd(COpenElement& entry, const char* name);
    // An element without a start handler is reported and skipped (true).
    bool ExecuteStartHandler(const char* name, const Containers::IConstNamedAttributes& attributes);
    bool ExecuteEndHandler(const char* name);
    bool SubstituteVariables(const char* name, Containers::INamedAttributes& attributes);
    void PopLocalVariables();

    // The reserved elements.
    void RegisterReservedElements();
    void ClearHandlers();
    bool OnInclude(const Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
    bool OnDefine(const Containers::IConstNamedAttributes& attributes);
    bool OnDefineEnd();
    bool OnUndefine(const Containers::IConstNamedAttributes& attributes);
    bool OnUndefineEnd();
    bool OnTemplate(const Containers::IConstNamedAttributes& attributes);
    bool OnTemplateEnd();
    bool OnVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeat(const Containers::IConstNamedAttributes& attributes);
    bool OnRepeatEnd();
    bool OnScript(const Containers::IConstNamedAttributes& attributes);
    void ReplayRepeat(IParsedTemplate& body, const CRepeatState& replayed);
    bool ReplayRepeatIteration(IParsedTemplate& body, const char* indexName, const char* index);
    void BuildIncludePath(const Containers::IConstNamedAttributes& attributes, Core::CCharString& path) const;
    // Logs and refuses an inclusion outside the allowed folders or too deep, and one of a file being
    // read unless whileBeingRead allows it.
    bool MayInclude(const Core::CCharString& path, bool whileBeingRead);
    bool IsBeingRead(const Core::CCharString& path) const;
    bool GetIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int& value);
    // The value of a formula; false when it does not evaluate.
    bool EvaluateFormula(const char* text, float& value) const;

    // File lookups. The attribute's path, or false when it is absent or refused.
    bool ResolveFileAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                              CoreUtilities::CFilePath& path);
    // Over the first count parts.
    char* FindExistingFileVariant(const Containers::IConstNamedAttributes& attributes, const CNameParts& parts,
                                  int count);
    bool IsPathAllowed(const char* path) const;
    // Logs a refused path once per parse.
    void RefusePath(const char* path);

    void Log(int type, const Core::CCharString& message);
    void LogReaderMessage(int type, const xercesc::SAXParseException& exception);
    // Logs as though the reader were at the line (of the current file).
    void LogAtLine(int type, int line, const Core::CCharString& message);
    // False (with the error logged) for a UTF-8 document whose bytes are not UTF-8.
    bool CheckUtf8(const char* text, std::size_t length);
    // "<file>, line <n>: " while a file is read; false otherwise.
    bool Locate(Core::CCharString& where) const;
    // A path as a message names it: from the root file's folder when it lies inside, while a file
    // is read; in full otherwise.
    Core::CCharString Shown(const char* path) const;

    Core::IMessageLog* log;
    CLocatedLog locatedLog;
    // The line of the reader's message being logged, which is where the reader is (0: the
    // locator's line).
    int reportedLine = 0;
    // Ordered, not hashed, and bounded: the paths come from the file.
    std::map<Core::CCharString, CFileAnswer> fileExistsCache;
    CStartHandlers startHandlers;
    CEndHandlers endHandlers;
    std::vector<Core::CCharString> allowedFolders;
    bool success = true;
    bool reportUnknownElements = true;
    Core::CCharString currentElementName;
    bool rootSeen = false;
    CDefineParser definitions;
    CTemplateParser templateRecorder;
    CTemplateParser repeatRecorder;
    CRepeatState repeat;
    std::unique_ptr<CTemplateParser> contentRecorder;
    void* recordingUserData = nullptr;
    int recordedDepth = 0;
    bool defining = false;
    bool undefining = false;
    bool recordingTemplate = false;
    const xercesc::Locator* locator = nullptr;
    Containers::CNamedAttributes variables;
    Core::CCharString rootElement;
    Core::CCharString currentFile;
    Core::CCharString rootFolder;
    std::set<Core::CCharString> includedOnce;
    std::vector<CLocalVariable> localVariables;
    int depth = 0;
    // Elements whose start has been dispatched and whose end has not, innermost last.
    std::vector<COpenElement> openElements;
    // Start dispatches under way (a template's replay starts elements inside its instance's start).
    int startsUnderWay = 0;
    // Files being read, root first, without dot segments.
    std::vector<Core::CCharString> includeChain;
    std::set<Core::CCharString> refusedPaths;
    int work = 0;
    bool aborted = false;
    CPublicState publicState;
};

} // namespace SkinEngine
} // namespace Zelvo
