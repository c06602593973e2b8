/*
 * Checks how the skin parser turns attributes into file paths: which attribute names and file name
 * suffixes it tries, in what order, and which folders it accepts. A lookup needs a parser in the
 * middle of a file, so the fixture writes a small skin, parses it and runs the lookup from the
 * handler of its PROBE element. The answer comes back as text, with the temporary root folder
 * replaced by "ROOT/" so that it can be compared. The joining of name parts is tested on its own
 * first.
 */
#include "Zelvo/SkinEngine/SkinParser.h"

#include "SkinEngine/SkinTestSupport.h"
#include "Support/TakenText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace SkinFileLookupTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using SkinTest::CTempFolder;
using testing::ElementsAre;

namespace {

// Null entries are allowed and are kept as parts, so they still take up an index.
CNameParts Parts(std::initializer_list<const char*> names)
{
    CNameParts parts(static_cast<int>(names.size()));
    int i = 0;
    for (const char* name : names)
        parts[i++] = name;
    return parts;
}

using Support::Taken;

TEST(JoinTokens, JoinsTheRangeOfParts)
{
    const CNameParts parts = Parts({"a", nullptr, "b", "c"});
    // A last index of -1 means up to the end, and one past the end is cut back to it. A null part
    // adds nothing, so 1..2 gives "b". A range that starts after its end, or past the last part,
    // gives an empty text.
    const struct
    {
        int first;
        int last;
        const char* joined;
    } cases[] = {
        {0, -1, "abc"}, {0, 3, "abc"}, {0, 9, "abc"}, {1, 2, "b"}, {2, 2, "b"}, {3, 2, ""}, {4, -1, ""}, {0, 0, "a"},
    };
    for (const auto& entry : cases)
    {
        // Starts with a text of its own, so that a join that gives nothing must still replace it.
        Core::CCharString out("old");
        JoinTokens(parts, entry.first, entry.last, out);
        EXPECT_STREQ(entry.joined, out.GetString()) << entry.first << ".." << entry.last;
    }
    Core::CCharString out;
    ConcatStrings("image", nullptr, out);
    EXPECT_STREQ("image", out.GetString());
    ConcatStrings("image", "_on", out);
    EXPECT_STREQ("image_on", out.GetString());
}

// Runs lookups from the handler of the PROBE elements of a skin, while the parser knows its
// root folder.
class SkinFileLookupTest : public testing::Test
{
protected:
    typedef std::function<std::string(CSkinParser&, const Containers::IConstNamedAttributes&)> CLookup;

    SkinFileLookupTest() : parser(&log)
    {
        parser.RegisterStartHandler("PROBE", SkinTest::StartHandler(this, &SkinFileLookupTest::OnProbe));
        SkinTest::RecordElements(parser, {"SKIN"}, skinElements);
    }

    // The lookup's answer for one element, with the root folder written as "ROOT/".
    std::string LookUp(const std::string& element, const CLookup& lookup)
    {
        // The handler reads this member during Parse, so it has to be set before the parse starts.
        current = lookup;
        answers.clear();
        // Each lookup rewrites skin.xml under the same path, and tests add files between lookups,
        // so whatever the parser remembers of files is dropped first.
        parser.ClearFileCache();
        parser.Parse(folder.Write("skin/skin.xml", "<SKIN>" + element + "</SKIN>").c_str());
        // Exactly one answer is expected. A handler that never ran, or ran twice, gives a text
        // that no test expects, so the comparison fails visibly.
        return answers.size() == 1 ? answers[0] : "<no answer>";
    }

    CTempFolder folder;
    // Declared before the parser, which is constructed with its address, so that it is also
    // destroyed after it.
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser;

private:
    bool OnProbe(const Containers::IConstNamedAttributes& attributes)
    {
        std::string answer = current(parser, attributes);
        const std::string root = folder.Path("skin/");
        // An answer that does not begin with the root folder, such as "<null>", passes through
        // unchanged.
        if (answer.compare(0, root.size(), root) == 0)
            answer = "ROOT/" + answer.substr(root.size());
        answers.push_back(answer);
        return true;
    }

