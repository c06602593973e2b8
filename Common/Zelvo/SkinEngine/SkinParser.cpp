/*
 * Turns a skin's XML into calls on the start and end handlers registered by element name, with
 * definitions, templates, repeats and variables resolved on the way. Control runs from ParseRoot
 * through ParseDocument, once per file, to ReadDocument, whose Xerces reader calls back into
 * startElement and endElement; these feed StartElement and EndElement, and included files and
 * template replays nest inside that flow. The stack openElements is shared by the files of one
 * parse and records how each start was treated, so that its end undoes the same thing. Errors
 * gather in success, while a crossed bound sets aborted, which stops dispatch and reading.
 * Handlers, root element and allowed folders outlast a parse; variables do not, so they have to be
 * set again before the next one.
 */
#include "Zelvo/SkinEngine/SkinParser.h"

#include "Zelvo/Core/IMessageLog.h"
#include "Zelvo/CoreUtilities/ClassicLocale.h"
#include "Zelvo/CoreUtilities/FilePath.h"
#include "Zelvo/CoreUtilities/RegularFile.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/XMLNamedAttributes.h"
#include "Zelvo/SkinEngine/XercesSupport.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include <sys/stat.h>

namespace Zelvo {
namespace SkinEngine {

namespace {

// Whether a document is to be read as UTF-8: no byte-order mark of UTF-16 or UTF-32, and no
// encoding declared other than UTF-8.
bool IsMeantAsUtf8(const char* text, std::size_t length)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // The pair FF FE also opens the little-endian mark of UTF-32, so this one test covers both
    // encodings.
    if (length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE)))
        return false;
    // Big-endian UTF-32 starts with two zero bytes, with or without its mark; no UTF-8 XML text
    // does.
    if (length >= 4 && bytes[0] == 0 && bytes[1] == 0)
        return false;
    // An XML declaration can stand only at the very start, so 256 bytes are looked at. A
    // declaration that does not end within them counts as declaring nothing.
    const std::string start(text, std::min<std::size_t>(length, 256));
    // A UTF-8 mark is stepped over before the comparison. The position is never past the end: a
    // text of just the three mark bytes compares from 3, its size, and an empty one from 0, both
    // of which std::string allows.
    if (start.compare(start.size() >= 3 && start.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0, 5, "<?xml") != 0)
        return true;
    const std::size_t end = start.find("?>");
    const std::size_t encoding = start.find("encoding");
    if (end == std::string::npos || encoding == std::string::npos || encoding > end)
        return true;
    // Searching from the word "encoding" passes over the quotes of the version. In <?xml
    // version="1.0" encoding="UTF-8"?> the word is at 20, the opening quote at 29 and the closing
    // one at 35, which gives the 5 characters from 30.
    const std::size_t quote = start.find_first_of("'\"", encoding);
    if (quote == std::string::npos || quote > end)
        return true;
    // The closing quote has to be the same character as the opening one. Without it the name is
    // empty, so the function answers false and the bytes go to the reader unchecked.
    const std::size_t close = start.find(start[quote], quote + 1);
    std::string name = start.substr(quote + 1, close == std::string::npos ? 0 : close - quote - 1);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 0x7F are where char is signed.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "utf-8" || name == "utf8";
}

// Where the first byte that is not UTF-8 lies: its offset (length when there is none), its line
// and its column counted in characters, both from 1.
struct CUtf8Fault
{
    std::size_t offset;
    int line;
    int column;
};

CUtf8Fault FindUtf8Fault(const char* text, std::size_t length)
{
    CUtf8Fault fault{0, 1, 1};
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    while (fault.offset < length)
    {
        const std::size_t sequence = CoreUtilities::Utf8SequenceLength(bytes + fault.offset, length - fault.offset);
        if (sequence == 0)
            return fault;
        if (bytes[fault.offset] == '\n')
        {
            ++fault.line;
            // Zero and not 1, because the increment below also runs for the line feed and brings
            // the next line's first character to column 1.
            fault.column = 0;
        }
        ++fault.column;
        fault.offset += sequence;
    }
    return fault;
}

// Joins two to four parts. Parts left out are handed to Append as null pointers, so this depends
// on Append taking null as nothing to add.
Core::CCharString Concat(const char* a, const char* b, const char* c = nullptr, const char* d = nullptr)
{
    Core::CCharString text(a);
    text.Append(b);
    text.Append(c);
    text.Append(d);
    return text;
}

// A message that names one of the bounds: before, the bound, after.
Core::CCharString BoundMessage(const char* subject, const char* before, int bound, const char* after)
{
    Core::CCharString number;
    CoreUtilities::IntToString(bound, number, false);
    return Concat(subject, before, number.GetString(), after);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

CSkinParser::CSkinParser(Core::IMessageLog* log)
    : log(log)
    , locatedLog(*this, log)
    , definitions(&locatedLog)
    , templateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &locatedLog)
    , repeatRecorder("REPEAT", nullptr, &locatedLog)
    , publicState(*this)
{
    RegisterReservedElements();
}

