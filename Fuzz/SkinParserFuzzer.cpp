// Feeds arbitrary skin text to the skin parser, as a user-installed skin file would arrive. The
// text is parsed from memory as a file of a folder that does not exist, so inclusions find nothing
// to read; handlers record content, replay it and look up file attributes, as the GUI builder's do.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Zelvo/Core/Commands.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/SkinEngine/SkinParser.h"

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

// Counts what a replay emits.
class CCountingHandler : public IParserElementHandler
{
public:
    bool StartElement(const char*, Containers::INamedAttributes&) override
    {
        ++count;
        return true;
    }
    bool EndElement(const char*) override { return true; }

    int count = 0;
};

// The handlers of a skin vocabulary: COLLECTION records its content and replays it when it ends,
// IMAGE resolves its file attributes.
class CVocabulary
{
public:
    explicit CVocabulary(CSkinParser& parser) : parser(&parser)
    {
        typedef Core::TArgReturnCommand<CVocabulary, bool, const Containers::IConstNamedAttributes&> CStart;
        parser.RegisterStartHandler("COLLECTION", new CStart(this, &CVocabulary::OnCollection));
        parser.RegisterEndHandler("COLLECTION",
                                  new Core::TReturnCommand<CVocabulary, bool>(this, &CVocabulary::OnCollectionEnd));
        parser.RegisterStartHandler("IMAGE", new CStart(this, &CVocabulary::OnImage));
    }

private:
    bool OnCollection(const Containers::IConstNamedAttributes&)
    {
        parser->StartRecordingContent(this);
        return true;
    }

    bool OnCollectionEnd()
    {
        void* userData = nullptr;
        const std::unique_ptr<IParsedTemplate> recorded(parser->StopRecordingContent(&userData));
        if (recorded == nullptr)
            return true;
        CCountingHandler counter;
        Containers::CNamedAttributes parameters;
        parameters.SetValue("index", "0");
        const std::unique_ptr<IParsedTemplateInstance> paused(recorded->Instantiate(parameters, counter));
        if (paused != nullptr)
            paused->Continue();
        return userData == this;
    }

    bool OnImage(const Containers::IConstNamedAttributes& attributes)
    {
        CNameParts parts(2);
        parts[0] = "image";
        parts[1] = "_on";
        CNameParts suffixes(1);
        suffixes[0] = "_mask";
        std::unique_ptr<char[]> found(parser->FindFileAttribute(attributes, parts));
        found.reset(parser->FindFileAttributeWithSuffix(attributes, parts, suffixes));
        found.reset(parser->GetFilePathAttributeWithSuffix(attributes, "image", "_off", "_x"));
        return true;
    }

    CSkinParser* parser;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.SetRootElement("SKIN");
    CVocabulary vocabulary(parser);
    parser.ParseText("/zelvo-fuzz-nowhere/skin.xml", reinterpret_cast<const char*>(data), size);
    return 0;
}
