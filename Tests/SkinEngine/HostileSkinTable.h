/*
 * Builds a table of skins that strain a loader, with the helpers that make their contents and put
 * them on disk. HostileSkinCases() composes the XML with Skin() and Repeated() and the images with
 * PNGHeaderOnly(), and InstallHostileCase() writes one chosen case and returns the path to open.
 * Nothing here opens a skin: the caller does that and compares the result with the case's outcome
 * and message, and can hold PeakResidentKilobytes() against the limit. Cases share file names such
 * as "skin.xml", so two of them installed in one folder would overwrite each other.
 */
#pragma once

// A table of hostile skins, as users might install them: each case is a few files written into a
// folder of its own, and the skin file to open (usually the first file). The skin window's tests
// open them directly, the plug-in editor's tests install them as the global skin and as the
// factory default skin, the host's tests run them through tessel-host. Each case either opens or
// is refused, within kMaxResidentKilobytes, never crashing nor hanging; where a case names a
// message, the report says it, and every report fits an alert (kMaxReportLength).

#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace HostileSkinTest {

// Peak resident memory of the whole program, sanitizer shadow included.
const long kMaxResidentKilobytes = 3L * 1024 * 1024;
// Characters of one message box: a report lists its problems in a sentence each.
const std::size_t kMaxReportLength = 4000;

// Wraps data as one PNG chunk: length, type, data, checksum. The length counts the data alone,
// without the four letters of the type, and empty data is valid, as for IEND.
inline std::string Chunk(const char* type, const std::string& data)
{
    std::string chunk;
    // PNG numbers are big-endian, so the highest byte goes first: 13 bytes of data give 0, 0, 0,
    // 13.
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(data.size() >> shift));
    // The checksum covers the type and the data but not the length, hence the separate string.
    const std::string body = type + data;
    chunk += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(crc >> shift));
    return chunk;
}

// A well-formed PNG header claiming the size, with almost no image data.
inline std::string PNGHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    // Width and height take four bytes each, highest first: 100000 is 0x186A0 and is written as 00
    // 01 86 A0.
    std::string ihdr;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<char>(v >> shift));
    // The count of 5 is needed because the literal contains zero bytes; without it the string
    // would end at the first of them and the header would be too short.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    // Chunk() computes correct checksums, so a reader finds no damage in the header. The only
    // thing wrong is the claimed size against the few bytes of image data, which is what the
    // oversized and lying PNG cases rely on.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
           Chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + Chunk("IEND", "");
}

// A sound 8 x 32 grey RGB image: four 8 x 8 frames of a film strip.
inline std::string KnobPNG()
{
    const int width = 8;
    const int height = 32;
    // PNG rows start with a filter byte, here 0 for unfiltered, followed by 8 x 3 colour bytes.
    // That makes 25 bytes a row and 800 for the 32 rows.
    std::string raw;
    for (int y = 0; y < height; ++y)
        raw += std::string(1, '\0') + std::string(width * 3, static_cast<char>(200));
    // compressBound() gives the worst case for the buffer, and compress() then replaces size with
    // the length really used. Without the resize below, unused bytes would end up in the IDAT
    // chunk.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string ihdr;
    for (std::uint32_t v : {std::uint32_t(width), std::uint32_t(height)})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<char>(v >> shift));
    // Eight bits per channel in RGB, matching the three bytes per pixel written above. The
    // explicit count again keeps the zero bytes.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", packed) + Chunk("IEND", "");
}

inline std::string Skin(const std::string& body, const std::string& attributes = "width=\"200\" height=\"100\"")
{
    return "<SKIN " + attributes + "><PARAM id=\"gain\" max=\"1\"/><CURVE id=\"shape\"/>" + body + "</SKIN>";
}

// Deep nesting comes from joining two calls with the same count, one for the opening tags and one
// for the closing tags. A count of zero or less gives an empty string.
inline std::string Repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// What the caller should expect from opening a case. eEither accepts both results, so such a case
// checks only that opening comes to an end within the limits.
enum EOutcome
{
    eOpens,
    eRefused,
    eEither // what matters is that it ends
};