// Clears explicitly, so that paused replays go before the templates they point into whatever order
// the members are destroyed in.
CSkinParser::~CSkinParser()
{
    ClearParseState();
}

// Drops the callers' handlers and puts the reserved ones back. The root element, the allowed
// folders and the file cache stay as they are.
void CSkinParser::Reset()
{
    ClearHandlers();
    RegisterReservedElements();
}

// The maps own the handlers, so this deletes them, the reserved ones included. It must not be
// called from inside a running handler, which would be deleted under its own feet.
void CSkinParser::ClearHandlers()
{
    startHandlers.clear();
    endHandlers.clear();
}

// Answers outlive a parse, "not there" among them: a file created or removed after it was looked
// up keeps its old answer until this is called.
void CSkinParser::ClearFileCache()
{
    fileExistsCache.clear();
}

// An empty name switches off the root checks in DispatchStart.
void CSkinParser::SetRootElement(const char* name)
{
    rootElement.Assign(name);
}

// Takes ownership of command whatever the outcome: with a null name it is deleted on return. A
// second handler for the same name replaces and deletes the first. command must not be null, since
// ExecuteStartHandler calls through it without a test.
bool CSkinParser::RegisterStartHandler(const char* name, IStartHandler* command)
{
    std::unique_ptr<IStartHandler> owned(command);
    if (name == nullptr)
        return false;
    startHandlers[Core::CCharString(name)] = std::move(owned);
    return true;
}

// Same ownership and replacement rules as RegisterStartHandler. A name may have a start handler
// and no end handler, or the reverse.
bool CSkinParser::RegisterEndHandler(const char* name, IEndHandler* command)
{
    std::unique_ptr<IEndHandler> owned(command);
    if (name == nullptr)
        return false;
    endHandlers[Core::CCharString(name)] = std::move(owned);
    return true;
}

// Adds to the folders that IsPathAllowed accepts beside the root file's own. The list is kept from
// one parse to the next.
void CSkinParser::AllowFolder(const char* folder)
{
    if (folder != nullptr && folder[0] != 0)
        allowedFolders.push_back(Core::CCharString(folder));
}

// To be called before Parse: BeginParse leaves the variables alone, whereas EndParse clears them,
// so a value serves one parse.
void CSkinParser::SetVariable(const char* name, const char* value)
{
    variables.SetValue(name, value);
}

// ---------------------------------------------------------------------------------------------
// A parse

bool CSkinParser::Parse(const char* path)
{
    return ParseRoot(path, nullptr, 0);
}

// Null text becomes an empty document of length 0, because ParseRoot would take null as an order
// to read path from disk. path still sets the root folder and the name shown in messages.
bool CSkinParser::ParseText(const char* path, const char* text, std::size_t length)
{
    return ParseRoot(path, text != nullptr ? text : "", text != nullptr ? length : 0);
}

bool CSkinParser::ParseRoot(const char* path, const char* text, std::size_t length)
{
    // Lives until the function returns, so it covers the handlers that run during the parse as
    // well as the clean-up.
    CoreUtilities::CClassicLocaleScope classicNumbers;
    bool result = false;
    if (BeginParse())
    {
        // Has to follow BeginParse, which empties rootFolder. The folder decides which files may
        // be included and which part of a path messages leave out.
        CoreUtilities::CFilePath root(path);
        root.Normalize();
        rootFolder.Attach(root.GetFolder());
        result = text != nullptr ? ParseDocument(path, text, length) : ParseFile(path);
        result = result && success;
    }
    // Runs after a failed BeginParse too, so that variables set for this parse do not reach the
    // next one.
    EndParse();
    return result;
}

// Leaves variables untouched, since callers have already set them for the parse that is starting.
bool CSkinParser::BeginParse()
{
    ClearParseState();
    success = true;
    if (XercesSupport::Initialize())
        return true;
    Log(Core::IMessageLog::eError, "Unknown internal error");
    return false;
}

void CSkinParser::EndParse()
{
    ClearParseState();
    variables.Clear();
}

// What one parse builds, dropped at its start and at its end, so that a parse that stopped half
// way leaves nothing behind. Paused replays go first: they point into the recorded templates.
void CSkinParser::ClearParseState()
{
    openElements.clear();
    startsUnderWay = 0;
    definitions.Clear();
    templateRecorder.Clear();
    repeatRecorder.Clear();
    repeat = CRepeatState();
    contentRecorder.reset();
    recordingUserData = nullptr;
    recordedDepth = 0;
    includedOnce.clear();
    // Drops just the notes of which variables are local; the values are in variables, which
    // EndParse clears.
    localVariables.clear();
    includeChain.clear();
    refusedPaths.clear();
    rootSeen = false;
    defining = false;
    undefining = false;
    recordingTemplate = false;
    rootFolder.Empty();
    depth = 0;
    work = 0;
    aborted = false;
}

