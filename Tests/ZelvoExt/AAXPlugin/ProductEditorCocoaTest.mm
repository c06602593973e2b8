// The Mono product's editor end to end, in process as a host runs it: the adapter over the product,
// its editor opened through the editor bridge in a window on the test display, over the Mono
// bundle's data folder (its default skin, model files and factory presets). The toolkit's scripted
// seams answer in the user's place: pop-up menus through an observer, file dialogs from a queue,
// message boxes only recorded. The host grants the editor's set-value requests after each event,
// as a host's next cycle would.

#include "AdapterHarness.h"
#include "Audio/Plugin/GUI/MenuTestSupport.h"
#include "Support/CocoaTestSupport.h"
#include "Support/LightWidgetPlaces.h"
#include "System/SystemTestSupport.h"

#include "ZelvoExt/AAXPlugin/PluginGUI.h"

#include "Zelvo/Audio/Plugin/AudioPluginModel.h"
#include "Zelvo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Zelvo/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Zelvo/DataModel/GUIWidgets/ParamButtons.h"
#include "Zelvo/GUI/MessageBoxes.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/Menu.h"
#include "Zelvo/GUI/OSX/OSXThreadInvoker.h"
#include "Zelvo/Serialization/UndoHistory.h"
#include "Zelvo/SkinEngine/ModelInterfaces.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace ProductEditorCocoaTests {

namespace {

using Zelvo::Audio::Plugin::CAudioPluginSkinGUI;
using ZelvoExt::AAXPlugin::CAAXPluginGUI;
using ZelvoExt::AAXPlugin::kStateChunkID;

// Band 1's gain, "B1 Gain", and what the skin calls it.
const char* const kBandGain = "P5";
const char* const kBandGainObject = "dsp.input5";

// Records the automation calls and grants each set-value request when asked, as a host does.
// Requests come from the GUI thread and from the plug-in model's (a setting of the model that
// moves a parameter), as a host takes them from any thread.
class CGrantingAutomation : public AAXTest::CRecordingAutomation
{
public:
    AAX_Result PostSetValueRequest(const char* identifier, double value) override
    {
        const std::lock_guard<std::mutex> guard(lock);
        pending.emplace_back(identifier, value);
        return CRecordingAutomation::PostSetValueRequest(identifier, value);
    }

    void Grant(AAX_IEffectParameters& effect)
    {
        std::vector<std::pair<std::string, double>> granted;
        {
            const std::lock_guard<std::mutex> guard(lock);
            granted.swap(pending);
        }
        for (const auto& request : granted)
            EXPECT_EQ(AAX_SUCCESS, effect.UpdateParameterNormalizedValue(request.first.c_str(), request.second));
    }

private:
    std::mutex lock;
    std::vector<std::pair<std::string, double>> pending;
};

// The host's Cocoa container: the content view of a window on the test display.
class CWindowContainer : public AAX_IViewContainer
{
public:
    CWindowContainer()
    {
        window = CocoaTest::OpenTestWindow(NSMakeRect(40, 40, 100, 100));
    }
    ~CWindowContainer() override
    {
        [window close];
        [window release];
    }
    CWindowContainer(const CWindowContainer&) = delete;
    CWindowContainer& operator=(const CWindowContainer&) = delete;

    int32_t GetType() const override { return AAX_eViewContainer_Cocoa; }
    void* GetPtr() const override { return [window contentView]; }
    AAX_Result SetViewSize(const AAX_Point& size) override
    {
        sizes.push_back(size);
        [window setContentSize:NSMakeSize(size.horz, size.vert)];
        return AAX_SUCCESS;
    }

    NSWindow* window;
    std::vector<AAX_Point> sizes;
};

// The editor bridge as a host makes it through the effect's GUI factory.
class CEditorBridge : public CAAXPluginGUI
{
};

// Answers each pop-up menu by choosing the item of the given text (in a sub-menu when a parent
// text is given too); an empty text dismisses the menu.
class CMenuChooser : public Zelvo::GUI::IPopupMenuObserver
{
public:
    CMenuChooser() { Zelvo::GUI::SetPopupMenuObserver(this); }
    ~CMenuChooser() override { Zelvo::GUI::SetPopupMenuObserver(nullptr); }
    CMenuChooser(const CMenuChooser&) = delete;
    CMenuChooser& operator=(const CMenuChooser&) = delete;

