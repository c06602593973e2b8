// The editor among a host's threads (also run under ThreadSanitizer): the host restores and saves
// states on threads of its own, the plug-in model runs (and is reloaded) on its thread, a render
// thread publishes outputs, while the GUI thread opens skins and the user drags and clicks. The
// restores only record, every skin load happens on the GUI thread, the saves never read the open
// skin, and what a state held is what the editor shows when it comes back.

#include "Audio/Plugin/GUI/MenuTestSupport.h"
#include "Audio/Plugin/GUI/SettingsFlowsTestSupport.h"
#include "Audio/Plugin/GUI/SkinGUITestSupport.h"

#include "Audio/Plugin/PluginModelTestSupport.h"
#include "Audio/Plugin/PluginTestSupport.h"
#include "GUI/OSX/NativeWidgetsTestSupport.h"
#include "Support/CocoaTestSupport.h"
#include "Support/LightWidgetPlaces.h"
#include "System/SystemTestSupport.h"
#include "Zelvo/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/ParamButtons.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"
#include "Zelvo/Serialization/MemDataObject.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/GUIBuilder/OSX/GUISkinWindow.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"
#include "Zelvo/System/MTEventProvider.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace AudioPluginSkinGUIConcurrencyCocoaTests {

namespace {

using namespace SkinGUITest;
using Zelvo::Audio::Plugin::CAudioPluginSkinGUI;
using Zelvo::Audio::Plugin::CGeneralSettingsPane;
using Zelvo::Audio::Plugin::CGUIConnections;
using Zelvo::Audio::Plugin::CPluginSettingsDialog;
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

// Two skin files, the wide one global, and connections with those settings alone.
struct CTwoSkins
{
    CTwoSkins()
    {
        PluginTest::WriteFile(wide, PlainSkin(200, 120));
        PluginTest::WriteFile(narrow, PlainSkin(160, 90));
        settings.skinFile = wide;
        CGUIConnections::CEntries entries;
        entries.defaultSettings = &settings;
        connections.SetEntries(entries);
    }

    PluginTest::CTemporaryFolder folder;
    const std::string wide = folder / "wide.xml";
    const std::string narrow = folder / "narrow.xml";
    CFakeDefaultSettings settings;
    CGUIConnections connections;
};

TEST(AudioPluginSkinGUIThreads, RestoresFromAHostThreadLoadSkinsOnTheGUIThreadOnly)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    Zelvo::GUI::SetMessageBoxesRecordOnly(true);
    CTwoSkins skins;
    const std::string& wide = skins.wide;
    const std::string& narrow = skins.narrow;
    CGUIConnections& connections = skins.connections;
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

// A host connects the instance again (which closes the editor) right after each restore, while
// the GUI thread runs the restores it posted and opens the editor again each time it was closed.
// Both take the GUI lock and drop the editor's posts: ThreadSanitizer sees the order of every
// lock, and the views are made and destroyed on the GUI thread only.
TEST(AudioPluginSkinGUIThreads, AHostConnectsAfterEachRestoreWhileTheGUIThreadReopens)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    Zelvo::GUI::SetMessageBoxesRecordOnly(true);
    Zelvo::System::CAutoreleasePool pool;
    CTwoSkins skins;
    const std::string& wide = skins.wide;
    const std::string& narrow = skins.narrow;
    CGUIConnections& connections = skins.connections;
    NSWindow* window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 400, 300), NSBorderlessWindowMask);
    {
        CTestGUI gui;
        gui.Connect(&connections);
        CThreadNotes skinLoads;
        CThreadNotes containerCloses;
        gui.GetSkinWindow().GetLoadedChangedEvent()->AddListener(&skinLoads);
        gui.GetContainer().GetNativeDestroyedEvent().AddListener(&containerCloses);
        ASSERT_TRUE(gui.Open([window contentView]));

        const int rounds = 100;
        std::atomic<bool> done{false};
        std::atomic<int> opens{1};
        std::thread host([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            for (int i = 0; i < rounds; ++i)
            {
                // Each round finds the editor open again.
                while (opens.load() <= i && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                CMemDataObject state;
                state.WriteBool("useDefault", false);
                state.WriteString("skinFile", i % 2 == 0 ? narrow.c_str() : wide.c_str());
                state.WriteInt("version", 2);
                gui.DeSerialize(state);
                gui.Connect(&connections);
            }
            done = true;
        });
        while (!done)
        {
            if (gui.GetNativeHandle() == nullptr && gui.Open([window contentView]))
                ++opens;
            EXPECT_TRUE(CocoaTest::RunUntil([&] { return done.load() || gui.GetNativeHandle() == nullptr; }));
        }
        host.join();
        EXPECT_LE(rounds, opens.load()) << "each of the host's connects closed the open editor";
        EXPECT_LE(rounds, containerCloses.count.load());
        const std::set<std::thread::id> guiThread = {std::this_thread::get_id()};
        EXPECT_EQ(guiThread, skinLoads.Threads()) << "skins opened or closed on another thread";
        EXPECT_EQ(guiThread, containerCloses.Threads()) << "the container's view destroyed on another thread";
        gui.GetSkinWindow().GetLoadedChangedEvent()->RemoveListener(&skinLoads);
        gui.GetContainer().GetNativeDestroyedEvent().RemoveListener(&containerCloses);
        gui.Close();
    }
    [window orderOut:nil];
    [window close];
    [window release];
}