// Reads the whole file into memory, then parses it. Neither the folder nor the nesting of
// inclusions is checked here, so whoever follows an inclusion has to ask MayInclude first.
// Failures up to the reading are logged and returned without touching success, so the caller has
// to pass the result on.
bool CSkinParser::ParseFile(const char* path)
{
    const CFileAnswer answer = LookUpFile(path);
    if (!answer.exists)
    {
        Log(Core::IMessageLog::eError, answer.refusal.empty()
                                           ? Concat(Shown(path).GetString(), ": file does not exist")
                                           : Concat(Shown(path).GetString(), ": ", answer.refusal.c_str()));
        return false;
    }
    // Only a regular file is read: a device or a pipe named by a skin could stall or feed the
    // reader for ever.
    CoreUtilities::CRegularFile file;
    std::string content;
    if (!file.OpenForReading(path))
    {
        Log(Core::IMessageLog::eError, Concat(Shown(path).GetString(), ": ", file.GetReason().c_str()));
        return false;
    }
    switch (file.ReadAll(content, SkinLimits::kMaxFileSize))
    {
    case CoreUtilities::CRegularFile::eTooLarge:
        Log(Core::IMessageLog::eError,
            BoundMessage(Shown(path).GetString(), ": file is larger than ", SkinLimits::kMaxFileSize, " bytes"));
        return false;
    case CoreUtilities::CRegularFile::eUnreadable:
        Log(Core::IMessageLog::eError, Concat(Shown(path).GetString(), ": ", file.GetReason().c_str()));
        return false;
    case CoreUtilities::CRegularFile::eRead:
        break;
    }
    // content is a local buffer that the reader uses without copying it first; that works because
    // the document is parsed to its end before this returns.
    return ParseDocument(path, content.data(), content.size());
}

// Re-entrant: an inclusion arrives here while the outer file's reader is still inside a callback.
// The current file, locator and include chain are therefore saved or extended before the read and
// put back after it, so later messages of the outer file name the right place.
bool CSkinParser::ParseDocument(const char* path, const char* text, std::size_t length)
{
    CoreUtilities::CFilePath file(path);
    file.Normalize();
    CoreUtilities::CFilePath withoutDots(file.GetString());
    withoutDots.RemoveDotSegments();

    const Core::CCharString outerFile(currentFile);
    const xercesc::Locator* outerLocator = locator;
    currentFile.Assign(file.GetString());
    // The chain holds names without dot segments, the form IsBeingRead compares, so that
    // "a/../b.xml" is recognised as "b.xml".
    includeChain.push_back(Core::CCharString(withoutDots.GetString()));
    // Elements below this mark belong to the including files and must stay open.
    const std::size_t openBefore = openElements.size();
    const bool result = ReadDocument(text, length);
    DropOpenElements(openBefore);
    includeChain.pop_back();
    currentFile.Assign(outerFile);
    locator = outerLocator;
    return result;
}

// A file that stopped early (an XML error) leaves the elements it opened without their ends. They
// leave the stack with it, unanswered, so that the ends of the file that included it reach the
// elements they close; the depth and the local variables go back to where the file began.
void CSkinParser::DropOpenElements(std::size_t count)
{
    while (openElements.size() > count)
    {
        switch (openElements.back().kind)
        {
        // These three kinds raised depth when they started and never got the end that would lower
        // it. The kinds further down changed no counter that is still open.
        case eDefinition:
        case eUndefinition:
        case eHandled:
            --depth;
            break;
        case eContentRecorded:
            // The count may have gone back to 0 since this element started, when a new recording
            // began; it must not fall below that.
            if (recordedDepth >= 1)
                --recordedDepth;
            break;
        case eRecorded:
        case eRefused:
        case eTemplateInstance:
            break;
        }
        // A paused replay is destroyed together with its entry and not continued.
        openElements.pop_back();
    }
    PopLocalVariables();
}

// A document in UTF-8 (declared so, or declaring no encoding) whose bytes are not: the reader
// would say so at the line it reads when it decodes them, which is up to thousands of lines
// earlier. The file is refused at the line that holds them.
bool CSkinParser::CheckUtf8(const char* text, std::size_t length)
{
    if (!IsMeantAsUtf8(text, length))
        return true;
    const CUtf8Fault fault = FindUtf8Fault(text, length);
    // The offset reaches length only when each sequence was accepted, so this is the "no fault"
    // answer.
    if (fault.offset >= length)
        return true;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[fault.offset]));
    Core::CCharString message = Concat("byte ", byte, " at column ");
    Core::CCharString column;
    CoreUtilities::IntToString(fault.column, column, false);
    message.Append(column);
    message.Append(" is not UTF-8 text");
    // The line is passed explicitly because there is no reader for this text yet; a locator still
    // set at this point belongs to the including file.
    LogAtLine(Core::IMessageLog::eError, fault.line, message);
    success = false;
    return false;
}