    bool OnTrackPopup(const std::vector<Zelvo::GUI::CMenuItemRecord>& items, const Zelvo::Core::C2DPoint&,
                      std::vector<int>& path) override
    {
        ++shown;
        path.clear();
        found = text.empty() || Find(items, path);
        return true;
    }

    std::string parent;
    std::string text;
    bool found = false;
    int shown = 0;

private:
    bool Find(const std::vector<Zelvo::GUI::CMenuItemRecord>& items, std::vector<int>& path) const
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            const Zelvo::GUI::CMenuItemRecord& item = items[i];
            if (!parent.empty() && item.text == parent)
            {
                for (size_t j = 0; j < item.subItems.size(); ++j)
                    if (item.subItems[j].text == text)
                    {
                        path = {static_cast<int>(i), static_cast<int>(j)};
                        return true;
                    }
            }
            else if (parent.empty() && item.text == text && item.enabled)
            {
                path = {static_cast<int>(i)};
                return true;
            }
        }
        return false;
    }
};

// One instance of the Mono product with its editor open in a window, as a host has it.
class CEditedInstance
{
public:
    CEditedInstance()
    {
        ZelvoExt::AAXPlugin::SAAXPluginProduct product = ZelvoExt::AAXPlugin::MakeDeliverableProduct();
        gui = dynamic_cast<CAudioPluginSkinGUI*>(product.gui);
        instance = std::make_unique<AdapterTest::CInstance>(product);
        instance->effect->SetAutomationDelegate(&automation);
        EXPECT_EQ(AAX_SUCCESS, instance->initResult);
        EXPECT_NE(nullptr, gui) << "the product's editor is the skin editor";
        editor = std::make_unique<CEditorBridge>();
        EXPECT_EQ(AAX_SUCCESS, editor->Initialize(instance->effect.get()));
        AAX_Point size = {0.0f, 0.0f};
        EXPECT_EQ(AAX_SUCCESS, editor->GetViewSize(&size));
        [container.window setContentSize:NSMakeSize(size.horz, size.vert)];
        EXPECT_EQ(AAX_SUCCESS, editor->SetViewContainer(&container));
        Settle();
    }
    ~CEditedInstance()
    {
        editor->SetViewContainer(nullptr);
        editor.reset();
        instance->effect->SetAutomationDelegate(&instance->automation);
    }
    CEditedInstance(const CEditedInstance&) = delete;
    CEditedInstance& operator=(const CEditedInstance&) = delete;

    AAX_IEffectParameters& Effect() { return *instance->effect; }
    double Value(const char* identifier) { return instance->Parameter(identifier).GetNormalizedValue(); }
    void Set(const char* identifier, double normalized) { instance->Set(identifier, normalized); }
    Zelvo::SkinEngine::CSkinModel& SkinModel() { return gui->GetSkinWindow().GetSkinData().GetSkinModel(); }
    Zelvo::Serialization::IHistoryManager& History() { return *gui->GetConnections().GetHistory(); }
    NSView* View() { return static_cast<NSView*>(gui->GetNativeHandle()); }

    // Runs the menu, choosing text (in the sub-menu parent when given).
    void Choose(CMenuChooser& chooser, const char* text, const char* parent = "")
    {
        chooser.text = text;
        chooser.parent = parent;
        chooser.found = false;
        gui->OpenMenu();
        EXPECT_TRUE(chooser.found) << "no menu item " << text;
        Settle();
    }

    // Runs the run loop and grants the set-value requests until the condition holds.
    bool SettleUntil(const std::function<bool()>& condition)
    {
        return CocoaTest::RunUntil([&] {
            automation.Grant(Effect());
            return condition();
        });
    }
    // Runs what the editor posted to the GUI thread so far and grants its requests.
    void Settle()
    {
        const CocoaTest::CPostMarker marker(Zelvo::GUI::GetMainThreadInvoker());
        EXPECT_TRUE(SettleUntil([&marker] { return marker.Ran(); }));
    }