// A film strip of frames square frames of side pixels, one grey each (dark to light), or for two
// frames a dark one and a yellow one; written as PNG.
void WriteFilmStrip(const std::string& path, int side, int frames)
{
    NSBitmapImageRep* strip = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                                                      pixelsWide:side
                                                                      pixelsHigh:side * frames
                                                                   bitsPerSample:8
                                                                 samplesPerPixel:3
                                                                        hasAlpha:NO
                                                                        isPlanar:NO
                                                                  colorSpaceName:NSDeviceRGBColorSpace
                                                                     bytesPerRow:side * 3
                                                                    bitsPerPixel:24];
    unsigned char* pixels = [strip bitmapData];
    for (int frame = 0; frame < frames; ++frame)
    {
        const unsigned char grey = static_cast<unsigned char>(30 + 200 * frame / std::max(1, frames - 1));
        const unsigned char rgb[3] = {grey, grey, static_cast<unsigned char>(frames == 2 ? 40 : grey)};
        for (int y = frame * side; y < (frame + 1) * side; ++y)
            for (int x = 0; x < side; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[(y * side + x) * 3 + c] = rgb[c];
    }
    NSData* png = [strip representationUsingType:NSPNGFileType properties:[NSDictionary dictionary]];
    [png writeToFile:[NSString stringWithUTF8String:path.c_str()] atomically:YES];
    [strip release];
}

// Host parameters as the host adapter keeps them: the value whole in one atomic, each event
// notifying under its own lock.
typedef PluginTest::THostParam<std::atomic<float>, Zelvo::System::CMTEventProvider> CAtomicParam;
typedef PluginTest::THostParams<CAtomicParam> CAtomicParams;

// The plug-in model: two settings saved with the state, "level" driving the DSP's second input,
// "meter" following its first output.
const char* const kModel = "<MODEL id=\"tessel\">"
                           "<PARAM id=\"exclusive_solo\" type=\"boolean\" default=\"0\" persistent=\"true\"/>"
                           "<PARAM id=\"level\" min=\"0\" max=\"100\" default=\"50\" persistent=\"true\"/>"
                           "<PARAM_LINK from=\"level\" to=\"dsp.input2\"/>"
                           "<PARAM id=\"meter\" min=\"-100\" max=\"100\"/>"
                           "<PARAM_LINK from=\"dsp.output0\" to=\"meter\"/>"
                           "</MODEL>";

