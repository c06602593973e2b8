/*
 * Runs a table of texts through the search for the last NAME=value line and checks both the result
 * flag and the value written out.
 */
#include "Zelvo/CoreUtilities/AssignmentText.h"

#include <gtest/gtest.h>

namespace {

using Zelvo::CoreUtilities::FindLastAssignment;

TEST(AssignmentTextTest, FindsTheLastAssignmentOfTheName)
{
    // Trailing blanks are dropped from the value, and so is a matching pair of enclosing quotes; a
    // lone or mismatched quote stays.
    const struct
    {
        const char* text;
        bool found;
        const char* value;
    } cases[] = {
        {"GNUSTEP_USER_DIR_LIBRARY=/a/b\n", true, "/a/b"},
        {"  \tGNUSTEP_USER_DIR_LIBRARY=lib  \r\n", true, "lib"},
        {"GNUSTEP_USER_DIR_LIBRARY=\"quoted dir\"", true, "quoted dir"},
        {"GNUSTEP_USER_DIR_LIBRARY='single'", true, "single"},
        {"GNUSTEP_USER_DIR_LIBRARY=\"unmatched'", true, "\"unmatched'"},
        {"GNUSTEP_USER_DIR_LIBRARY=\"", true, "\""},
        {"GNUSTEP_USER_DIR_LIBRARY=first\nGNUSTEP_USER_DIR_LIBRARY=second\n", true, "second"},
        {"GNUSTEP_USER_DIR_LIBRARY=", true, ""},
        {"GNUSTEP_USER_DIR_LIBRARY_X=no\n# GNUSTEP_USER_DIR_LIBRARY=comment\nX GNUSTEP_USER_DIR_LIBRARY=no", false, "kept"},
        {"GNUSTEP_USER_DIR_LIBRARY =spaced", false, "kept"},
        {"", false, "kept"},
    };
    for (const auto& test : cases)
    {
        // The preset text shows that a failed search leaves the output untouched, which an empty
        // start value could not tell from a found empty value.
        std::string value = "kept";
        EXPECT_EQ(FindLastAssignment(test.text, "GNUSTEP_USER_DIR_LIBRARY", value), test.found) << test.text;
        EXPECT_EQ(value, test.value) << test.text;
    }
}

} // namespace