// One row of the table, initialised by position. The members after outcome have defaults and may
// be left off, but a row that sets message must also write a skinPath, usually "", to get that
// far, and a row that sets generated must write both.
struct SHostileCase
{
    const char* name;
    // Files below the case's folder; the first is the skin opened, unless skinPath is given.
    std::vector<std::pair<std::string, std::string>> files;
    EOutcome outcome;
    // Below the case's folder ("" for the first file), or absolute when it begins with "/".
    std::string skinPath = "";
    // Part of what the report says, when the case is about a message.
    const char* message = nullptr;
    // Written when the case is installed, so that a large file is not held in the table:
    // (name, bytes, times) writes the bytes that many times.
    struct SGenerated
    {
        // Relative to the case's folder, like the names in files.
        std::string name;
        std::string bytes;
        // Zero means that the case has no generated file; InstallHostileCase() tests this member
        // and not the name.
        int times = 0;
    } generated = {};
};

// The peak is a high-water mark of the process and never falls, so a case run after others in the
// same process inherits their peak. Linux reports ru_maxrss in kilobytes, the unit of the limit.
// If getrusage() failed, the zeroed struct would give 0.
inline long PeakResidentKilobytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The cases. Each case's folder holds "knob.png" (KnobPNG), and the folder above it "outside.png".
inline std::vector<SHostileCase> HostileSkinCases()
{
    // Both fragments stop in mid-tag on purpose. A case adds further attributes to knob and closes
    // it with "/>", or with ">" to put children inside; includeOf ends within the quotes and needs
    // the file name and the closing quote.
    const std::string knob = "<IMAGE_PARAM_KNOB param_id=\"gain\" image=\"knob.png\" ";
    const std::string includeOf = "<INCLUDE file=\"";
    return {
        {"huge sizes",
         {{"skin.xml", Skin("<ROW width=\"2000000000\" height=\"-7\"><CELL width=\"1e30\" height=\"1e30\"/>"
                            "<IMAGE image=\"knob.png\" width=\"2147483647\" height=\"2147483647\"/></ROW>",
                            "width=\"2000000000\" height=\"2000000000\"")}},
         eEither},
        {"images_count 0 and below",
         {{"skin.xml", Skin(knob + "images_count=\"0\"/>" + knob + "images_count=\"-5\"/>" +
                            "<IMAGE_PARAM_METER param_id=\"gain\" image=\"knob.png\" images_count=\"0\"/>"
                            "<IMAGE_PARAM_BUTTON param_id=\"gain\" image=\"knob.png\" images_count=\"0\"/>")}},
         eEither},
        {"images_count 2^31 - 1", {{"skin.xml", Skin(knob + "images_count=\"2147483647\"/>")}}, eEither},
        {"positions_count 2^31",
         {{"skin.xml", Skin("<IMAGE_PARAM_SLIDER param_id=\"gain\" image=\"knob.png\" positions_count=\"2147483648\"/>"
                            "<CURVE_GRAPH curve_id=\"shape\" width=\"100\" height=\"50\" positions_count=\"2147483648\"/>"
                            "<CURVE_GRAPH curve_id=\"shape\" width=\"100\" height=\"50\" positions_count=\"-1\"/>")}},
         eEither},
        {"sample_rate 1e9, 0, -1 and NaN",
         {{"skin.xml", Skin("<CURVE_GRAPH curve_id=\"shape\" width=\"100\" height=\"50\" sample_rate=\"1e9\"/>"
                            "<CURVE_GRAPH curve_id=\"shape\" width=\"100\" height=\"50\" sample_rate=\"0\"/>"
                            "<CURVE_GRAPH curve_id=\"shape\" width=\"100\" height=\"50\" sample_rate=\"-1\"/>"
                            "<CURVE_GRAPH curve_id=\"shape\" width=\"100\" height=\"50\" sample_rate=\"nan\"/>")}},
         eEither},
        {"NaN and infinite variables",
         {{"skin.xml", Skin("<VARIABLE id=\"w\" formula=\"0/0\"/><VARIABLE id=\"h\" formula=\"1/0\"/>"
                            "<CELL width=\"$w$\" height=\"$h$\"/>")}},
         eEither},
        {"NaN and infinite formula objects",
         {{"skin.xml", Skin("<FORMULA_PARAM id=\"nan\" formula=\"0/0\"/><FORMULA_PARAM id=\"inf\" formula=\"-1/0\"/>"
                            "<FORMULA_CURVE id=\"wild\" formula=\"x/0 + sqrt(-1)\"/>"
                            "<IMAGE_PARAM_METER param_id=\"nan\" image=\"knob.png\" images_count=\"4\"/>"
                            "<IMAGE_PARAM_METER param_id=\"inf\" image=\"knob.png\" images_count=\"4\"/>"
                            "<PARAM_TEXT param_id=\"nan\"/><PARAM_TEXT param_id=\"inf\"/>"
                            "<CURVE_GRAPH curve_id=\"wild\" width=\"100\" height=\"50\"/>")}},
         eEither},
        {"parameters of NaN and infinite ranges",
         {{"skin.xml", Skin("<PARAM id=\"p\" min=\"nan\" max=\"inf\" default=\"nan\"/>"
                            "<PARAM id=\"q\" min=\"-inf\" max=\"-inf\" default=\"1e38\"/>"
                            "<IMAGE_PARAM_KNOB param_id=\"p\" image=\"knob.png\"/><PARAM_TEXT param_id=\"p\"/>"
                            "<IMAGE_PARAM_SLIDER param_id=\"q\" image=\"knob.png\"/><PARAM_TEXT param_id=\"q\"/>")}},
         eEither},
        {"tooltips inside widgets",
         {{"skin.xml", Skin(knob + "><PARAM_TOOLTIP param_id=\"gain\"/><TOOLTIP text=\"tip\"/></IMAGE_PARAM_KNOB>" +
                            "<ROW><TOOLTIP text=\"row\"/>" + knob + "/></ROW>")}},
         eOpens},
        {"nested VIEW_3D",
         {{"skin.xml", Skin(Repeated("<VIEW_3D width=\"50\" height=\"50\">", 40) + Repeated("</VIEW_3D>", 40))}},
         eEither},
        {"duplicate ids",
         {{"skin.xml", Skin("<PARAM id=\"gain\" max=\"2\"/><CURVE id=\"gain\"/><STRING id=\"gain\"/>" + knob + "id=\"k\"/>" +
                            knob + "id=\"k\"/>")}},
         eRefused},
        {"widget ids used twice", {{"skin.xml", Skin(knob + "id=\"k\"/>" + knob + "id=\"k\"/>")}}, eEither},
        {"missing ids",
         {{"skin.xml", Skin("<PARAM_TEXT param_id=\"nowhere\"/><CURVE_GRAPH curve_id=\"nothing\" width=\"10\" height=\"10\"/>"
                            "<IMAGE_ACTION_BUTTON action_id=\"ghost\" image=\"knob.png\"/>")}},
         eRefused},
        {"an image outside the skin folder", {{"skin.xml", Skin("<IMAGE image=\"../outside.png\"/>")}}, eRefused},
        {"an image by absolute path elsewhere", {{"skin/skin.xml", Skin("<IMAGE image=\"/etc/passwd\"/>")}}, eRefused},
        {"a font outside the skin folder",
         {{"skin.xml", Skin("<LOAD_FONT file=\"../../../../../../usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\"/>")}},
         eRefused},
        {"an include outside the skin folder", {{"skin/skin.xml", Skin(includeOf + "../../sound/skin.xml\"/>")}}, eRefused},
        {"a file including itself", {{"skin.xml", Skin(includeOf + "skin.xml\"/>")}}, eRefused},
        {"an include cycle",
         {{"skin.xml", Skin(includeOf + "a.xml\"/>")},
          {"a.xml", "<COLUMN>" + includeOf + "b.xml\"/></COLUMN>"},
          {"b.xml", "<COLUMN>" + includeOf + "./a.xml\"/></COLUMN>"}},
         eRefused},
        {"a 100000 x 100000 PNG header",
         {{"skin.xml", Skin("<IMAGE image=\"bomb.png\"/>", "background_image=\"bomb.png\"")}, {"bomb.png", PNGHeaderOnly(100000, 100000)}},
         eRefused},
        {"images that are no PNG",
         {{"skin.xml", Skin("<IMAGE image=\"text.png\"/><IMAGE image=\"empty.png\"/><IMAGE image=\"missing.png\"/>")},
          {"text.png", "not an image"},
          {"empty.png", ""}},
         eRefused},
        {"entity expansion",
         {{"skin.xml", "<!DOCTYPE SKIN [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                       "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                       "<SKIN><TEXT value=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"/></SKIN>"}},
         eRefused},
        {"elements nested 100000 deep",
         {{"skin.xml", Skin(Repeated("<ROW>", 100000) + Repeated("</ROW>", 100000))}},
         eRefused},
        {"a repeat of 2^31 items", {{"skin.xml", Skin("<REPEAT count=\"2147483647\"><CELL/></REPEAT>")}}, eRefused},
        {"the skin file is a folder", {{"sub/empty.txt", ""}}, eRefused, "sub/"},
        {"the skin file is a folder above", {{"sub/empty.txt", ""}}, eRefused, "sub/../"},
        {"the skin file is no XML", {{"skin.png", PNGHeaderOnly(4, 4)}}, eRefused},
        {"the skin file is endless", {}, eRefused, "/dev/zero"},
        {"the skin file is missing", {}, eRefused, "nothing.xml"},
        {"malformed XML", {{"skin.xml", "<SKIN width=\"200\" height=\"100\">\n<ROW>\n</SKIN>"}}, eRefused, "",
         "skin.xml, line 3: expected end of tag 'ROW'"},
        {"a missing include", {{"skin.xml", Skin("\n" + includeOf + "parts/gone.xml\"/>")}}, eRefused, "",
         "skin.xml, line 2: parts/gone.xml: file does not exist"},
        {"a negative size", {{"skin.xml", Skin("", "width=\"-5\" height=\"100\"")}}, eRefused, "",
         "SKIN width: \"-5\" is not a size in pixels"},
        {"sizes that are no numbers", {{"skin.xml", Skin("", "width=\"nan\" height=\"12px\"")}}, eRefused, "",
         "SKIN height: \"12px\" is not a size in pixels"},
        {"a skin larger than any screen", {{"skin.xml", Skin("", "width=\"100000\" height=\"100000\"")}}, eRefused, "",
         "SKIN width: 100000 pixels is larger than any screen"},
        {"a layout larger than any screen", {{"skin.xml", Skin("<CELL width=\"16000\" height=\"9000\"/>", "")}},
         eRefused, "", "larger than any screen"},
        {"a PNG lying about its size",
         {{"skin.xml", Skin("<IMAGE image=\"lie.png\"/>", "background_image=\"lie.png\"")},
          {"lie.png", PNGHeaderOnly(8192, 8192)}},
         eRefused, "", "cannot hold the 8192 x 8192 pixels it claims"},
        {"a missing background image", {{"skin.xml", Skin("", "background_image=\"gone.png\"")}}, eRefused, "",
         "gone.png"},
        {"a division by zero",
         {{"skin.xml", Skin("<VARIABLE id=\"w\" formula=\"250 / (1 - 1)\"/><CELL width=\"$w$\"/>")}}, eRefused, "",
         "w: the formula '250 / (1 - 1)' divides by zero."},
        {"a formula nested 10000 deep",
         {{"skin.xml", Skin("<VARIABLE id=\"w\" formula=\"" + Repeated("(", 10000) + "1" + Repeated(")", 10000) +
                            "\"/>")}},
         eRefused, "", "is nested more than 128 levels deep"},
        {"elements nested 10000 deep", {{"skin.xml", Skin(Repeated("<ROW>", 10000) + Repeated("</ROW>", 10000))}},
         eRefused, "", "levels deep: parsing stopped"},
        {"an unknown element", {{"skin.xml", Skin("\n<FLUX_CAPACITOR/>")}}, eOpens, "",
         "skin.xml, line 2: Skipping 'FLUX_CAPACITOR': unknown tag"},
        {"an unknown parameter", {{"skin.xml", Skin(knob + "/>" + "<IMAGE_PARAM_KNOB param_id=\"nosuch\" image=\"knob.png\"/>")}},
         eRefused, "", "nosuch"},
        {"bytes that are not UTF-8",
         {{"skin.xml", Skin("\n<CELL/>\n<CELL/>\n<CELL/>\n<CELL/>\n<CELL/>\n<CELL/>\n<CELL/>\n<TEXT value=\"caf\xE9\"/>")}},
         eRefused, "", "skin.xml, line 9: byte 0xE9 at column 17 is not UTF-8 text"},
        {"a 50 MB skin", {}, eRefused, "", "file is larger than", {"big.xml", Repeated("<CELL/>", 1 << 14), 460}},
    };
}

// Creates the parent folders first, so names such as "skin/skin.xml" or "sub/empty.txt" need no
// preparation. An existing file is replaced.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given, which the PNG data depends on. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the case's files, "knob.png" and "../outside.png" below caseFolder (ending in "/"); the
// path of the skin file to open.
inline std::string InstallHostileCase(const SHostileCase& c, const std::string& caseFolder)
{
    // Written before the case's own files, so a case that lists a "knob.png" would replace this
    // one.
    WriteFile(caseFolder + "knob.png", KnobPNG());
    // The first parent_path() only removes the trailing slash and the second goes up a level:
    // "/t/case/" becomes "/t/case" and then "/t". Without the slash the image would land one
    // folder too high, and the joined names below would be wrong too.
    WriteFile(std::filesystem::path(caseFolder).parent_path().parent_path() / "outside.png", KnobPNG());
    // These are written even when skinPath is set: "sub/" and "sub/../" lead somewhere only
    // because "sub/empty.txt" creates that folder.
    for (const auto& [name, text] : c.files)
        WriteFile(caseFolder + name, text);
    // A generated file takes precedence: its path is returned whatever files and skinPath say.
    if (c.generated.times > 0)
    {
        std::ofstream file(caseFolder + c.generated.name, std::ios::binary);
        // The root element is written here and not by Skin(), so "gain" and "shape" are not
        // declared in a generated skin.
        file << "<SKIN>";
        // Only one block is held in memory. For "big.xml" it is 7 bytes x 16384 = 114688 bytes,
        // and 460 of them make 52756480 bytes, a little over 50 MB.
        for (int i = 0; i < c.generated.times; ++i)
            file << c.generated.bytes;
        file << "</SKIN>";
        // The stream is closed as the block is left, so the whole file is written out before the
        // caller can open the path.
        return caseFolder + c.generated.name;
    }
    // An absolute path such as "/dev/zero" is passed on untouched, while "sub/" or "nothing.xml"
    // is appended to the case's folder.
    if (!c.skinPath.empty())
        return c.skinPath[0] == '/' ? c.skinPath : caseFolder + c.skinPath;
    // The first file in the list is the skin. A case with no files, no skinPath and nothing
    // generated gets the name of a file that is not written here.
    return c.files.empty() ? caseFolder + "missing.xml" : caseFolder + c.files.front().first;
}

} // namespace HostileSkinTest