    // The state chunk as the host saves it, and its text.
    std::vector<unsigned char> SaveChunk()
    {
        uint32_t size = 0;
        EXPECT_EQ(AAX_SUCCESS, Effect().GetChunkSize(kStateChunkID, &size));
        std::vector<unsigned char> bytes(std::max<size_t>(size, sizeof(AAX_SPlugInChunk)), 0);
        AAX_SPlugInChunk& chunk = *reinterpret_cast<AAX_SPlugInChunk*>(bytes.data());
        chunk.size = size;
        EXPECT_EQ(AAX_SUCCESS, Effect().GetChunk(kStateChunkID, &chunk));
        chunk.chunkID = kStateChunkID;
        return bytes;
    }
    static std::string ChunkText(const std::vector<unsigned char>& bytes)
    {
        return reinterpret_cast<const AAX_SPlugInChunk*>(bytes.data())->data;
    }

    // The host's parameters that a state holds, normalized.
    std::vector<double> Parameters()
    {
        std::vector<double> values;
        for (int i = 0; i < Effect().GetNumberOfParameters(); ++i)
        {
            const AAX_IParameter& parameter = *Effect().GetParameter(i);
            if (std::string(parameter.GetName()).rfind("OUT:", 0) != 0)
                values.push_back(parameter.GetNormalizedValue());
        }
        return values;
    }

    // A block of a tone through the render procedure.
    void RenderSignal(int frames = 1024)
    {
        for (int i = 0; i < frames; ++i)
            instance->inputs[0][static_cast<size_t>(i)] = 0.25f * std::sin(0.37f * static_cast<float>(i) + phase);
        phase += 1.0f;
        instance->Render(frames);
    }

    CGrantingAutomation automation;
    CAudioPluginSkinGUI* gui = nullptr;
    std::unique_ptr<AdapterTest::CInstance> instance;
    CWindowContainer container;
    std::unique_ptr<CEditorBridge> editor;
    float phase = 0.0f;
};

// The "GUI" entry of a state's text.
std::string GUIEntry(const std::string& state)
{
    const size_t begin = state.find("<GUI>");
    const size_t end = state.find("</GUI>");
    return begin == std::string::npos || end == std::string::npos ? std::string() : state.substr(begin, end - begin);
}

// The place of the control (a Widget: knob or button) the skin built for the object: its centre in
// the editor's pixels from the top left, and its size; false when the skin has no such control.
template <class Widget = Zelvo::DataModel::GUIWidgets::CGUIImageParamKnob>
bool FindKnob(CEditedInstance& edited, const char* object, NSPoint& centre, NSSize& size)
{
    const Zelvo::DataModel::Controls::TIConstCaptureParam* param =
        Zelvo::SkinEngine::GetParameterObject(edited.SkinModel().GetObjects(), object, false);
    if (param == nullptr)
        return false;
    for (Zelvo::GUI::CLightWidget* widget : edited.gui->GetSkinWindow().GetSkinData().GetLightWidgets())
    {
        auto* knob = dynamic_cast<Widget*>(widget);
        NSRect frame;
        if (knob == nullptr || knob->GetControl().GetParam() != param ||
            !CocoaTest::LightWidgetFrame(*knob, edited.View(), frame))
            continue;
        centre = CocoaTest::Centre(frame);
        size = frame.size;
        return true;
    }
    return false;
}

// A mouse event at a point of the editor (pixels from its top left), as the window server sends it.
NSEvent* EditorMouseEvent(CEditedInstance& edited, NSEventType type, NSPoint point)
{
    return CocoaTest::ViewMouseEvent(edited.View(), type, point);
}

// The RMS of the instance's output over a block of a tone well inside band 1 (below 80 Hz).
double LowToneLevel(CEditedInstance& edited)
{
    const int frames = 4096;
    double sum = 0.0;
    for (int block = 0; block < 4; ++block)
    {
        for (int i = 0; i < frames; ++i)
            edited.instance->inputs[0][static_cast<size_t>(i)] =
                0.25f * static_cast<float>(std::sin(2.0 * M_PI * 40.0 * (block * frames + i) / 48000.0));
        edited.instance->Render(frames);
        if (block == 0)
            continue; // the filters settle
        for (int i = 0; i < frames; ++i)
            sum += static_cast<double>(edited.instance->outputs[0][static_cast<size_t>(i)]) * edited.instance->outputs[0][static_cast<size_t>(i)];
    }
    return std::sqrt(sum / (3.0 * frames));
}