bool CSkinParser::ReadDocument(const char* text, std::size_t length)
{
    if (!CheckUtf8(text, length))
        return false;
    bool result = false;
    // The reader hands its locator over when it starts; until then, and once it is gone, there is none.
    locator = nullptr;
    try
    {
        // Declared before the reader, which refers to them until it is deleted.
        xercesc::SecurityManager securityManager;
        // Limits how many entities are expanded; internalEntityDecl limits how long each may be.
        // Both are needed, as many short entities or a few huge ones could each fill memory.
        securityManager.setEntityExpansionLimit(SkinLimits::kMaxEntityExpansions);
        const std::unique_ptr<XMLCh[]> systemId(XercesSupport::FromUtf8(currentFile.GetString()));
        // The last argument tells the source not to adopt the buffer, which stays with the caller
        // and has to outlive the reader.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), length, systemId.get(), false);
        const std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
        reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
        // Keeps the reader from opening an external entity by itself if the resolver ever returned
        // null.
        reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &securityManager);
        reader->setContentHandler(this);
        reader->setErrorHandler(this);
        reader->setEntityResolver(this);
        // Needed for internalEntityDecl to be called at all.
        reader->setDeclarationHandler(this);

        // Read piece by piece, so that a parse stopped by a bound stops reading at once.
        xercesc::XMLPScanToken token;
        bool reading = reader->parseFirst(source, token);
        while (reading && !aborted)
            reading = reader->parseNext(token);
        // Still true only when aborted ended the loop. The reader then has to be told that this
        // progressive parse is given up.
        if (reading)
            reader->parseReset(token);
        // success covers the whole parse so far, so an included file also reports false when an
        // error came before it.
        result = success;
    }
    catch (const xercesc::OutOfMemoryException&)
    {
        // The reader is already destroyed here, and its locator with it. The pointer has to be
        // cleared before logging, because Shown tests it and Locate would read a line number
        // through it.
        locator = nullptr;
        Log(Core::IMessageLog::eError, Concat(Shown(currentFile.GetString()).GetString(), ": out of memory"));
    }
    catch (...)
    {
        locator = nullptr;
        Log(Core::IMessageLog::eError, Concat(Shown(currentFile.GetString()).GetString(), ": internal error"));
    }
    // The normal way out needs this too: the reader was deleted at the end of the try block.
    locator = nullptr;
    return result;
}

// Answers whether a path names a file and, for a name that is taken but unreadable, why.
CSkinParser::CFileAnswer CSkinParser::LookUpFile(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return CFileAnswer();
    // The key is the path as written, so two spellings of one file are looked up and kept
    // separately.
    const Core::CCharString key(path);
    const auto cached = fileExistsCache.find(key);
    if (cached != fileExistsCache.end())
        return cached->second;
    CFileAnswer answer;
    answer.exists = CoreUtilities::CFilePath::Exists(path);
    struct stat status;
    // A link that leads nowhere is no file, but the name is taken: the report says why it cannot
    // be read rather than that nothing is there.
    if (!answer.exists && lstat(path, &status) == 0)
        answer.exists = CoreUtilities::IsReadableRegularFile(path, answer.refusal);
    // Past the bound, answers are no longer kept: a skin that names that many files gains little
    // from the cache, and memory stays bounded.
    if (static_cast<int>(fileExistsCache.size()) < SkinLimits::kMaxCachedFiles)
        fileExistsCache.emplace(key, answer);
    return answer;
}

// Logs the first reason only, so that one crossed bound does not set off a row of messages.
// Nothing is thrown through the reader: StartElement and EndElement turn away further elements,
// and the loop in ReadDocument stops at its next test.
void CSkinParser::Abort(const Core::CCharString& message)
{
    if (!aborted)
        Log(Core::IMessageLog::eError, message);
    aborted = true;
    success = false;
}

// Counts over the whole parse, included files too, because nesting bounds alone do not limit
// growth: if ten templates each use the next name twice, one use of the first becomes 1024 uses of
// the last name.
bool CSkinParser::ChargeWork()
{
    if (++work <= SkinLimits::kMaxWork)
        return true;
    Abort(BoundMessage("", "The skin expands to more than ", SkinLimits::kMaxWork,
                       " elements, templates and repetitions: parsing stopped"));
    return false;
}

