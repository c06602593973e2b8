/*
 * Checks path handling, first as pure text operations driven by tables and then against real
 * folders on disk. The tables pair an input with the exact text or flag expected, and some check
 * both. The disk tests share a fixture that makes a fresh temporary folder for each test and
 * removes it with its contents, so they do not affect each other.
 */
#include "Zelvo/CoreUtilities/FilePath.h"

#include "Support/TakenText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace FilePathTests {

using Zelvo::CoreUtilities::CFilePath;

namespace {

using Support::Taken;

TEST(CFilePath, ConstructionAppendAndDetach)
{
    EXPECT_STREQ("", CFilePath(nullptr).GetString());

    struct Case
    {
        const char* path;
        const char* component;
        const char* result;
    };
    // A slash is added only when the path is not empty and does not already end in one.
    const Case cases[] = {
        {"", "a", "a"},
        {"/base", "a.xml", "/base/a.xml"},
        {"/base/", "a.xml", "/base/a.xml"},
        {"rel", "sub/x", "rel/sub/x"},
    };
    for (const Case& c : cases)
    {
        CFilePath path(c.path);
        path.Append(c.component);
        EXPECT_STREQ(c.result, path.GetString());
    }

    CFilePath path("/a/b");
    // Detach hands the buffer to the caller and leaves an empty path. Attach takes the same buffer
    // back, so the test has nothing to free.
    char* detached = path.Detach();
    EXPECT_STREQ("", path.GetString());
    path.Attach(detached);
    EXPECT_STREQ("/a/b", path.GetString());
}

TEST(CFilePath, Normalize)
{
    struct Case
    {
        const char* path;
        const char* normalized;
    };
    // Backslashes become slashes and runs of slashes shrink to one, while "." and ".." segments
    // stay as they are.
    const Case cases[] = {
        {"C:\\dir\\\\file", "C:/dir/file"},
        {"//a//b/", "/a/b/"},
        {"name.xml", "name.xml"},
        {"a/./../b", "a/./../b"},
        {"///", "/"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        CFilePath path(c.path);
        path.Normalize();
        EXPECT_STREQ(c.normalized, path.GetString()) << c.path;
    }
}

TEST(CFilePath, MakeAbsoluteAndRelative)
{
    CFilePath relative("default.xml");
    EXPECT_TRUE(relative.MakeAbsolute("/Users/x/Skins/"));
    EXPECT_STREQ("/Users/x/Skins/default.xml", relative.GetString());

    CFilePath joined("sub/a.xml");
    EXPECT_TRUE(joined.MakeAbsolute("/Users//x\\Skins"));
    EXPECT_STREQ("/Users/x/Skins/sub/a.xml", joined.GetString());

    // An absolute path is left alone and false is returned, so the result tells whether the base
    // was put in front.
    CFilePath absolute("/tmp/a");
    EXPECT_FALSE(absolute.MakeAbsolute("/Users/x"));
    EXPECT_STREQ("/tmp/a", absolute.GetString());

    struct Case
    {
        const char* path;
        const char* base;
        bool under;
        const char* result;
    };
    // Letter case counts on Linux's file systems (it would not on OS X).
    const Case cases[] = {
        {"/users/x/skins/My.xml", "/Users/X/Skins", false, "/users/x/skins/My.xml"},
        {"/Users/X/Skins/Sub/My.xml", "/users/x/skins/", false, "/Users/X/Skins/Sub/My.xml"},
        {"/Users/X/Skins/Sub/My.xml", "/Users/X/Skins/", true, "Sub/My.xml"},
        {"/Users/X//Skins/My.xml", "/Users/X/Skins", true, "My.xml"},
        {"/Users/X/SkinsOther/a.xml", "/Users/X/Skins", false, "/Users/X/SkinsOther/a.xml"},
        {"/Users//X/a.xml", "/Other", false, "/Users/X/a.xml"}, // normalised either way
        {"/Users/X/Skins", "/Users/X/Skins", false, "/Users/X/Skins"},
    };
    // The base matches whole folder names only: "SkinsOther" is not under "Skins", and a folder is
    // not under itself. A trailing slash on the base makes no difference.
    for (const Case& c : cases)
    {
        CFilePath path(c.path);
        EXPECT_EQ(c.under, path.MakeRelative(c.base)) << c.path;
        EXPECT_STREQ(c.result, path.GetString()) << c.path;
    }
}

TEST(CFilePath, DotSegmentsAndFolderContainment)
{
    struct Case
    {
        const char* path;
        const char* withoutDots;
    };
    // A ".." removes the segment before it. If none is left, it stays in a relative path and is
    // dropped at the root: in "../x/../../y" the second ".." cancels "x" and the third has nothing
    // to remove, giving "../../y".
    const Case cases[] = {
        {"/a/b/../c.xml", "/a/c.xml"},
        {"a/./b/./c", "a/b/c"},
        {"a/b/..", "a/"},
        {"a/..", ""},
        {"../x/../../y", "../../y"},
        {"/../../etc/passwd", "/etc/passwd"},
        {"/..", "/"},
        {"skins/", "skins/"},
        {"a//b", "a/b"},
        {"..x/y..", "..x/y.."},
    };
    for (const Case& c : cases)
    {
        CFilePath path(c.path);
        path.RemoveDotSegments();
        EXPECT_STREQ(c.withoutDots, path.GetString()) << c.path;
    }

    struct Containment
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    // Dots are resolved before the comparison, so "/skins/../etc/passwd" counts as "/etc/passwd"
    // and is outside. An empty folder accepts relative paths that do not climb above their start;
    // a relative path does not match an absolute folder.
    const Containment containments[] = {
        {"/skins/a.xml", "/skins/", true},
        {"/skins/sub/../a.xml", "/skins", true},
        {"/skins/../etc/passwd", "/skins/", false},
        {"/skins-other/a.xml", "/skins", false},
        {"/skins//sub\\a.xml", "/skins/./", true},
        {"../skins/a.xml", "../skins/", true},
        {"../skins/../../a.xml", "../skins/", false},
        {"a.xml", "", true},
        {"sub/../a.xml", "", true},
        {"../a.xml", "", false},
        {"..", "", false},
        {"/etc/passwd", "", false},
        {"skins/a.xml", "/skins/", false},
        {"/Skins/a.xml", "/skins/", false},
    };
    for (const Containment& c : containments)
        EXPECT_EQ(c.inside, CFilePath(c.path).IsInside(c.folder)) << c.path << " in " << c.folder;
}

TEST(CFilePath, NameParts)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* fileName;
        const char* extension;
        const char* baseName;
    };
    // The extension search ignores slashes, but folder, file name and base name go by the last
    // slash, so "/a.b/c" has the extension ".b/c" and still the base name "c".
    const Case cases[] = {
        {"a/b/c.txt", "a/b/", "c.txt", ".txt", "c"},
        {"/a.b/c", "/a.b/", "c", ".b/c", "c"}, // the last dot of the whole path counts
        {".hidden", "", ".hidden", ".hidden", ""},
        {"dir/", "dir/", "", "", ""},
        {"name", "", "name", "", "name"},
        {"x/archive.tar.gz", "x/", "archive.tar.gz", ".gz", "archive.tar"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        const CFilePath path(c.path);
        EXPECT_EQ(c.folder, Taken(path.GetFolder())) << c.path;
        EXPECT_EQ(c.fileName, Taken(path.GetFileName())) << c.path;
        EXPECT_EQ(c.extension, Taken(path.GetExtension())) << c.path;
        EXPECT_EQ(c.baseName, Taken(path.GetBaseName())) << c.path;
    }

    CFilePath preset("/p/name.preset");
    preset.InsertBeforeExtension("_1");
    EXPECT_STREQ("/p/name_1.preset", preset.GetString());
    // Without a dot there is no extension to insert before, and the path stays unchanged.
    CFilePath plain("/p/name");
    plain.InsertBeforeExtension("_1");
    EXPECT_STREQ("/p/name", plain.GetString());
}

class CFilePathFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/zelvo-path-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(root); }

    std::string root;
};

