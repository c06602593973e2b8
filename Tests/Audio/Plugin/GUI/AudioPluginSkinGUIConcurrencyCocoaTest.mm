// A host restoring states on a thread of its own while the editor is open (also run under
// ThreadSanitizer): the restores only record, and every skin load happens on the GUI thread.

#include "Audio/Plugin/GUI/SkinGUITestSupport.h"

#include "Audio/Plugin/PluginTestSupport.h"
#include "Support/CocoaTestSupport.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

using namespace SkinGUITest;
using Zelvo::Audio::Plugin::CGUIConnections;
using Zelvo::Core::C2DPoint;
using Zelvo::Serialization::CMemDataObject;

// Notes the threads the skin window loads and closes skins on.
class CThreadNotes : public Zelvo::Core::ICommand
{
public:
    void Execute() override
    {
        const std::lock_guard<std::mutex> guard(lock);
        threads.insert(std::this_thread::get_id());
        ++count;
    }
    std::set<std::thread::id> Threads()
    {
        const std::lock_guard<std::mutex> guard(lock);
        return threads;
    }

    std::atomic<int> count{0};

private:
    std::mutex lock;
    std::set<std::thread::id> threads;
};

TEST(AudioPluginSkinGUIThreads, RestoresFromAHostThreadLoadSkinsOnTheGUIThreadOnly)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    Zelvo::GUI::SetMessageBoxesRecordOnly(true);
    PluginTest::CTemporaryFolder folder;
    const std::string wide = folder / "wide.xml";
    const std::string narrow = folder / "narrow.xml";
    PluginTest::WriteFile(wide, PlainSkin(200, 120));
    PluginTest::WriteFile(narrow, PlainSkin(160, 90));
    CFakeDefaultSettings settings;
    settings.skinFile = wide;
    CGUIConnections::CEntries entries;
    entries.defaultSettings = &settings;
    CGUIConnections connections;
    connections.SetEntries(entries);
    NSWindow* window = [[NSWindow alloc] initWithContentRect:NSMakeRect(40, 40, 400, 300)
                                                   styleMask:NSBorderlessWindowMask
                                                     backing:NSBackingStoreBuffered
                                                       defer:NO];
    [window setReleasedWhenClosed:NO];
    {
        CTestGUI gui;
        gui.Connect(&connections);
        ASSERT_TRUE(gui.Open([window contentView]));
        CThreadNotes loads;
        gui.GetSkinWindow().GetLoadedChangedEvent()->AddListener(&loads);

        const int restores = 20;
        std::atomic<int> refused{0};
        // Posted by the host thread after its restores, through the invoker the editor posts its
        // restores with (in order): once it ran, every restore has been applied.
        CThreadNotes lastPost;
        std::thread host([&] {
            for (int i = 0; i < restores; ++i)
            {
                CMemDataObject state;
                state.WriteBool("useDefault", false);
                state.WriteString("skinFile", i % 2 == 0 ? narrow.c_str() : wide.c_str());
                state.WriteInt("version", 2);
                if (!gui.DeSerialize(state))
                    ++refused;
            }
            gui.GetContainer().GetThreadInvoker().InvokeAsync(&lastPost, false);
        });
        // The last restore (an odd one) names the wide skin, as a preset skin.
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return lastPost.count > 0; }));
        host.join();
        EXPECT_EQ(wide, gui.GetSkinFile());
        EXPECT_LT(0, loads.count.load());
        EXPECT_EQ(0, refused.load());
        EXPECT_EQ(std::set<std::thread::id>{std::this_thread::get_id()}, loads.Threads());
        EXPECT_EQ(C2DPoint(200, 120), gui.GetSize());
        EXPECT_FALSE(gui.UsesGlobalSkin());
        gui.GetSkinWindow().GetLoadedChangedEvent()->RemoveListener(&loads);
    }
    [window close];
    [window release];
}

} // namespace