class ProductEditor : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(CocoaTest::StartApplication()) << "no display"; }

    // The editors' Cocoa objects are made and dropped outside the run loop's pools.
    Zelvo::System::CAutoreleasePool pool;
    MenuTest::CScriptedUser user;
    CMenuChooser chooser;
};

TEST_F(ProductEditor, OpensTheDefaultSkinWithoutAMessage)
{
    CEditedInstance edited;
    EXPECT_EQ(std::vector<std::string>(), user.Boxes());
    ASSERT_TRUE(edited.gui->GetSkinWindow().IsLoaded());
    EXPECT_TRUE(edited.gui->UsesGlobalSkin());
    EXPECT_EQ(std::string(edited.gui->GetDataFolder()) + "/Skins/default.xml", edited.gui->GetSkinFile());
    ASSERT_NE(nil, edited.View());
    const Zelvo::Core::C2DPoint size = edited.gui->GetSize();
    EXPECT_LT(600.0, size.x) << "the skin's size, not a fallback's";
    const NSSize shown = [[edited.container.window contentView] frame].size;
    EXPECT_EQ(size.x, shown.width);
    EXPECT_EQ(size.y, shown.height);
    EXPECT_EQ([edited.container.window contentView], [edited.View() superview]);

    // The plug-in's objects under the names the skin refers to, and those the plug-in model's file
    // refers to (the solo buttons the model groups) are in the skin model as well.
    Zelvo::SkinEngine::CSkinModel& skinModel = edited.SkinModel();
    for (const char* id : {"dsp.input1", kBandGainObject, "dsp.output1", "dsp.output_curve0"})
        EXPECT_NE(nullptr, skinModel.GetObjects().Get(id)) << id;
    Zelvo::Audio::Plugin::IAudioPluginModel* pluginModel = edited.gui->GetConnections().GetPluginModel();
    ASSERT_NE(nullptr, pluginModel);
    ASSERT_NE(nullptr, pluginModel->GetModel());
    std::unique_ptr<Zelvo::Containers::IConstValueIterator<const char*>> ids(
        pluginModel->GetModel()->GetObjects().CreateIdIterator());
    int shared = 0;
    for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
    {
        const std::string name = ids->GetValue();
        if (name.rfind("dsp.", 0) != 0)
            continue;
        ++shared;
        EXPECT_NE(nullptr, skinModel.GetObjects().Get(name.c_str())) << name;
    }
    EXPECT_LE(7, shared) << "the seven bands' solo buttons";
}

TEST_F(ProductEditor, TheStateSavedWithTheEditorOpenRestoresIntoAnOpenEditor)
{
    std::vector<unsigned char> chunk;
    std::vector<double> values;
    std::string guiEntry;
    {
        CEditedInstance source;
        // A preset skin (the default skin chosen for this preset) and parameters off their defaults.
        const std::string skin = std::string(source.gui->GetDataFolder()) + "/Skins/default.xml";
        Zelvo::GUI::Dialogs::QueueFileDialogAnswer(skin.c_str());
        source.Choose(chooser, "Set Preset Skin...");
        ASSERT_TRUE(source.SettleUntil([&] { return !source.gui->UsesGlobalSkin() && source.gui->GetSkinWindow().IsLoaded(); }));
        for (int i = 1; i < source.Effect().GetNumberOfParameters(); ++i)
        {
            const AAX_IParameter& parameter = *source.Effect().GetParameter(i);
            if (std::string(parameter.GetName()).rfind("OUT:", 0) != 0)
                source.Set(parameter.GetIdentifier(), std::fmod(0.137 * i, 1.0));
        }
        source.RenderSignal();
        values = source.Parameters();
        chunk = source.SaveChunk();
        guiEntry = GUIEntry(CEditedInstance::ChunkText(chunk));
    }
    ASSERT_NE(std::string::npos, guiEntry.find("useDefault")) << guiEntry;
    EXPECT_NE(std::string::npos, guiEntry.find("Skins/default.xml")) << guiEntry;

    CEditedInstance restored;
    ASSERT_NE(values, restored.Parameters());
    ASSERT_EQ(AAX_SUCCESS, restored.Effect().SetChunk(kStateChunkID, reinterpret_cast<AAX_SPlugInChunk*>(chunk.data())));
    ASSERT_TRUE(restored.SettleUntil([&] { return !restored.gui->UsesGlobalSkin() && restored.gui->GetSkinWindow().IsLoaded(); }));
    const std::vector<double> after = restored.Parameters();
    ASSERT_EQ(values.size(), after.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], after[i], 1e-6) << "parameter " << i;
    EXPECT_EQ(guiEntry, GUIEntry(CEditedInstance::ChunkText(restored.SaveChunk())));
    EXPECT_EQ(std::vector<std::string>(), user.Boxes());
}