// The editor: a knob of its own saved setting "zoom", which drives the model's "level" through the
// proxy of it; a switch of the model's "exclusive_solo"; a knob following the model's "meter" and
// a text of the DSP's second output. The controls show the same strip in every state.
#define TEST_SKIN_STATES(strip) "image_hover=\"" strip "\" image_focus=\"" strip "\" image_pushed=\"" strip "\""
const char* const kSkin =
    "<SKIN width=\"240\" height=\"160\" background_color=\"#202830\">"
    "<PARAM id=\"zoom\" min=\"0\" max=\"100\" default=\"10\" persistent=\"true\"/>"
    "<PARAM_LINK from=\"zoom\" to=\"tessel.level\"/>"
    "<ROW spacing=\"10\" h_margin=\"10\" v_margin=\"60\">"
    "<IMAGE_PARAM_KNOB param_id=\"zoom\" image=\"knob.png\" " TEST_SKIN_STATES("knob.png") " images_count=\"32\"/>"
    "<IMAGE_PARAM_BUTTON param_id=\"tessel.exclusive_solo\" image=\"switch.png\" " TEST_SKIN_STATES("switch.png")
    " images_count=\"2\"/>"
    "<IMAGE_PARAM_KNOB param_id=\"tessel.meter\" image=\"knob.png\" images_count=\"32\"/>"
    "<PARAM_TEXT param_id=\"dsp.output1\" width=\"60\" height=\"16\"/>"
    "</ROW></SKIN>";
#undef TEST_SKIN_STATES