// Decides whether an inclusion may go ahead, and logs the reason if not. whileBeingRead lets a
// file be included although it is already in the chain; the depth bound below is then what ends an
// endless inclusion.
bool CSkinParser::MayInclude(const Core::CCharString& path, bool whileBeingRead)
{
    // A missing "file" is reported as a missing file.
    if (path.GetLength() == 0)
        return true;
    const Core::CCharString shown = Shown(path.GetString());
    if (!IsPathAllowed(path.GetString()))
    {
        Log(Core::IMessageLog::eError, Concat(shown.GetString(), ": file lies outside the skin folder and is not read"));
        return false;
    }
    if (!whileBeingRead && IsBeingRead(path))
    {
        Log(Core::IMessageLog::eError,
            Concat(shown.GetString(), ": file is being read already and cannot include itself"));
        return false;
    }
    // The chain contains the root file, so the bound counts that too: with a bound of 3, the root
    // and two nested files may be open at once.
    if (static_cast<int>(includeChain.size()) >= SkinLimits::kMaxIncludeDepth)
    {
        Log(Core::IMessageLog::eError, BoundMessage(shown.GetString(), ": inclusions nested more than ",
                                                    SkinLimits::kMaxIncludeDepth, " levels deep; file not read"));
        return false;
    }
    return true;
}

// Strips dot segments as ParseDocument does before it extends the chain. ParseDocument also
// normalizes first, so path should arrive normalized for the two forms to match.
bool CSkinParser::IsBeingRead(const Core::CCharString& path) const
{
    CoreUtilities::CFilePath withoutDots(path.GetString());
    withoutDots.RemoveDotSegments();
    for (const Core::CCharString& reading : includeChain)
        if (reading == withoutDots.GetString())
            return true;
    return false;
}