TEST_F(ProductEditor, AFactoryPresetFromTheMenuAppliesAndUndoBringsTheStateBack)
{
    CEditedInstance edited;
    edited.Set(kBandGain, 0.9);
    edited.History().UpdateState();
    const std::vector<double> before = edited.Parameters();

    edited.Choose(chooser, "Neutral", "Factory Presets");
    const std::vector<double> neutral = edited.Parameters();
    EXPECT_NE(before, neutral);
    EXPECT_NEAR(0.5, edited.Value(kBandGain), 0.01) << "0 dB sits in the middle of the gain's range";

    ASSERT_TRUE(edited.History().CanUndo());
    edited.Choose(chooser, "Undo");
    ASSERT_TRUE(edited.SettleUntil([&] { return edited.Parameters() == before; }));
    edited.Choose(chooser, "Redo");
    ASSERT_TRUE(edited.SettleUntil([&] { return edited.Parameters() == neutral; }));

    // Another preset, then the first again: the same state, nothing left of the other.
    edited.Choose(chooser, "Steep Seven Bands", "Factory Presets");
    EXPECT_NE(neutral, edited.Parameters());
    edited.Choose(chooser, "Neutral", "Factory Presets");
    EXPECT_EQ(neutral, edited.Parameters());
    EXPECT_EQ(std::vector<std::string>(), user.Boxes());
}

TEST_F(ProductEditor, APresetFileSavedAndLoadedThroughTheMenuRoundTrips)
{
    const std::string file = std::filesystem::temp_directory_path() / ("tessel-editor-" + std::to_string(getpid()) + ".preset");
    CEditedInstance edited;
    edited.Choose(chooser, "Neutral", "Factory Presets");
    edited.Set(kBandGain, 0.8);
    edited.Set("P1", 0.5);
    const std::vector<double> saved = edited.Parameters();
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(file.c_str());
    edited.Choose(chooser, "Save Preset...");
    ASSERT_TRUE(std::filesystem::is_regular_file(file));

    edited.Choose(chooser, "Neutral", "Factory Presets");
    ASSERT_NE(saved, edited.Parameters());
    Zelvo::GUI::Dialogs::QueueFileDialogAnswer(file.c_str());
    edited.Choose(chooser, "Load Preset...");
    ASSERT_TRUE(edited.SettleUntil([&] { return edited.Parameters() == saved; }));

    // Undo takes the loaded preset back off.
    edited.Choose(chooser, "Undo");
    ASSERT_TRUE(edited.SettleUntil([&] { return edited.Parameters() != saved; }));
    EXPECT_EQ(std::vector<std::string>(), user.Boxes());
    std::remove(file.c_str());
}