// An instance of the fake DSP (4 inputs, 2 outputs, a curve and a text) with the plug-in model
// above, connected to host parameters, its editor open over the skin above in a window of the
// test display.
class CEditedInstance
{
public:
    CEditedInstance()
        : dsp(new PluginTest::CFakeDSP(4, 2, 1, 1)),
          gui(new CTestGUI),
          internals(dsp, gui, nullptr, 50.0, &settings),
          inputs(internals.GetInputParamsInfo()),
          outputs(internals.GetOutputParamsInfo())
    {
        PluginTest::WriteModelText(PluginTest::ModelFile(folders), kModel);
        const std::string skins = folders.data + "/Skins";
        PluginTest::WriteModelText(skins + "/editor.xml", kSkin);
        WriteFilmStrip(skins + "/knob.png", 24, 32);
        WriteFilmStrip(skins + "/switch.png", 20, 2);
        settings.GetDefaultSettings().SetSkinFile((skins + "/editor.xml").c_str());
        internals.Initialize(Zelvo::Audio::DSP::CInitOptions(), 48000.0);
        internals.Connect(&inputs, &outputs);
        window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 240, 160));
        EXPECT_TRUE(gui->Open([window contentView]));
        gui->SetVisible(true);
        EXPECT_TRUE(gui->GetSkinWindow().IsLoaded());
        EXPECT_EQ(std::vector<std::string>(), TakeBoxes());
    }
    ~CEditedInstance()
    {
        gui->Close();
        internals.Disconnect();
        [window orderOut:nil];
        [window close];
        [window release];
    }
    CEditedInstance(const CEditedInstance&) = delete;
    CEditedInstance& operator=(const CEditedInstance&) = delete;

    NSView* View() { return static_cast<NSView*>(gui->GetSkinWindow().GetNativeHandle()); }
    Zelvo::SkinEngine::CSkinModel& SkinModel() { return gui->GetSkinWindow().GetSkinData().GetSkinModel(); }
    // The editor's object of that name, or null (the plug-in model's while it is withdrawn).
    Zelvo::SkinEngine::IParamObject* EditorParam(const char* name)
    {
        return Zelvo::SkinEngine::GetParameterObject(SkinModel().GetObjects(), name, false);
    }
    float EditorValue(const char* name)
    {
        Zelvo::SkinEngine::IParamObject* param = EditorParam(name);
        return param != nullptr ? param->GetValue() : NAN;
    }

    // The frame of the control of Widget bound to the editor's object of that name, in the
    // editor's pixels.
    template <class Widget>
    NSRect ControlFrame(const char* name)
    {
        Zelvo::SkinEngine::IParamObject* param = EditorParam(name);
        for (Zelvo::GUI::CLightWidget* widget : gui->GetSkinWindow().GetSkinData().GetLightWidgets())
        {
            auto* control = dynamic_cast<Widget*>(widget);
            NSRect frame;
            if (param != nullptr && control != nullptr && control->GetControl().GetParam() == param &&
                CocoaTest::LightWidgetFrame(*control, View(), frame))
                return frame;
        }
        ADD_FAILURE() << "no control for " << name;
        return NSZeroRect;
    }
    // A picture of the editor as it is drawn now.
    NSBitmapImageRep* Picture()
    {
        [View() display];
        return CocoaTest::CaptureView(View());
    }

    void Send(NSEventType type, NSPoint point) { [window sendEvent:CocoaTest::ViewMouseEvent(View(), type, point)]; }
    // A press, moves in steps of dy pixels and a release, the run loop turning between them.
    void Drag(NSPoint from, int steps, double dy)
    {
        Send(NSLeftMouseDown, from);
        Turn();
        for (int step = 1; step <= steps; ++step)
        {
            Send(NSLeftMouseDragged, NSMakePoint(from.x, from.y + dy * step));
            Turn();
        }
        Send(NSLeftMouseUp, NSMakePoint(from.x, from.y + dy * steps));
        Turn();
    }
    void Click(NSPoint at)
    {
        Send(NSLeftMouseDown, at);
        Turn();
        Send(NSLeftMouseUp, at);
        Turn();
    }
    // One pass of the run loop: the posts and timers due run.
    static void Turn() { CocoaTest::RunUntil([] { return false; }, 0.01); }
    // Until what the editor posted to itself so far (a restore made on another thread) has run.
    void Settle()
    {
        bool ran = false;
        ZelvoTest::CFunctionCommand mark([&] { ran = true; });
        gui->GetGUIThreadInvoker().InvokeAsync(&mark, false);
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return ran; }));
    }

    // A model object's value, read or written on the model's thread.
    float ModelValue(const char* name)
    {
        float value = NAN;
        OnModelThread(name, [&](Zelvo::SkinEngine::IParamObject& param) { value = param.GetValue(); });
        return value;
    }
    void SetModelValue(const char* name, float value)
    {
        OnModelThread(name, [&](Zelvo::SkinEngine::IParamObject& param) { param.SetValue(value); });
    }

    // The whole state as the host saves it, and a restore of such a text.
    std::string Save() { return PluginTest::XmlText(internals, "Preset"); }
    bool Restore(const std::string& text)
    {
        Zelvo::Serialization::CXmlDataObject xml("Preset", Zelvo::Serialization::kXmlElements);
        return xml.Parse(text.c_str(), static_cast<int>(text.size())) && internals.DeSerialize(xml);
    }

    // A render thread's step: output values and a curve published as the host adapter does.
    void Render(int round)
    {
        dsp->ChangeCurve(0, static_cast<float>(round % 100));
        internals.AdvanceOutputTime(64);
        Zelvo::Audio::DSP::IOutputDataSync& timing = internals.GetOutputDataSync();
        if (timing.IsDue())
            timing.Reset();
        outputs.Writable(0).SetValue(static_cast<float>(round % 50));
        outputs.Writable(1).SetValue(static_cast<float>(round % 7));
        internals.UpdateOutputCaptureFactories();
    }

    PluginTest::CPluginFolders folders;
    PluginTest::CTestStaticSettings settings;
    PluginTest::CFakeDSP* dsp;
    CTestGUI* gui;
    Zelvo::Audio::Plugin::CAudioPluginInternalsBase internals;
    CAtomicParams inputs;
    PluginTest::THostOutputs<CAtomicParams> outputs;
    NSWindow* window = nil;

private:
    template <class F>
    void OnModelThread(const char* name, F use)
    {
        Zelvo::System::CMessageLoopThread* thread = internals.GetPluginModel().GetThread();
        ASSERT_NE(nullptr, thread);
        ZelvoTest::CFunctionCommand command([&] {
            Zelvo::SkinEngine::ISkinModel* model = internals.GetPluginModel().GetModel();
            if (Zelvo::SkinEngine::IParamObject* param =
                    model != nullptr ? Zelvo::SkinEngine::GetParameterObject(model->GetObjects(), name, false) : nullptr)
                use(*param);
        });
        thread->InvokeSync(&command, false);
    }
};

