/*
 * Brings up the XML library through a function-local static and converts text between the
 * library's XMLCh strings and UTF-8. The converters catch every exception of the transcoding
 * itself and give back an empty text, so a caller cannot tell a failed conversion from an empty
 * input.
 */
#include "Zelvo/SkinEngine/XercesSupport.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstring>

namespace Zelvo {
namespace SkinEngine {
namespace XercesSupport {

namespace {

const char kUtf8[] = "UTF-8";

// Lives from the first parse of the process to the module's unloading. The library counts
// initialisations, so several modules of one process may each hold one.
class CLibrary
{
public:
    CLibrary()
    {
        try
        {
            // A failure is swallowed so that the flag stays false: the destructor then skips
            // Terminate, which would otherwise undo an initialisation that never succeeded.
            xercesc::XMLPlatformUtils::Initialize("en_US");
            initialized = true;
        }
        catch (const xercesc::XMLException&)
        {
        }
    }

    ~CLibrary()
    {
        if (initialized)
            xercesc::XMLPlatformUtils::Terminate();
    }

    bool IsInitialized() const { return initialized; }

private:
    bool initialized = false;
};

} // namespace

bool Initialize()
{
    // The language lets one thread construct this while others wait. As the constructor catches
    // the library's exception, the object counts as built and a failed attempt is not repeated.
    static CLibrary library;
    return library.IsInitialized();
}

void ToUtf8(const XMLCh* text, Core::CCharString& out)
{
    ToUtf8(text, text != nullptr ? xercesc::XMLString::stringLen(text) : 0, out);
}

void ToUtf8(const XMLCh* text, std::size_t length, Core::CCharString& out)
{
    // Emptied before the test, so that null or empty input does not leave the caller's earlier
    // text in place.
    out.Empty(false);
    if (text == nullptr || length == 0)
        return;
    try
    {
        xercesc::TranscodeToStr converted(text, length, kUtf8);
        out.Append(reinterpret_cast<const char*>(converted.str()), static_cast<int>(converted.length()), false);
    }
    catch (...)
    {
        out.Empty(false);
    }
}

std::unique_ptr<XMLCh[]> FromUtf8(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    try
    {
        const XMLByte* bytes = reinterpret_cast<const XMLByte*>(text != nullptr ? text : "");
        xercesc::TranscodeFromStr converted(bytes, length, kUtf8);
        // The transcoder frees its buffer at the end of this block, so the text is copied; 3
        // converted units need an array of 4 with the terminator.
        std::unique_ptr<XMLCh[]> copy(new XMLCh[converted.length() + 1]);
        std::memcpy(copy.get(), converted.str(), converted.length() * sizeof(XMLCh));
        copy[converted.length()] = 0;
        return copy;
    }
    catch (...)
    {
        std::unique_ptr<XMLCh[]> empty(new XMLCh[1]);
        empty[0] = 0;
        return empty;
    }
}

} // namespace XercesSupport
} // namespace SkinEngine
} // namespace Zelvo
