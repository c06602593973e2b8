// Skins are files users install: a table of hostile skins, each opened in a skin window as the
// plug-in editor opens its skin (pre-parse, then open in a real window). Each one either opens or
// is refused with its report shown, within a bounded time and memory, never a crash or a hang; a
// refused skin leaves the window able to open a sound skin at once, as the editor's fallback does.

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include "Graphics/GraphicsTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"

#include <sys/resource.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace NativeWidgetsTest;
using Zelvo::SkinEngine::CGUISkinWindow;

// Generous: a case takes well under a second in an optimised build.
const double kMaxSecondsPerCase = 120.0;
// Peak resident memory of the whole program, sanitizer shadow included.
const long kMaxResidentKilobytes = 3L * 1024 * 1024;

std::string Chunk(const char* type, const std::string& data)
{
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(data.size() >> shift));
    const std::string body = type + data;
    chunk += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(static_cast<char>(crc >> shift));
    return chunk;
}

// A well-formed PNG header claiming the size, with almost no image data.
std::string PNGHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::string ihdr;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<char>(v >> shift));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
           Chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + Chunk("IEND", "");
}

std::string Skin(const std::string& body, const std::string& attributes = "width=\"200\" height=\"100\"")
{
    return "<SKIN " + attributes + "><PARAM id=\"gain\" max=\"1\"/><CURVE id=\"shape\"/>" + body + "</SKIN>";
}

std::string Repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

enum EOutcome
{
    eOpens,
    eRefused,
    eEither // what matters is that it ends
};

struct SHostileCase
{
    const char* name;
    // Files below the case's folder; the first is the skin opened, unless skinPath is given.
    std::vector<std::pair<std::string, std::string>> files;
    EOutcome outcome;
    // Below the case's folder ("" for the first file), or absolute when it begins with "/".
    std::string skinPath = "";
};

long PeakResidentKilobytes()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class HostileSkins : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        SetMessageBoxesRecordOnly(true);
        TakeShownMessageBoxes();
        GraphicsTest::CPNGSpec knob;
        knob.width = 8;
        knob.height = 32;
        knob.rows.assign(32, std::vector<unsigned char>(8 * 3, 200));
        soundSkin = folder.Write("sound/skin.xml", Skin("<IMAGE_PARAM_KNOB param_id=\"gain\" image=\"knob.png\" images_count=\"4\"/>"));
        GraphicsTest::WritePNGFile(folder.Path("sound/knob.png"), knob);
        GraphicsTest::WritePNGFile(folder.Path("outside.png"), knob);
        knobImage = folder.Path("sound/knob.png");
    }

    void TearDown() override
    {
        skin.reset();
        CWindowFixture::TearDown();
    }

    // Opens the skin as the editor does; true when it opened.
    bool Load(const std::string& path)
    {
        skin.reset(new CGUISkinWindow);
        return skin->PreParse(path.c_str()) != nullptr && skin->Open(*content, path.c_str(), true);
    }

    SkinTest::CTempFolder folder;
    std::string soundSkin;
    std::string knobImage;
    std::unique_ptr<CGUISkinWindow> skin;
};

TEST_F(HostileSkins, EachHostileSkinOpensOrIsRefusedAndASoundSkinOpensAfterIt)
{
    const std::string knob = "<IMAGE_PARAM_KNOB param_id=\"gain\" image=\"knob.png\" ";
    const std::string includeOf = "<INCLUDE file=\"";
    const SHostileCase cases[] = {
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
    };
    int index = 0;
    for (const SHostileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case in a folder of its own beside "sound" and "outside.png", with the knob's image.
        const std::string caseFolder = "case" + std::to_string(index++) + "/";
        std::filesystem::create_directories(folder.Path(caseFolder));
        std::filesystem::copy_file(knobImage, folder.Path(caseFolder + "knob.png"));
        for (const auto& [name, text] : c.files)
            folder.Write(caseFolder + name, text);
        std::string path = c.skinPath;
        if (path.empty() && !c.files.empty())
            path = folder.Path(caseFolder + c.files.front().first);
        else if (!path.empty() && path[0] != '/')
            path = folder.Path(caseFolder + path);

        const auto start = std::chrono::steady_clock::now();
        const bool opened = Load(path);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, kMaxSecondsPerCase);
        EXPECT_LT(PeakResidentKilobytes(), kMaxResidentKilobytes);
        const std::vector<CShownMessageBox> shown = TakeShownMessageBoxes();
        if (c.outcome == eOpens)
            EXPECT_TRUE(opened);
        if (c.outcome == eRefused)
            EXPECT_FALSE(opened);
        if (!opened)
        {
            EXPECT_FALSE(shown.empty()) << "a refused skin says why";
            EXPECT_FALSE(skin->IsLoaded());
        }
        else
        {
            Display();
            EXPECT_TRUE(skin->IsLoaded());
        }

        // The fallback: the same window opens a sound skin.
        EXPECT_TRUE(skin->PreParse(soundSkin.c_str()) != nullptr && skin->Open(*content, soundSkin.c_str(), true));
        EXPECT_TRUE(TakeShownMessageBoxes().empty());
        skin.reset();
    }
}

} // namespace