// The value of the skin's own setting "zoom" in a saved state's text; -1 when there is none.
float SavedZoom(const std::string& state)
{
    const std::string key = "<name>zoom</name><value>";
    const std::size_t begin = state.find(key);
    if (begin == std::string::npos)
        return -1.0f;
    return std::strtof(state.c_str() + begin + key.size(), nullptr);
}

// Runs on threads of the test: stops the threads and waits for them at the end of the scope.
class CThreads
{
public:
    ~CThreads() { Join(); }
    template <class F>
    void Run(F loop)
    {
        threads.emplace_back([this, loop] {
            for (int round = 0; !done; ++round)
                loop(round);
        });
    }
    void Join()
    {
        done = true;
        for (std::thread& thread : threads)
            thread.join();
        threads.clear();
    }

private:
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
};

TEST(AudioPluginSkinGUIThreads, TheSkinWindowOpensAndClosesWhileItsThreadedTimerTicks)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    Zelvo::GUI::SetMessageBoxesRecordOnly(true);
    Zelvo::System::CAutoreleasePool pool;
    PluginTest::CTemporaryFolder folder;
    const std::string skin = folder / "ticking.xml";
    PluginTest::WriteFile(skin, PlainSkin(120, 60, "<PARAM id=\"p\" max=\"10\" persistent=\"true\"/>")
                                    .replace(6, 0, "refresh_priority=\"high\" "));
    NSWindow* window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 200, 100), NSBorderlessWindowMask);
    Zelvo::GUI::IWidget* content = Zelvo::GUI::AdaptNative([window contentView]);
    ASSERT_NE(nullptr, content);
    {
        Zelvo::SkinEngine::CGUISkinWindow skinWindow;
        // Another thread posts updates to the skin's model thread all along, open or closed (a
        // close drops what is queued), keeping a few of them queued.
        std::atomic<int> ticks{0};
        std::atomic<int> gone{0};
        class CTick : public Zelvo::Core::ICommand
        {
        public:
            CTick(std::atomic<int>& ticks, std::atomic<int>& gone) : ticks(&ticks), gone(&gone) {}
            ~CTick() override { ++*gone; }
            void Execute() override { ++*ticks; }

        private:
            std::atomic<int>* ticks;
            std::atomic<int>* gone;
        };
        Zelvo::System::IThreadInvoker* modelThread = skinWindow.GetSkinData().GetSkinModel().GetThreadInvoker();
        ASSERT_NE(nullptr, modelThread);
        CThreads threads;
        std::atomic<int> posted{0};
        threads.Run([&](int) {
            if (posted - gone < 20)
            {
                ++posted;
                modelThread->InvokeAsync(new CTick(ticks, gone), true);
            }
            std::this_thread::yield();
        });
        for (int round = 0; round < 30; ++round)
        {
            ASSERT_NE(nullptr, skinWindow.PreParse(skin.c_str()));
            ASSERT_TRUE(skinWindow.Open(*content, skin.c_str(), true));
            // The model's queue runs on the timer's ticks: a few of them pass while it is open.
            const int before = ticks;
            EXPECT_TRUE(CocoaTest::RunUntil([&] { return ticks > before + 2; })) << "round " << round;
            skinWindow.DestroyNative();
        }
        threads.Join();
        EXPECT_EQ(std::vector<std::string>(), TakeBoxes());
    }
    [window orderOut:nil];
    [window close];
    [window release];
}