TEST_F(ProductEditor, ADragOnBandOnesGainKnobIsOneGestureThatTheNextRenderHears)
{
    CEditedInstance edited;
    NSPoint knob;
    NSSize size;
    ASSERT_TRUE(FindKnob(edited, kBandGainObject, knob, size)) << "no knob for " << kBandGainObject;
    const double levelBefore = LowToneLevel(edited);
    const double valueBefore = edited.Value(kBandGain);
    edited.Settle();
    NSBitmapImageRep* before = CocoaTest::CaptureView(edited.View());
    edited.automation.calls.clear();

    NSWindow* window = edited.container.window;
    [window sendEvent:EditorMouseEvent(edited, NSLeftMouseDown, knob)];
    edited.Settle();
    for (int step = 1; step <= 6; ++step)
    {
        [window sendEvent:EditorMouseEvent(edited, NSLeftMouseDragged, NSMakePoint(knob.x, knob.y - 5 * step))];
        edited.Settle();
    }
    [window sendEvent:EditorMouseEvent(edited, NSLeftMouseUp, NSMakePoint(knob.x, knob.y - 30))];
    edited.Settle();

    // Touch, set-value requests, release, all for band 1's gain, in that order: the requests lie
    // inside the touch the press made (a set may nest a touch of its own).
    std::vector<std::string> calls;
    for (const std::string& call : edited.automation.calls)
        if (call.rfind("current ", 0) != 0) // the host's echo of a granted value
            calls.push_back(call);
    ASSERT_LE(3u, calls.size()) << ::testing::PrintToString(calls);
    const std::string touch = std::string("touch ") + kBandGain;
    const std::string release = std::string("release ") + kBandGain;
    const std::string request = std::string("request ") + kBandGain + " ";
    EXPECT_EQ(touch, calls.front());
    EXPECT_EQ(release, calls.back());
    int depth = 0;
    int requests = 0;
    for (const std::string& call : calls)
    {
        depth += call == touch ? 1 : call == release ? -1 : 0;
        requests += call.rfind(request, 0) == 0 ? 1 : 0;
        EXPECT_TRUE(call == touch || call == release || call.rfind(request, 0) == 0) << call;
        EXPECT_LE(call == release ? 0 : 1, depth) << "outside the gesture: " << call;
    }
    EXPECT_EQ(0, depth);
    EXPECT_LE(1, requests);
    EXPECT_GT(edited.Value(kBandGain), valueBefore + 0.05);

    // The value text under the knob shows the new value once the editor's timers took it, and the
    // next render uses it.
    const NSRect text = NSMakeRect(knob.x - size.width / 2, knob.y + size.height / 2, size.width, 16);
    EXPECT_TRUE(edited.SettleUntil([&] {
        const Zelvo::System::CAutoreleasePool capture;
        return CocoaTest::PixelsDiffer(before, CocoaTest::CaptureView(edited.View()), text);
    }));
    EXPECT_GT(LowToneLevel(edited), levelBefore * 1.2);
}

// A value of the plug-in model's own object, read and written on the model's thread.
class CModelValue
{
public:
    CModelValue(CEditedInstance& edited, const char* name)
        : model(dynamic_cast<Zelvo::Audio::Plugin::CAudioPluginModel*>(edited.gui->GetConnections().GetPluginModel())),
          name(name)
    {
    }

    float Get() const
    {
        float value = -1.0f;
        OnModelThread([&](Zelvo::SkinEngine::IParamObject& param) { value = param.GetValue(); });
        return value;
    }
    void Set(float value) const
    {
        OnModelThread([&](Zelvo::SkinEngine::IParamObject& param) { param.SetValue(value); });
    }

    // Makes a change of a host parameter the model follows and returns once the model has taken
    // it (its change event fired on the model's thread) and run what it drives (the thread has
    // finished that work); settle runs the editor meanwhile.
    void Await(const std::function<void()>& change, const std::function<bool(const std::function<bool()>&)>& settle) const
    {
        ASSERT_NE(nullptr, model);
        ZelvoTest::CCountingCommand changes;
        model->GetChangeEvent().AddListener(&changes);
        change();
        EXPECT_TRUE(settle([&] { return changes.count > 0; }));
        model->GetChangeEvent().RemoveListener(&changes);
        OnModelThread([](Zelvo::SkinEngine::IParamObject&) {});
    }

private:
    void OnModelThread(const std::function<void(Zelvo::SkinEngine::IParamObject&)>& use) const
    {
        ASSERT_NE(nullptr, model);
        ASSERT_NE(nullptr, model->GetThread());
        ZelvoTest::CFunctionCommand command([&] {
            Zelvo::SkinEngine::ISkinModel* skinModel = model->GetModel();
            Zelvo::SkinEngine::IParamObject* param =
                skinModel != nullptr ? Zelvo::SkinEngine::GetParameterObject(skinModel->GetObjects(), name, false) : nullptr;
            if (param != nullptr)
                use(*param);
        });
        model->GetThread()->InvokeSync(&command, false);
    }