// Meaningful during a parse, when ParseRoot has set rootFolder.
bool CSkinParser::IsPathAllowed(const char* path) const
{
    const CoreUtilities::CFilePath candidate(path);
    if (candidate.IsInside(rootFolder.GetString()))
        return true;
    for (const Core::CCharString& folder : allowedFolders)
        if (candidate.IsInside(folder.GetString()))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Element dispatch

bool CSkinParser::StartElement(const char* name, Containers::INamedAttributes& attributes)
{
    if (aborted || !ChargeWork())
        return false;
    // A start whose dispatch is still running has no entry on the stack yet. Three open elements
    // and two such starts count as five levels, so templates that instantiate one another cannot
    // slip below the bound.
    if (static_cast<int>(openElements.size()) + startsUnderWay >= SkinLimits::kMaxNesting)
    {
        Abort(BoundMessage("", "Elements are nested more than ", SkinLimits::kMaxNesting,
                           " levels deep: parsing stopped"));
        return false;
    }
    // The name may live in a buffer that the dispatch rewrites (the reader's current element).
    const Core::CCharString ownName(name);
    COpenElement entry;
    bool result = true;
    ++startsUnderWay;
    entry.kind = DispatchStart(ownName.GetString(), attributes, entry, 0, result);
    --startsUnderWay;
    success = success && result;
    // Pushed after the dispatch on purpose. A template that pauses at its splice point has left
    // its own open elements on the stack; the instance's entry goes above them, so its end comes
    // off first and the continued replay then closes the others in turn.
    if (!aborted)
        openElements.push_back(std::move(entry));
    return result;
}

// Decides what a start means; the order of the tests is the rule. Recording comes first, so
// recorded elements are stored with their variables unreplaced, and definitions come before
// templates and handlers. The returned kind tells DispatchEnd what to undo, while result says
// whether the element succeeded; a refused element still needs its kind.
CSkinParser::EOpenElementKind CSkinParser::DispatchStart(const char* name, Containers::INamedAttributes& attributes,
                                                         COpenElement& entry, int definitionsFollowed, bool& result)
{
    if (repeat.recording)
    {
        repeatRecorder.RecordStartElement(name, attributes);
        return eRecorded;
    }
    if (defining)
    {
        // Raised even if the definition is refused below, since DispatchEnd lowers it for each
        // eDefinition.
        ++depth;
        if (startHandlers.count(Core::CCharString(name)) > 0)
        {
            Log(Core::IMessageLog::eError,
                Concat(name, ": you cannot redefine reserved elements. Please choose another name for your "
                             "definition"));
            result = false;
        }
        else if (SubstituteVariables(name, attributes))
            definitions.Define(name, attributes);
        else
            result = false;
        return eDefinition;
    }
    if (recordingTemplate)
    {
        templateRecorder.RecordStartElement(name, attributes);
        return eRecorded;
    }
    if (undefining)
    {
        ++depth;
        definitions.Undefine(name);
        return eUndefinition;
    }
    if (rootElement.GetLength() > 0)
    {
        if (!rootSeen)
        {
            // Holds for the whole parse and not per file: the first element of an included file is
            // treated like any other, and is refused if it bears the root's name.
            rootSeen = true;
            if (rootElement != name)
            {
                Log(Core::IMessageLog::eError,
                    Concat("Invalid file: root element must be '", rootElement.GetString(), "'"));
                result = false;
                return eRefused;
            }
        }
        else if (rootElement == name)
        {
            Log(Core::IMessageLog::eError,
                Concat("Invalid file: '", rootElement.GetString(), "' is reserved for root element"));
            result = false;
            return eRefused;
        }
    }
    if (const char* base = definitions.Expand(name, attributes))
    {
        if (definitionsFollowed >= SkinLimits::kMaxDefinitionChain)
        {
            Log(Core::IMessageLog::eError,
                BoundMessage(name, ": the definitions of this element lead back to it or go more than ",
                             SkinLimits::kMaxDefinitionChain, " levels deep"));
            result = false;
            return eRefused;
        }
        // The definition may be replaced while its base element is handled.
        const Core::CCharString baseName(base);
        // Follows one more step of a chain. If A is defined from B and B from C, A is dispatched
        // as B and then as C with definitionsFollowed at 2. A loop such as A from B from A ends at
        // the bound.
        return DispatchStart(baseName.GetString(), attributes, entry, definitionsFollowed + 1, result);
    }
    // Comes after the definitions have been followed, so that attributes they may add get their
    // variables replaced as well.
    if (!SubstituteVariables(name, attributes))
    {
        result = false;
        return eRefused;
    }
    if (IParsedTemplate* found = templateRecorder.GetTemplates().Find(name))
    {
        if (found->GetInstantiationDepth() >= SkinLimits::kMaxTemplateRecursion)
        {
            Log(Core::IMessageLog::eWarning,
                Concat("Recursion detected: '", name, " has been recursively instantiated more than 256 times."));
            // Although logged as a warning, this makes the parse fail. The entry has no paused
            // replay, so its end does nothing.
            result = false;
            return eTemplateInstance;
        }
        // The element itself was charged in StartElement; the instance is charged on top of that.
        if (!ChargeWork())
        {
            result = false;
            return eRefused;
        }
        // Gives the replay a level of its own for local variables. From depth 4 it runs at 5; back
        // at 4, PopLocalVariables removes those noted at 5 or deeper.
        ++depth;
        // A replay that ran to its end yields null; one that paused is kept in the entry until the
        // element's end.
        entry.pausedReplay.reset(found->Instantiate(attributes, *this));
        --depth;
        PopLocalVariables();
        return eTemplateInstance;
    }
    if (contentRecorder != nullptr && recordedDepth >= 0)
    {
        // Content is recorded at this late point, after definitions, variables and templates are
        // resolved, unlike template and repeat bodies.
        ++recordedDepth;
        contentRecorder->RecordStartElement(name, attributes);
        return eContentRecorded;
    }
    ++depth;
    // Keeps the name reached through the definitions. The end tag brings the name as written, by
    // which the base element's end handler would not be found.
    entry.name = name;
    // The kind is eHandled even when the handler fails, so the end handler still runs and depth is
    // lowered again.
    result = ExecuteStartHandler(name, attributes);
    return eHandled;
}

bool CSkinParser::EndElement(const char* name)
{
    if (aborted)
        return false;
    const Core::CCharString ownName(name);
    // Recorded elements are recognised by the recorder's state; the element that opened the
    // recording goes on to its end handler.
    const bool repeatBody = repeat.recording && repeatRecorder.GetOpenElementCount() != 1
        && !(ownName == "REPEAT" && repeatRecorder.GetNestedDefinitionCount() < 1);
    // The same test for templates. An end belongs to the recording unless it closes the element
    // that began it: either one element is left open in the recorder, or the end is named TEMPLATE
    // with no nested definition open. Repeats are tested first, as in DispatchStart.
    const bool templateBody = !repeatBody && recordingTemplate && templateRecorder.GetOpenElementCount() != 1
        && !(ownName == "TEMPLATE" && templateRecorder.GetNestedDefinitionCount() < 1);
    // An end whose start was never dispatched has nothing to undo.
    if (openElements.empty())
        return true;
    // Taken off the stack before the dispatch, because an end handler or a continued replay may
    // start elements of its own. Those would push onto the stack, possibly moving its storage and
    // leaving a reference into it dangling.
    COpenElement entry = std::move(openElements.back());
    openElements.pop_back();
    if (repeatBody || templateBody)
    {
        (repeatBody ? repeatRecorder : templateRecorder).RecordEndElement(ownName.GetString());
        return true;
    }
    const bool result = DispatchEnd(entry, ownName.GetString());
    success = success && result;
    return result;
}

// Goes by the kind noted at the start and not by the current flags, which may have changed in
// between. The element that switched defining on was handled as eHandled, so its end reaches its
// handler although defining is now true.
bool CSkinParser::DispatchEnd(COpenElement& entry, const char* name)
{
    switch (entry.kind)
    {
    case eRecorded:
    case eRefused:
        return true;
    case eDefinition:
    case eUndefinition:
        --depth;
        PopLocalVariables();
        return true;
    case eTemplateInstance:
        // The rest of a replay that paused at its splice point comes now.
        if (entry.pausedReplay != nullptr)
            entry.pausedReplay->Continue();
        return true;
    case eContentRecorded:
        // The recording may have been stopped, or begun anew with a count of 0, since this element
        // started; its end is then left out.
        if (contentRecorder != nullptr && recordedDepth >= 1)
        {
            --recordedDepth;
            contentRecorder->RecordEndElement(name);
        }
        return true;
    case eHandled:
        break;
    }
    const bool result = ExecuteEndHandler(entry.name.GetString());
    // Lowered after the end handler, which can thus still use the element's local variables.
    --depth;
    PopLocalVariables();
    return result;
}

// An unknown element does not fail the parse, and its children are dispatched as usual.
bool CSkinParser::ExecuteStartHandler(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    const CStartHandlers::iterator found = startHandlers.find(Core::CCharString(name));
    if (found != startHandlers.end())
        return found->second->Execute(attributes);
    // A misspelt or misplaced element is the skin author's to know of: a warning, shown by default.
    if (reportUnknownElements)
        Log(Core::IMessageLog::eWarning, Concat("Skipping '", name, "': unknown tag"));
    return true;
}

// Having no end handler is normal and counts as success, without a message.
bool CSkinParser::ExecuteEndHandler(const char* name)
{
    const CEndHandlers::iterator found = endHandlers.find(Core::CCharString(name));
    return found == endHandlers.end() || found->second->Execute();
}

// Replaces variables in the attribute values in place. The bound applies to the result, so a short
// value that names a long variable several times can be refused.
bool CSkinParser::SubstituteVariables(const char* name, Containers::INamedAttributes& attributes)
{
    bool tooLong = false;
    Containers::SubstituteAttributeVariables(variables, attributes, '$', SkinLimits::kMaxAttributeLength, tooLong);
    if (tooLong)
        Log(Core::IMessageLog::eError,
            BoundMessage(name, ": an attribute value grows beyond ", SkinLimits::kMaxAttributeLength,
                         " characters once variables are substituted; element refused"));
    return !tooLong;
}

// Stops at the first variable that is not deeper than depth, which relies on their being noted in
// order of depth. With entries at 2, 3 and 5 and depth 3, only the last is removed.
void CSkinParser::PopLocalVariables()
{
    while (!localVariables.empty() && localVariables.back().depth > depth)
    {
        variables.Remove(localVariables.back().name.GetString());
        localVariables.pop_back();
    }
}

// ---------------------------------------------------------------------------------------------
// Recorded content

void CSkinParser::StartRecordingContent(void* userData)
{
    if (contentRecorder != nullptr)
        return;
    // A recorder of its own keeps this content out of templateRecorder, where DispatchStart would
    // find it by name as a template.
    contentRecorder.reset(new CTemplateParser(nullptr, nullptr, nullptr));
    Containers::CNamedAttributes id;
    id.SetValue("id", "RecordedContent");
    contentRecorder->BeginTemplate(id);
    recordingUserData = userData;
    recordedDepth = 0;
}

// Ends the recording and hands the template to the caller, with the pointer given at the start.
// When nothing is being recorded, both are null.
IParsedTemplate* CSkinParser::StopRecordingContent(void** userData)
{
    if (userData != nullptr)
        *userData = nullptr;
    if (contentRecorder == nullptr)
        return nullptr;
    contentRecorder->EndTemplate();
    // Has to come before the reset below, which destroys the recorder and what is still in its
    // collection.
    IParsedTemplate* recorded = contentRecorder->GetTemplates().Remove("RecordedContent");
    contentRecorder.reset();
    if (userData != nullptr)
        *userData = recordingUserData;
    recordingUserData = nullptr;
    return recorded;
}

// Both strings are written even if the first fails, in the order in which DeSerialize reads them.
bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool rootWritten = stream.WriteString("rootFilePath", parser->rootFolder.GetString());
    return stream.WriteString("currentFile", parser->currentFile.GetString()) && rootWritten;
}

