// The "Legal" folder each bundle ships: the index names a notice file for every library and font,
// and every file it names is there and not empty. There is no manual.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace LegalNoticesBundlesTests {

namespace {

namespace fs = std::filesystem;

TEST(LegalNoticesBundlesTest, EachBundleShipsTheNoticesItsIndexNames)
{
    for (const char* bundle : {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE})
    {
        SCOPED_TRACE(bundle);
        const fs::path data = std::string(bundle) + " data";
        EXPECT_FALSE(fs::exists(data / "manual.pdf"));
        std::ifstream index(data / "Legal" / "README.txt");
        const std::regex named("  ([A-Za-z0-9-]+\\.txt) .*");
        std::string listing;
        int notices = 0;
        for (std::string line; std::getline(index, line);)
        {
            listing += line + "\n";
            std::smatch match;
            if (!std::regex_match(line, match, named))
                continue;
            ++notices;
            const fs::path notice = data / "Legal" / match[1].str();
            EXPECT_TRUE(fs::is_regular_file(notice) && fs::file_size(notice) > 500) << notice;
        }
        EXPECT_GE(notices, 10);
        for (const char* library : {"Xerces-C", "TinyXML", "ANTLR3", "libpng", "zlib", "GNUstep", "Mesa", "DejaVu"})
            EXPECT_NE(std::string::npos, listing.find(library)) << library;
    }
}

} // namespace

} // namespace LegalNoticesBundlesTests
