// Skins are files users install: the table of hostile skins, each opened in a skin window as the
// plug-in editor opens its skin (pre-parse, then open in a real window). Each one either opens or
// is refused with its report shown (saying what the case expects, within the length of an alert),
// within bounded memory, never a crash or a hang; a
// refused skin leaves the window able to open a sound skin at once, as the editor's fallback does.

#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"

#include "SkinEngine/HostileSkinTable.h"
#include "SkinEngine/SkinTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace HostileSkinsCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using Zelvo::SkinEngine::CGUISkinWindow;
using namespace HostileSkinTest;

class HostileSkins : public CWindowFixture
{
protected:
    void SetUp() override
    {
        CWindowFixture::SetUp();
        SetMessageBoxesRecordOnly(true);
        TakeShownMessageBoxes();
        soundSkin = folder.Write("sound/skin.xml", Skin("<IMAGE_PARAM_KNOB param_id=\"gain\" image=\"knob.png\" images_count=\"4\"/>"));
        folder.Write("sound/knob.png", KnobPNG());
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
    std::unique_ptr<CGUISkinWindow> skin;
};

TEST_F(HostileSkins, EachHostileSkinOpensOrIsRefusedAndASoundSkinOpensAfterIt)
{
    const std::vector<SHostileCase> cases = HostileSkinCases();
    int index = 0;
    for (const SHostileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case in a folder of its own beside "sound".
        const std::string path = InstallHostileCase(c, folder.Path("case" + std::to_string(index++) + "/"));

        const bool opened = Load(path);
        EXPECT_LT(PeakResidentKilobytes(), kMaxResidentKilobytes);
        const std::vector<CShownMessageBox> shown = TakeShownMessageBoxes();
        std::string reports;
        for (const CShownMessageBox& box : shown)
        {
            EXPECT_LE(static_cast<std::size_t>(box.text.GetLength()), kMaxReportLength) << box.text.GetString();
            reports += box.text.GetString();
        }
        if (c.message != nullptr)
        {
            EXPECT_NE(std::string::npos, reports.find(c.message)) << reports;
        }
        if (c.outcome == eOpens)
        {
            EXPECT_TRUE(opened);
        }
        if (c.outcome == eRefused)
        {
            EXPECT_FALSE(opened);
        }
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

} // namespace HostileSkinsCocoaTests