TEST(AudioPluginSkinGUIThreads, AHostSavesAndRestoresWhileTheUserDragsAndTheModelRenders)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    Zelvo::GUI::SetMessageBoxesRecordOnly(true);
    Zelvo::System::CAutoreleasePool pool;
    CEditedInstance edited;
    const NSRect knob = edited.ControlFrame<Zelvo::DataModel::GUIWidgets::CGUIImageParamKnob>("zoom");
    Zelvo::SkinEngine::IParamObject* zoom = edited.EditorParam("zoom");
    ASSERT_NE(nullptr, zoom);
    // Every value the knob took, on the GUI thread.
    std::set<float> shown = {zoom->GetValue()};
    ZelvoTest::CFunctionCommand noteZoom([&] { shown.insert(zoom->GetValue()); });
    zoom->GetValueChangedEvent().AddListener(&noteZoom);

    const int roundTrips = 1000;
    std::vector<std::string> saved;
    std::atomic<bool> hostDone{false};
    std::atomic<int> refused{0};
    {
        CThreads threads;
        threads.Run([&](int round) { edited.Render(round); });
        std::thread host([&] {
            for (int i = 0; i < roundTrips; ++i)
            {
                saved.push_back(edited.Save());
                if (!edited.Restore(saved.back()))
                    ++refused;
            }
            hostDone = true;
        });
        for (int drag = 0; !hostDone; ++drag)
            edited.Drag(CocoaTest::Centre(knob), 6, drag % 2 == 0 ? -4.0 : 4.0);
        host.join();
    }
    zoom->GetValueChangedEvent().RemoveListener(&noteZoom);
    EXPECT_EQ(0, refused.load());
    EXPECT_LT(2u, shown.size()) << "the drags moved the knob";
    // Each saved state holds a value the knob showed: none was torn or half restored.
    int foreign = 0;
    for (const std::string& state : saved)
        foreign += shown.count(SavedZoom(state)) == 0 ? 1 : 0;
    EXPECT_EQ(0, foreign) << saved.front();

    // The last state comes back to what was on screen when it was saved.
    edited.Settle();
    const float atSave = zoom->GetValue();
    NSBitmapImageRep* before = edited.Picture();
    const std::string state = edited.Save();
    EXPECT_EQ(atSave, SavedZoom(state)) << state;
    edited.Drag(CocoaTest::Centre(knob), 8, atSave < 50.0f ? -6.0 : 6.0);
    ASSERT_NE(atSave, zoom->GetValue());
    NSBitmapImageRep* moved = edited.Picture();
    EXPECT_TRUE(CocoaTest::PixelsDiffer(before, moved, knob));
    std::thread([&] { EXPECT_TRUE(edited.Restore(state)); }).join();
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return zoom->GetValue() == atSave; }));
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return edited.ModelValue("level") == atSave; })) << "through the proxy";
    NSBitmapImageRep* after = edited.Picture();
    EXPECT_FALSE(CocoaTest::PixelsDiffer(before, after, knob));
    EXPECT_TRUE(CocoaTest::WriteStackedPNG({before, moved, after}, "EditorStateRoundTrip.png"));
    EXPECT_EQ(std::vector<std::string>(), TakeBoxes());
}

