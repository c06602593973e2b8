// LOAD_FONT in a process whose fontconfig knows only DejaVu Sans (a configuration file of its
// own while the test runs): a font file beside the skin makes its family available by name until
// the skin goes; a file outside the skin's folder, a missing one, one that holds no font or a named
// pipe fails the skin.

#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"
#include "Support/PrivateFontConfiguration.h"
#include "Support/UnwrittenFifo.h"

#include <ApplicationServices/ApplicationServices.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace SkinUILoadFontTests {

namespace {

using namespace SkinUITest;

// The family fontconfig gives for the name.
std::string FamilyFor(const char* name)
{
    CFStringRef text = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
    CTFontRef font = CTFontCreateWithName(text, 12, nullptr);
    CFRelease(text);
    if (font == nullptr)
        return std::string();
    CFStringRef family = CTFontCopyFamilyName(font);
    char buffer[256] = {};
    CFStringGetCString(family, buffer, sizeof(buffer), kCFStringEncodingUTF8);
    CFRelease(family);
    CFRelease(font);
    return buffer;
}

// A fontconfig file that lists only a folder holding DejaVu Sans.
std::string OnlyDejaVuSans(const SkinTest::CTempFolder& folder)
{
    std::filesystem::create_directories(folder.Path("fonts"));
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder.Path("fonts/DejaVuSans.ttf"));
    return folder.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + folder.Path("fonts") +
                                          "</dir>\n<cachedir>" + folder.Path("cache") + "</cachedir>\n</fontconfig>\n");
}

TEST(CSkinUILoadFont, AFontBesideTheSkinIsAvailableWhileTheSkinIsLoaded)
{
    SkinTest::CTempFolder folder;
    const Support::CPrivateFontConfiguration configuration(OnlyDejaVuSans(folder));
    ASSERT_TRUE(configuration.IsLoaded());
    ASSERT_EQ("DejaVu Sans", FamilyFor("FreeSerif"));

    {
        CDriverFixture fixture;
        std::filesystem::create_directories(fixture.folder.Path("skin/fonts"));
        std::filesystem::copy_file("/usr/share/fonts/truetype/freefont/FreeSerif.ttf",
                                   fixture.folder.Path("skin/fonts/FreeSerif.ttf"));
        const std::string path = fixture.WriteSkin("<SKIN><LOAD_FONT file=\"fonts/FreeSerif.ttf\"/></SKIN>", "skin/a.xml");
        EXPECT_TRUE(fixture.factory.Parse(path.c_str()));
        EXPECT_EQ("FreeSerif", FamilyFor("FreeSerif"));
        fixture.window.skinData.Clear();
        EXPECT_EQ("DejaVu Sans", FamilyFor("FreeSerif"));
    }

    struct CCase
    {
        const char* element;
        const char* message;
    };
    // A named pipe is refused at once, nobody ever writing to it.
    const CCase refused[] = {
        {"<LOAD_FONT file=\"../FreeSans.ttf\"/>", nullptr},
        {"<LOAD_FONT file=\"missing.ttf\"/>", "Could not load font "},
        {"<LOAD_FONT file=\"a.xml\"/>", "Could not load font "},
        {"<LOAD_FONT file=\"a.xml\"/>", "the file holds no font"},
        {"<LOAD_FONT file=\"pipe.ttf\"/>", "the file is a named pipe, not a regular file"},
        {"<LOAD_FONT/>", "Cannot load font. \"file\" attribute missing."},
    };
    for (const CCase& test : refused)
    {
        CDriverFixture fixture;
        std::filesystem::copy_file("/usr/share/fonts/truetype/freefont/FreeSans.ttf",
                                   fixture.folder.Path("FreeSans.ttf"));
        const std::string path = fixture.WriteSkin(std::string("<SKIN>") + test.element + "</SKIN>", "skin/a.xml");
        const Support::CUnwrittenFifo pipe(fixture.folder.Path("skin/pipe.ttf"));
        ASSERT_TRUE(pipe.IsMade());
        bool parsed = true;
        EXPECT_TRUE(pipe.EndsUnaided([&] { parsed = fixture.factory.Parse(path.c_str()); })) << "waited for a writer";
        EXPECT_FALSE(parsed) << test.element;
        EXPECT_EQ("DejaVu Sans", FamilyFor("FreeSans")) << test.element;
        bool logged = test.message == nullptr;
        for (const std::string& message : fixture.Messages())
            logged = logged || ((message.rfind("E: Could not load font ", 0) == 0 || message.rfind("E: Cannot", 0) == 0)
                                && message.find(test.message) != std::string::npos);
        EXPECT_TRUE(logged) << test.element;
    }
}

} // namespace

} // namespace SkinUILoadFontTests