    CLookup current;
    std::vector<std::string> answers;
    SkinTest::CEvents skinElements;
};

TEST_F(SkinFileLookupTest, FindFileAttributePrefersExplicitThenDerivedFiles)
{
    // These parts give the order of the search: the attribute a_b first, then the value of a with
    // "_b" before its extension, then the value of a itself. With both.png and both_b.png present,
    // a='x/both.png' finds both_b.png; base.png has no such variant and is found as it is.
    const CNameParts parts = Parts({"a", "_b"});
    const CLookup find = [&](CSkinParser& p, const Containers::IConstNamedAttributes& attributes) {
        return Taken(p.FindFileAttribute(attributes, parts));
    };
    folder.Write("skin/x/both.png", "");
    folder.Write("skin/x/both_b.png", "");
    folder.Write("skin/x/base.png", "");
    folder.Write("skin/x/plain", "");
    EXPECT_EQ("ROOT/x/both_b.png", LookUp("<PROBE a='x/both.png'/>", find));
    EXPECT_EQ("ROOT/x/base.png", LookUp("<PROBE a='x/base.png'/>", find));
    EXPECT_EQ("<null>", LookUp("<PROBE a='x/none.png'/>", find));
    // Named explicitly, a file is returned even when it is missing.
    EXPECT_EQ("ROOT/x/none_b.png", LookUp("<PROBE a_b='x/none_b.png' a='x/both.png'/>", find));
    // Without an extension no suffix is inserted.
    EXPECT_EQ("ROOT/x/plain", LookUp("<PROBE a='x/plain'/>", find));
    EXPECT_EQ("<null>", LookUp("<PROBE other='x/both.png'/>", find));
    const CLookup resolve = [&](CSkinParser& p, const Containers::IConstNamedAttributes& attributes) {
        return Taken(p.GetFilePathAttribute(attributes, Parts({"a"})));
    };
    // The literal puts two backslashes into the attribute, and they come out as a single slash.
    EXPECT_EQ("ROOT/x/both.png", LookUp("<PROBE a='x\\\\both.png'/>", resolve));
}

TEST_F(SkinFileLookupTest, SuffixPartsFallBackFromLeadingSuffixesThenTrailingParts)
{
    const CNameParts parts = Parts({"image", "_on"});
    const CNameParts suffixes = Parts({"_mask", "_hit"});
    const CLookup find = [&](CSkinParser& p, const Containers::IConstNamedAttributes& attributes) {
        return Taken(p.FindFileAttributeWithSuffix(attributes, parts, suffixes));
    };
    // Each row leaves out the file the previous one found, which exposes the next candidate: all
    // parts and suffixes, then "_on" with the last suffix, then both suffixes without "_on", then
    // the last suffix alone. In the fifth row neither existing file ends in "_hit", so nothing is
    // found.
    const struct
    {
        std::vector<const char*> files;
        const char* found;
    } cases[] = {
        {{"k1_on_mask_hit.png", "k1_on_hit.png", "k1_mask_hit.png"}, "ROOT/k1_on_mask_hit.png"},
        {{"k2_on_hit.png", "k2_mask_hit.png"}, "ROOT/k2_on_hit.png"},
        {{"k3_mask_hit.png", "k3_hit.png"}, "ROOT/k3_mask_hit.png"},
        {{"k4_hit.png"}, "ROOT/k4_hit.png"},
        {{"k5.png", "k5_on.png"}, "<null>"},
    };
    int index = 1;
    for (const auto& entry : cases)
    {
        for (const char* file : entry.files)
            folder.Write(std::string("skin/") + file, "");
        // A number of its own for each row keeps files written for earlier rows, which stay in the
        // folder, from matching.
        const std::string image = "k" + std::to_string(index++) + ".png";
        EXPECT_EQ(entry.found, LookUp("<PROBE image='" + image + "'/>", find)) << image;
    }
    EXPECT_EQ("ROOT/explicit.png", LookUp("<PROBE image='k1.png' image_on_mask_hit='explicit.png'/>", find));
    EXPECT_EQ("<null>", LookUp("<PROBE image='k1.png'/>", [&](CSkinParser& p, const Containers::IConstNamedAttributes& a) {
        return Taken(p.FindFileAttributeWithSuffix(a, parts, CNameParts()));
    }));
}

TEST_F(SkinFileLookupTest, SuffixedAttributeOrSuffixedFileName)
{
    const auto lookup = [&](const char* suffix, const char* fileSuffix) {
        // Captures by value, because the returned lookup runs after the outer call and its
        // parameters are gone.
        return [=](CSkinParser& p, const Containers::IConstNamedAttributes& attributes) {
            return Taken(p.GetFilePathAttributeWithSuffix(attributes, "image", suffix, fileSuffix));
        };
    };
    // The two suffixes differ so that the answer shows its origin: "_on" belongs to the attribute
    // name, "_x" to the file name. This test writes no image files, so these paths are returned
    // without the files having to exist.
    EXPECT_EQ("ROOT/on.png", LookUp("<PROBE image='k.png' image_on='on.png'/>", lookup("_on", "_x")));
    EXPECT_EQ("ROOT/k_x.png", LookUp("<PROBE image='k.png'/>", lookup("_on", "_x")));
    EXPECT_EQ("ROOT/k.png", LookUp("<PROBE image='k.png'/>", lookup(nullptr, nullptr)));
    EXPECT_EQ("<null>", LookUp("<PROBE/>", lookup("_on", "_x")));
}

TEST_F(SkinFileLookupTest, PathsOutsideTheAllowedFoldersAreRefusedOnce)
{
    folder.Write("skin/k_b.png", "");
    // The file really exists, so the null answer below comes from the refusal and not from a
    // missing file.
    folder.Write("shared/k.png", "");
    const CLookup find = [](CSkinParser& p, const Containers::IConstNamedAttributes& attributes) {
        return Taken(p.FindFileAttribute(attributes, Parts({"a", "_b"})));
    };
    EXPECT_EQ("<null>", LookUp("<PROBE a='../shared/k.png'/>", find));
    EXPECT_EQ("<null>", LookUp("<PROBE a='sub/../../../../etc/passwd'/>", find));
    // Where the file names it, then the path it names, which lies outside the skin's folder.
    const std::string where = "E: skin.xml, line 1: ";
    const std::string refused = ": file lies outside the skin folder and is not used";
    // One message per lookup, although the name with "_b" and the plain name are both candidates
    // outside the folder.
    EXPECT_THAT(SkinTest::Messages(log), ElementsAre(where + folder.Path("skin/../shared/k.png") + refused,
                                                     where + folder.Path("skin/sub/../../../../etc/passwd") + refused));
    // An absolute value is taken below the root folder like any other.
    EXPECT_EQ("ROOT/k_b.png", LookUp("<PROBE a='/k.png'/>", find));

    parser.AllowFolder(folder.Path("shared").c_str());
    log.Clear();
    // Once its folder is allowed the file is found, and the path keeps its ".." part. The folder
    // shared holds no k_b.png, so the plain name is the answer.
    EXPECT_EQ("ROOT/../shared/k.png", LookUp("<PROBE a='../shared/k.png'/>", find));
    EXPECT_THAT(SkinTest::Messages(log), ElementsAre());
}

} // namespace

} // namespace SkinFileLookupTests