// Both strings are read and attached before the result is formed, so a failure of one does not
// keep the other from being taken over.
bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* root = nullptr;
    char* file = nullptr;
    const bool rootRead = stream.ReadString("rootFilePath", root);
    const bool fileRead = stream.ReadString("currentFile", file);
    parser->rootFolder.Attach(root);
    parser->currentFile.Attach(file);
    return rootRead && fileRead;
}

// ---------------------------------------------------------------------------------------------
// XML reader callbacks

void CSkinParser::characters(const XMLCh* const, const XMLSize_t)
{
}

// Left empty because the reader of an included file calls it as well; clearing anything here would
// wipe the state of the file around it.
void CSkinParser::resetDocument()
{
}

// Empty for the same reason: success must keep the errors of files read earlier.
void CSkinParser::resetErrors()
{
}

// The locator belongs to the reader and is valid only as long as that lives; ReadDocument clears
// the pointer afterwards.
void CSkinParser::setDocumentLocator(const xercesc::Locator* const documentLocator)
{
    locator = documentLocator;
}

// Converts name and attributes to UTF-8 and passes them on. The qualified name is used, so a
// namespace prefix stays part of the element name. The result of StartElement can be dropped,
// since success and aborted already carry it.
void CSkinParser::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qualifiedName,
                               const xercesc::Attributes& xmlAttributes)
{
    Core::CCharString name;
    XercesSupport::ToUtf8(qualifiedName, name);
    currentElementName.Assign(name);
    CXMLNamedAttributes attributes;
    const XMLSize_t count = xmlAttributes.getLength();
    for (XMLSize_t i = 0; i < count; ++i)
        attributes.AddXMLAttribute(xmlAttributes.getQName(i), xmlAttributes.getValue(i));
    StartElement(name.GetString(), attributes);
}