TEST(AudioPluginSkinGUIThreads, ThePluginModelReloadsWhileTheEditorIsOpen)
{
    ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
    Zelvo::GUI::SetMessageBoxesRecordOnly(true);
    Zelvo::System::CAutoreleasePool pool;
    CEditedInstance edited;
    const NSRect knob = edited.ControlFrame<Zelvo::DataModel::GUIWidgets::CGUIImageParamKnob>("zoom");
    const NSRect button = edited.ControlFrame<Zelvo::DataModel::GUIWidgets::CParamButtonWidget>("tessel.exclusive_solo");

    // The host reloads the model and the model's thread changes its setting, while the user clicks
    // the setting's switch and drags the knob that drives the model's level.
    const int reloads = 20;
    std::atomic<bool> hostDone{false};
    {
        CThreads threads;
        threads.Run([&](int round) { edited.Render(round); });
        std::thread host([&] {
            Zelvo::Audio::Plugin::CAudioPluginModel& model = edited.internals.GetPluginModel();
            for (int i = 0; i < reloads; ++i)
            {
                model.Connect(&edited.internals.GetGUIConnections());
                edited.SetModelValue("exclusive_solo", static_cast<float>(i % 2));
                edited.Restore(edited.Save());
            }
            hostDone = true;
        });
        for (int round = 0; !hostDone; ++round)
        {
            edited.Click(CocoaTest::Centre(button));
            edited.Drag(CocoaTest::Centre(knob), 3, round % 2 == 0 ? -5.0 : 5.0);
        }
        host.join();
    }

    // The editor shows the last model: a change on the model's thread reaches its switch, a click
    // on the switch reaches the model, and the knob drives the model's level again.
    edited.Settle();
    for (float value : {1.0f, 0.0f})
    {
        edited.SetModelValue("exclusive_solo", value);
        EXPECT_TRUE(CocoaTest::RunUntil([&] { return edited.EditorValue("tessel.exclusive_solo") == value; }));
    }
    edited.Click(CocoaTest::Centre(button));
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return edited.ModelValue("exclusive_solo") == 1.0f; }));
    edited.Drag(CocoaTest::Centre(knob), 5, -5.0);
    const float zoom = edited.EditorValue("zoom");
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return edited.ModelValue("level") == zoom; }));

    // A state saved now restores the switch and the knob after both moved.
    edited.Settle();
    NSBitmapImageRep* before = edited.Picture();
    const std::string state = edited.Save();
    edited.Click(CocoaTest::Centre(button));
    edited.Drag(CocoaTest::Centre(knob), 5, 5.0);
    EXPECT_TRUE(CocoaTest::RunUntil([&] { return edited.ModelValue("exclusive_solo") == 0.0f; }));
    NSBitmapImageRep* moved = edited.Picture();
    EXPECT_TRUE(CocoaTest::PixelsDiffer(before, moved, button));
    EXPECT_TRUE(CocoaTest::PixelsDiffer(before, moved, knob));
    std::thread([&] { EXPECT_TRUE(edited.Restore(state)); }).join();
    EXPECT_TRUE(CocoaTest::RunUntil([&] {
        return edited.EditorValue("tessel.exclusive_solo") == 1.0f && edited.EditorValue("zoom") == zoom;
    }));
    NSBitmapImageRep* after = edited.Picture();
    EXPECT_FALSE(CocoaTest::PixelsDiffer(before, after, button));
    EXPECT_FALSE(CocoaTest::PixelsDiffer(before, after, knob));
    EXPECT_TRUE(CocoaTest::WriteStackedPNG({before, moved, after}, "EditorModelReload.png"));
    EXPECT_EQ(std::vector<std::string>(), TakeBoxes());
}

// The editor of the settings flows' plain plug-in (its global settings name one global skin), open
// in a window of the test display, with the user's menu choices answered in the user's place.
class SkinChoiceThreads : public SettingsFlowsTest::CSettingsFlowsFixture
{
protected:
    // Before the fixture's editor makes its first invoker: the application starts while no thread
    // of Foundation's runs yet (see CocoaTest::StartApplication).
    static void SetUpTestSuite() { CocoaTest::StartApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(CocoaTest::StartApplication()) << "no display";
        CSettingsFlowsFixture::SetUp();
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(true);
        // Each skin named after its file.
        for (const std::string& skin : {global, presets[0], presets[1]})
            PluginTest::WriteFile(skin, "<SKIN name=\"" + std::filesystem::path(skin).stem().string() +
                                            "\" width=\"160\" height=\"90\" background_color=\"#336699\"/>");
        defaults.skinFile = global;
        defaults.defaultSkinFile = global;
        window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 300, 200), NSBorderlessWindowMask);
        gui.Connect(&connections);
        ASSERT_TRUE(gui.Open([window contentView]));
        gui.SetVisible(true);
    }
    void TearDown() override
    {
        CSettingsFlowsFixture::TearDown();
        Zelvo::GUI::Dialogs::SetFileDialogsScripted(false);
        [window orderOut:nil];
        [window close];
        [window release];
    }

    Zelvo::System::CAutoreleasePool pool;
    PluginTest::CTemporaryFolder folder;
    const std::string global = folder / "global.xml";
    const std::vector<std::string> presets = {folder / "preset1.xml", folder / "preset2.xml"};
    MenuTest::CMenuRecorder user;
    NSWindow* window = nil;
};

