#include "SkinEngine/SkinTestSupport.h"

#include "Zelvo/CoreUtilities/SystemOpen.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace OpenUrlActionTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

// A model whose actions open through a recording program instead of the desktop's opener: it
// writes its one argument to a file.
class OpenUrlActionTest : public ::testing::Test
{
protected:
    OpenUrlActionTest() : model(nullptr, nullptr, &log)
    {
        record = folder.Path("opened");
        opener = folder.Write("opener", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + "'\n");
        chmod(opener.c_str(), 0700);
        CoreUtilities::SetSystemOpener(opener.c_str());
    }
    ~OpenUrlActionTest() override { CoreUtilities::SetSystemOpener(nullptr); }

    // Loads an action over the literal or string argument and runs it; what the opener received,
    // or "(refused)".
    std::string Open(const std::string& argument, const std::string& extra = "")
    {
        model.DestroyAll();
        std::remove(record.c_str());
        const std::string path = folder.Write("skin/model.model", "<MODEL>" + extra
                                                 + "<FUNCTION_INVOKE_ACTION id=\"open\" function=\"OpenUrl\" "
                                                   "arg_url=\"" + argument + "\"/></MODEL>");
        CSkinParser parser(&log);
        CSkinModelFactory factory(&log, parser, model, nullptr);
        // An id that names nothing fails the parse; the action then opens nothing.
        factory.Parse(path.c_str(), false);
        DataModel::Objects::IConstAction* action = GetActionObject(model.GetObjects(), "open", false);
        if (action == nullptr)
            return "(no action)";
        action->Execute();
        std::ifstream file(record);
        if (!file)
            return "(refused)";
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    SkinTest::CTempFolder folder;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model;
    std::string record;
    std::string opener;
};

TEST_F(OpenUrlActionTest, OpensAddressesAndFilesOfTheSkinOnly)
{
    folder.Write("skin/manual.pdf", "%PDF");
    folder.Write("elsewhere.pdf", "%PDF");
    const struct
    {
        std::string argument;
        std::string opened;
    } cases[] = {
        {"'https://example.com/a b?c=1&amp;d=$x'", "https://example.com/a b?c=1&d=$x"},
        {"'http://example.com'", "http://example.com"},
        {"'mailto:support@example.com'", "mailto:support@example.com"},
        {"'manual.pdf'", folder.Path("skin/manual.pdf")},
        {"'" + folder.Path("skin/manual.pdf") + "'", folder.Path("skin/manual.pdf")},
        {"'../elsewhere.pdf'", "(refused)"},
        {"'" + folder.Path("elsewhere.pdf") + "'", "(refused)"},
        {"'/etc/passwd'", "(refused)"},
        {"'missing.pdf'", "(refused)"},
        {"'file:///etc/passwd'", "(refused)"},
        {"'javascript:alert(1)'", "(refused)"},
        {"'-x'", "(refused)"},
        {"''", "(refused)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.opened, Open(c.argument)) << c.argument;
}

TEST_F(OpenUrlActionTest, OpensTheCurrentTextOfAStringById)
{
    EXPECT_EQ("https://example.com/manual",
              Open("address", "<STRING id=\"address\" default=\"https://example.com/manual\"/>"));
    // One quote alone is an id, which names nothing here: the action opens nothing.
    EXPECT_EQ("(refused)", Open("'"));
    EXPECT_EQ("(refused)", Open("address", "<STRING id=\"address\" default=\"/etc/passwd\"/>"));
}

} // namespace

} // namespace OpenUrlActionTests