void CSkinParser::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qualifiedName)
{
    Core::CCharString name;
    XercesSupport::ToUtf8(qualifiedName, name);
    EndElement(name.GetString());
}

void CSkinParser::error(const xercesc::SAXParseException& exception)
{
    success = false;
    LogReaderMessage(Core::IMessageLog::eError, exception);
}

// Returns instead of throwing. Elements left open by the broken file are removed by
// DropOpenElements.
void CSkinParser::fatalError(const xercesc::SAXParseException& exception)
{
    success = false;
    LogReaderMessage(Core::IMessageLog::eError, exception);
}

// success is left alone, so a warning does not fail the parse.
void CSkinParser::warning(const xercesc::SAXParseException& exception)
{
    LogReaderMessage(Core::IMessageLog::eWarning, exception);
}

// Answers each request with an empty source, so that nothing is opened, and marks the parse as
// failed. The reader takes ownership of the returned object, hence new; the static buffer is not
// adopted and outlives it.
xercesc::InputSource* CSkinParser::resolveEntity(const XMLCh* const, const XMLCh* const systemId)
{
    static const XMLByte kNothing[1] = {0};
    static const XMLCh kNoName[1] = {0};
    Core::CCharString entity;
    XercesSupport::ToUtf8(systemId, entity);
    Log(Core::IMessageLog::eError, Concat(entity.GetString(), ": external entities are not read"));
    success = false;
    return new xercesc::MemBufInputSource(kNothing, 0, systemId != nullptr ? systemId : kNoName, false);
}

// Checks an entity where it is declared, before any use can multiply its text.
void CSkinParser::internalEntityDecl(const XMLCh* const name, const XMLCh* const value)
{
    const XMLSize_t bound = static_cast<XMLSize_t>(SkinLimits::kMaxEntityLength);
    if (value == nullptr || xercesc::XMLString::stringLen(value) <= bound)
        return;
    Core::CCharString entity;
    XercesSupport::ToUtf8(name, entity);
    Abort(BoundMessage(entity.GetString(), ": entity text longer than ", SkinLimits::kMaxEntityLength,
                       " characters: parsing stopped"));
}

// ---------------------------------------------------------------------------------------------
// Messages

void CSkinParser::Log(int type, const Core::CCharString& message)
{
    locatedLog.AddMessage(type, message.GetString(), 0);
}

// Definitions and recorders are given this same log, so their messages get the file and line in
// front too. Without a target, messages are dropped.
void CSkinParser::CLocatedLog::AddMessage(int type, const char* text, unsigned int level)
{
    if (target == nullptr)
        return;
    Core::CCharString where;
    if (!parser.Locate(where))
    {
        target->AddMessage(type, text, level);
        return;
    }
    where.Append(text);
    target->AddMessage(type, where.GetString(), level);
}

// The reader's messages are at the line the reader gives; nothing else of their text is needed.
void CSkinParser::LogReaderMessage(int type, const xercesc::SAXParseException& exception)
{
    Core::CCharString text;
    XercesSupport::ToUtf8(exception.getMessage(), text);
    LogAtLine(type, static_cast<int>(exception.getLineNumber()), text);
}

// reportedLine overrides the locator for this one message; 0 means that no line is set, so it has
// to be put back afterwards.
void CSkinParser::LogAtLine(int type, int line, const Core::CCharString& message)
{
    reportedLine = line;
    Log(type, message);
    reportedLine = 0;
}

bool CSkinParser::Locate(Core::CCharString& where) const
{
    if ((locator == nullptr && reportedLine <= 0) || currentFile.GetLength() == 0)
        return false;
    // The reported line wins, because during CheckUtf8 the locator may still point into the
    // including file.
    const int line = reportedLine > 0 ? reportedLine : static_cast<int>(locator->getLineNumber());
    Core::CCharString number;
    CoreUtilities::IntToString(line, number, false);
    CoreUtilities::CFilePath file(currentFile.GetString());
    file.MakeRelative(rootFolder.GetString());
    where.Assign(file.GetString());
    where.Append(", line ");
    where.Append(number);
    where.Append(": ");
    return true;
}

Core::CCharString CSkinParser::Shown(const char* path) const
{
    // The root file itself is named in full: nothing names where it lies.
    if (locator == nullptr)
        return Core::CCharString(path);
    CoreUtilities::CFilePath shown(path);
    shown.MakeRelative(rootFolder.GetString());
    return Core::CCharString(shown.GetString());
}

} // namespace SkinEngine
} // namespace Zelvo