    Zelvo::Audio::Plugin::CAudioPluginModel* model;
    const char* name;
};

// The plug-in model's exclusive solo, shown by the switch of the editor's top bar, which holds a
// proxy of the model's object: changes on the model's thread reach the switch, a click on the
// switch reaches the model and is one undo step, and the model then groups the solo buttons.
TEST_F(ProductEditor, TheExclusiveSoloSwitchFollowsTheModelAndSetsIt)
{
    CEditedInstance edited;
    const char* const editorObject = "tessel.exclusive_solo";
    NSPoint button;
    NSSize size;
    ASSERT_TRUE((FindKnob<Zelvo::DataModel::GUIWidgets::CParamButtonWidget>(edited, editorObject, button, size)))
        << "no switch for " << editorObject;
    const NSRect area = NSMakeRect(button.x - size.width / 2, button.y - size.height / 2, size.width, size.height);
    CModelValue model(edited, "exclusive_solo");
    auto shown = [&] {
        auto* param = Zelvo::SkinEngine::GetParameterObject(edited.SkinModel().GetObjects(), editorObject, false);
        return param != nullptr ? param->GetValue() : -1.0f;
    };
    // For a person to look at: the top bar at each step.
    std::vector<NSBitmapImageRep*> pictures;
    auto picture = [&] {
        edited.Settle();
        [edited.View() display];
        NSBitmapImageRep* capture = CocoaTest::CaptureView(edited.View());
        const NSRect bar = NSMakeRect(0, std::max(0.0, NSMinY(area) - 12), [capture pixelsWide], NSHeight(area) + 24);
        pictures.push_back(CocoaTest::PictureOf(capture, bar));
        return capture;
    };
    ASSERT_EQ(0.0f, model.Get());
    ASSERT_EQ(0.0f, shown());
    NSBitmapImageRep* off = picture();

    // Changes on the model's thread reach the switch.
    model.Set(1.0f);
    ASSERT_TRUE(edited.SettleUntil([&] { return shown() == 1.0f; }));
    EXPECT_TRUE(CocoaTest::PixelsDiffer(off, picture(), area)) << "the switch shows it is on";
    model.Set(0.0f);
    ASSERT_TRUE(edited.SettleUntil([&] { return shown() == 0.0f; }));
    EXPECT_FALSE(CocoaTest::PixelsDiffer(off, picture(), area));

    // A click turns it on in the model; it is one undo step, which takes it back off.
    NSWindow* window = edited.container.window;
    [window sendEvent:EditorMouseEvent(edited, NSLeftMouseDown, button)];
    edited.Settle();
    [window sendEvent:EditorMouseEvent(edited, NSLeftMouseUp, button)];
    ASSERT_TRUE(edited.SettleUntil([&] { return model.Get() == 1.0f && shown() == 1.0f; }));
    picture();
    edited.Choose(chooser, "Undo");
    ASSERT_TRUE(edited.SettleUntil([&] { return model.Get() == 0.0f && shown() == 0.0f; }));
    picture();

    // With it on, soloing band 2 releases band 1's solo ("Solo" is the third of a band's inputs).
    model.Set(1.0f);
    const char* const bandOneSolo = "P4";
    const char* const bandTwoSolo = "P11";
    // The model takes each in a tick of its own, as a user's clicks come (within one tick the
    // lower band's solo would be taken first and release the other).
    model.Await([&] { edited.Set(bandOneSolo, 1.0); },
                [&](const std::function<bool()>& condition) { return edited.SettleUntil(condition); });
    edited.Set(bandTwoSolo, 1.0);
    EXPECT_TRUE(edited.SettleUntil([&] { return edited.Value(bandOneSolo) == 0.0; }));
    EXPECT_EQ(1.0, edited.Value(bandTwoSolo));
    picture();
    EXPECT_TRUE(CocoaTest::WriteStackedPNG(pictures, "ExclusiveSolo.png"));
    EXPECT_EQ(std::vector<std::string>(), user.Boxes());
}

} // namespace

} // namespace ProductEditorCocoaTests
