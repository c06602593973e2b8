// A process that sees only the plain and bold faces of DejaVu Sans (through a fontconfig file of
// its own while the test runs): fontconfig would answer an italic request with the plain face
// marked for slanting, which the text stand-in does not draw, so the italic copy must fail as the
// platform's does, and a described italic font keeps its plain face.

#include "Support/PrivateFontConfiguration.h"
#include "Support/TemporaryFolder.h"
#include "Zelvo/Graphics/FontDescription.h"
#include "Zelvo/Graphics/NativeFont.h"

#include <ApplicationServices/ApplicationServices.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace CoreTextPlainFamilyTests {

namespace {

// A fontconfig file that lists only a folder with links to the two faces, made once; the folder
// is removed when the program ends (the faces read from it stay open until then).
std::string Configuration()
{
    static const Support::CTemporaryFolder made("zelvo-fonts");
    static const std::string path = [] {
        const std::string& folder = made.Path();
        EXPECT_FALSE(folder.empty()) << "no temporary folder";
        if (folder.empty())
            return std::string();
        for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            EXPECT_EQ(0, symlink((std::string("/usr/share/fonts/truetype/dejavu/") + face).c_str(),
                                 (folder + "/" + face).c_str()));
        const std::string file = folder + "/fonts.conf";
        std::FILE* out = std::fopen(file.c_str(), "w");
        std::fprintf(out,
                     "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%s</dir>\n<cachedir>%s/cache</cachedir>\n"
                     "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n",
                     folder.c_str(), folder.c_str());
        std::fclose(out);
        return file;
    }();
    return path;
}

} // namespace

TEST(CoreTextPlainFamilyTest, ATraitTheFamilyLacksGivesNoCopyAndThePlainFontStays)
{
    const Support::CPrivateFontConfiguration configuration(Configuration());
    ASSERT_TRUE(configuration.IsLoaded());

    CFStringRef name = CFStringCreateWithCString(nullptr, "DejaVu Sans", kCFStringEncodingUTF8);
    CTFontRef plain = CTFontCreateWithName(name, 12, nullptr);
    CFRelease(name);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(nullptr, CTFontCreateCopyWithSymbolicTraits(plain, 0, nullptr, kCTFontItalicTrait, kCTFontItalicTrait));
    CTFontRef bold = CTFontCreateCopyWithSymbolicTraits(plain, 0, nullptr, kCTFontBoldTrait, kCTFontBoldTrait);
    ASSERT_NE(nullptr, bold);
    EXPECT_EQ(kCTFontBoldTrait, CTFontGetSymbolicTraits(bold));

    Zelvo::Graphics::CFontDescription italic;
    italic.SetFace("DejaVu Sans");
    italic.SetHeight(16);
    italic.SetItalic(true);
    CTFontRef described = Zelvo::Graphics::CreateNativeFont(italic);
    ASSERT_NE(nullptr, described);
    EXPECT_EQ(0u, CTFontGetSymbolicTraits(described));
    EXPECT_EQ(12, CTFontGetSize(described));

    for (CTFontRef font : {plain, bold, described})
        CFRelease(font);
}

} // namespace CoreTextPlainFamilyTests