// The user changes the skin choice through the menu (a preset skin from the chooser, the global
// skin again, both settings dialogs) while a host saves and restores the state on its own thread,
// as it does when it saves its session or steps through its own undo. Every state saved holds a
// choice the editor had: a preset skin with a file chosen for a preset, or the global skin.
TEST_F(SkinChoiceThreads, TheSkinChoiceChangesInOneStepWhileAHostSavesAndRestores)
{
    // The menu's items (no factory presets, no preset files).
    const int kSetPresetSkin = 0;
    const int kUseGlobalSkin = 1;
    const int kPresetSettings = 6;
    const int kGlobalSettings = 7;
    // Each settings dialog is answered at once with Ok, after the edit of the round.
    std::function<void(CGeneralSettingsPane&)> edit;
    CPluginSettingsDialog::SetModalStartHook([&edit](CPluginSettingsDialog& dialog) {
        edit(dialog.GetGeneralPane());
        dialog.OnOk();
    });

    // The host saves and restores at least a few hundred times, and for as long as the user takes
    // for eight rounds of the five choices.
    const int roundTrips = 300;
    const int userRounds = 40;
    std::atomic<int> rounds{0};
    std::atomic<bool> hostDone{false};
    int hostRoundTrips = 0;
    // The files of the preset skins the saved states held, and how many held the global skin.
    std::map<std::string, int> presetSkins;
    int globalSkins = 0;
    std::thread host([&] {
        std::deque<std::unique_ptr<CMemDataObject>> states;
        for (; hostRoundTrips < roundTrips || rounds < userRounds; ++hostRoundTrips)
        {
            states.emplace_back(new CMemDataObject);
            CMemDataObject& state = *states.back();
            gui.Serialize(state);
            bool useDefault = false;
            char* file = nullptr;
            state.ReadBool("useDefault", useDefault);
            if (useDefault)
                ++globalSkins;
            else if (state.ReadString("skinFile", file))
            {
                ++presetSkins[file];
                delete[] file;
            }
            else
                ++presetSkins[""];
            // Now and then an older state comes back, as the host's own undo brings it.
            if (states.size() == 3)
            {
                gui.DeSerialize(*states.front());
                states.clear();
            }
        }
        hostDone = true;
    });

    for (; !hostDone; ++rounds)
    {
        const std::string& preset = presets[static_cast<size_t>(rounds) % 2];
        switch (rounds % 5)
        {
        case 0:
            Zelvo::GUI::Dialogs::QueueFileDialogAnswer(preset.c_str());
            user.answer = {kSetPresetSkin};
            break;
        case 1:
            user.answer = {kUseGlobalSkin};
            break;
        case 2:
            user.answer = {kPresetSettings};
            edit = [&preset](CGeneralSettingsPane& pane) {
                pane.GetSwitch().GetParameter()->SetValue(0.0f);
                pane.GetSkinPathBox().GetTextValue()->SetValue(preset.c_str());
            };
            break;
        case 3:
            user.answer = {kPresetSettings};
            edit = [](CGeneralSettingsPane& pane) { pane.GetSwitch().GetParameter()->SetValue(1.0f); };
            break;
        case 4:
            user.answer = {kGlobalSettings};
            edit = [&preset](CGeneralSettingsPane& pane) {
                pane.GetSkinPathBox().GetTextValue()->SetValue(preset.c_str());
            };
            break;
        }
        gui.OpenMenu();
        // The restores the host made meanwhile show.
        ASSERT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(gui.GetGUIThreadInvoker()));
    }
    host.join();

    EXPECT_LE(roundTrips, hostRoundTrips);
    for (const auto& skin : presetSkins)
        EXPECT_TRUE(skin.first == presets[0] || skin.first == presets[1])
            << skin.second << " states with the preset skin \"" << skin.first << "\"";
    EXPECT_EQ(2u, presetSkins.size());
    EXPECT_LT(0, globalSkins);
    // The editor shows the skin of the choice it ends on.
    const CAudioPluginSkinGUI::CSkinChoice choice = gui.GetSkinChoice();
    EXPECT_EQ(std::filesystem::path(choice.file.GetString()).stem().string(), gui.GetSkinWindow().GetName());
    EXPECT_EQ(std::vector<std::string>(), TakeBoxes());
    gui.Close();
}

} // namespace

} // namespace AudioPluginSkinGUIConcurrencyCocoaTests