TEST_F(CFilePathFolders, CreateFolderAndExists)
{
    const std::string folder = root + "/settings";
    EXPECT_FALSE(CFilePath::Exists(folder.c_str()));
    EXPECT_TRUE(CFilePath::CreateFolder(folder.c_str()));
    EXPECT_TRUE(CFilePath::Exists(folder.c_str()));

    struct stat info;
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    // The mask keeps only the permission bits; 0700 gives the owner full access and others none.
    EXPECT_EQ(0700u, info.st_mode & 0777u);

    EXPECT_TRUE(CFilePath::CreateFolder(folder.c_str())); // already there
    EXPECT_FALSE(CFilePath::CreateFolder((root + "/missing/child").c_str())); // one level only
    EXPECT_FALSE(CFilePath::CreateFolder(nullptr));
    EXPECT_FALSE(CFilePath::Exists(nullptr));
}

TEST_F(CFilePathFolders, CreateFolderFailsWhereARegularFileHasTheName)
{
    const std::string file = root + "/global.pref";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the checks.
    std::ofstream(file) << "x";
    EXPECT_TRUE(CFilePath::Exists(file.c_str()));
    EXPECT_FALSE(CFilePath::CreateFolder(file.c_str()));
}

} // namespace

} // namespace FilePathTests
