/*
 * Builds a plug-in instance around its DSP and keeps it in step with the process-wide default
 * settings. Construction sets up the parameter list, registers for changes of the defaults, copies
 * their current values and chooses the source of the factory presets. Connect then gathers
 * pointers to these parts in one record, through which the plug-in model and the GUI reach them,
 * and Disconnect makes both let go. While audio runs, output timing goes to the DSP's own timer or
 * the instance's, and changed curves, surfaces and texts are published under a short lock.
 * Destruction first cuts off the callbacks, then the connections, then the objects.
 */
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"

#include "Zelvo/Audio/Plugin/PluginFileNotes.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"

#include <algorithm>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstProductInfo;

const int kMaxUndoSnapshots = 128;
const float kMasterBypassFadeMilliseconds = 10.0f;

CParamInfo MakeBypassParamInfo()
{
    return CParamInfo(DataModel::Objects::eParamTypeBoolean, "Bypass", "", "",
                      new DataModel::Objects::CEnumToText("Off;On", 0), 0.0f, 1.0f, 0.0f, 1);
}

// Answers for an instance that has neither a product description of its own nor a DSP.
const IConstProductInfo& EmptyProductInfo()
{
    // Built at the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const DataModel::Objects::CProductInfo empty("", "", "", "");
    return empty;
}

void RemoveListener(Core::IEventProvider& provider, Core::ICommand*& listener)
{
    provider.RemoveOwnedListener(listener, true);
}

} // namespace

// Inside the constructor dsp, productInfo and staticSettings name the arguments, not the members
// of the same names. The MIDI controller gets one input more than the DSP has, because Bypass is
// parameter 0: a DSP with 12 inputs gives 13. The three publishers take the address of lock, which
// is declared before them and so exists by then.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(DSP::IFilter* dsp, IPluginGUI* gui,
                                                     const IConstProductInfo* productInfo,
                                                     double defaultOutputRefreshRate, IStaticSettings* staticSettings)
    : dsp(dsp)
    , gui(gui)
    , bypassParamInfo(1)
    , inputParamsInfo(&bypassParamInfo, &dsp->GetInputParamsInfo())
    , midiController(1 + dsp->GetInputParamsInfo().GetCount(), dsp->GetOutputParamsInfo().GetCount())
    , midiInputDefault(true)
    , midiOutputDefault(true)
    , automationOutputDefault(true)
    , factoryBank("Presets", Serialization::kXmlElements)
    , programName("User")
    , undoState(*this)
    , history(&undoState)
    , staticSettings(staticSettings)
    , curves(dsp->GetCurvesInfo(), dsp->GetCurves(), &lock)
    , strings(dsp->GetStringsInfo(), dsp->GetStringsValues(), &lock)
    , surfaces(dsp->GetSurfacesInfo(), dsp->GetSurfaces(), &lock)
{
    // The combined list already looks at this one slot, so the slot must be filled before the list
    // is handed to InitializeDefaults below.
    bypassParamInfo.GetStorage()[0] = MakeBypassParamInfo();
    // Listening starts before the defaults are copied, so a change made by another instance in
    // between still reaches this one.
    ListenToDefaults();
    if (productInfo != nullptr)
        this->productInfo.reset(new DataModel::Objects::CProductInfo(*productInfo));
    history.SetMaxCount(kMaxUndoSnapshots);
    // A preset that sets nothing the instance does not hold already still brings its name: that
    // is no edit the user could take back.
    history.SetIncidentalEntries({kProgramNameEntry});

    CAudioPluginDefaultSettings& defaults = staticSettings->GetDefaultSettings();
    defaults.SetDefaultOutputRefreshRate(defaultOutputRefreshRate);
    // The settings are copied to the MIDI controller only after this call, which makes the
    // defaults fit the parameter lists.
    staticSettings->InitializeDefaults(inputParamsInfo, dsp->GetOutputParamsInfo());
    defaults.GetInputCCSettings(midiController.GetInputCCSettings());
    defaults.GetOutputCCSettings(midiController.GetOutputCCSettings());
    defaults.GetAutomationSettings(midiController.GetAutomationSettings());

    // Both timers get the rate, the instance's own even when the DSP brings one that is used in
    // its place.
    const double refreshRate = defaults.GetOutputRefreshRate();
    ownOutputDataSync.SetRefreshRate(refreshRate);
    if (DSP::IOutputDataSync* dspSync = dsp->GetOutputDataSync())
        dspSync->SetRefreshRate(refreshRate);

    LoadFactoryBank();
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase()
{
    // The listeners reach the MIDI settings and the DSP's output timing and run on whichever thread
    // changes the global defaults: they go before anything they reach.
    StopListeningToDefaults();
    // The GUI and the model release the connection record while the objects it points to still
    // exist.
    Disconnect();
    // Without these explicit resets the DSP and the GUI, being declared first, would be destroyed
    // last, after the members they may have been connected to.
    gui.reset();
    dsp.reset();
    productInfo.reset();
    presets.reset();
}

// The command pointers are kept in members because StopListeningToDefaults needs the same pointers
// to take the commands off the events again. A listener added here needs its counterpart there.
void CAudioPluginInternalsBase::ListenToDefaults()
{
    IAudioPluginDefaultSettings& defaults = staticSettings->GetDefaultSettings();
    inputCCListener = new CListener(this, &CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged);
    defaults.GetInputCCSettingsChangedEvent().AddListener(inputCCListener);
    outputCCListener = new CListener(this, &CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged);
    defaults.GetOutputCCSettingsChangedEvent().AddListener(outputCCListener);
    automationListener = new CListener(this, &CAudioPluginInternalsBase::OnDefaultAutomationSettingsChanged);
    defaults.GetAutomationSettingsChangedEvent().AddListener(automationListener);
    refreshRateListener = new CListener(this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged);
    defaults.GetOutputRefreshRateChangedEvent().AddListener(refreshRateListener);
}

void CAudioPluginInternalsBase::StopListeningToDefaults()
{
    IAudioPluginDefaultSettings& defaults = staticSettings->GetDefaultSettings();
    RemoveListener(defaults.GetInputCCSettingsChangedEvent(), inputCCListener);
    RemoveListener(defaults.GetOutputCCSettingsChangedEvent(), outputCCListener);
    RemoveListener(defaults.GetAutomationSettingsChangedEvent(), automationListener);
    RemoveListener(defaults.GetOutputRefreshRateChangedEvent(), refreshRateListener);
}

// Either branch leaves presets set, which GetPresets relies on when it dereferences the pointer
// without a test.
void CAudioPluginInternalsBase::LoadFactoryBank()
{
    // A bank file that is missing or does not parse is no error: the DSP's own presets stand in.
    const char* path = staticSettings->GetDataPath().GetFactoryPresetsFile();
    if (factoryBank.Load(path))
        presets.reset(new CAudioPluginXMLPresets(this));
    else
    {
        NoteUnreadFile(path, "the factory presets", factoryBank.GetParseError(), "the DSP's own presets stand in");
        presets.reset(new CAudioPluginLegacyPresets(this));
    }
}

void CAudioPluginInternalsBase::Initialize(const DSP::CInitOptions& options, double sampleRate)
{
    ownOutputDataSync.SetSampleRate(sampleRate);
    bypassManager.SetSampleRate(sampleRate);
    // The time is given in milliseconds: 10 ms are 480 frames at 48000 Hz and 960 at 96000 Hz.
    bypassManager.SetFadeTime(kMasterBypassFadeMilliseconds);
    dsp->Initialize(options, sampleRate);
}

// The model is connected before the GUI, so that its files are already loaded when the GUI
// receives the record.
void CAudioPluginInternalsBase::Connect(IPluginInputParams* inputs, IPluginOutputParams* outputs)
{
    CGUIConnections::CEntries entries;
    entries.productInfo = &GetProductInfo();
    entries.processInfo = &dsp->GetProcessInfo();
    entries.outputCurves = &curves.GetFactories();
    entries.outputSurfaces = &surfaces.GetFactories();
    entries.outputStrings = &strings.GetFactories();
    entries.inputParams = inputs;
    entries.outputParams = outputs;
    entries.midiController = &midiController;
    entries.defaultSettings = &staticSettings->GetDefaultSettings();
    entries.midiInputDefault = &midiInputDefault;
    entries.midiOutputDefault = &midiOutputDefault;
    entries.automationOutputDefault = &automationOutputDefault;
    entries.pluginModel = &pluginModel;
    entries.dataPath = &staticSettings->GetDataPath();
    entries.pluginState = this;
    entries.history = &history;
    entries.presets = presets.get();
    {
        // The saved state reads the host's parameters from another thread.
        const Core::CAutoLock guard(&stateLock);
        // The lock covers only the exchange of the entries. The model's Connect waits for another
        // thread, and holding the lock through that would block everyone who asks for the host's
        // parameters.
        connections.SetEntries(entries);
    }

    pluginModel.Connect(&connections);
    if (gui)
        gui->Connect(&connections);
}

// Runs in the opposite order to Connect: the GUI lets go first, while the model is still loaded.
void CAudioPluginInternalsBase::Disconnect()
{
    if (gui)
        gui->Connect(nullptr);
    pluginModel.Connect(nullptr);
}

void CAudioPluginInternalsBase::AdvanceOutputTime(int frames)
{
    if (dsp->GetOutputDataSync() == nullptr)
        ownOutputDataSync.Advance(frames);
}

// Makes the same choice as AdvanceOutputTime, so the timer handed out is never an instance timer
// that stands still.
DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync()
{
    DSP::IOutputDataSync* dspSync = dsp->GetOutputDataSync();
    return dspSync != nullptr ? *dspSync : ownOutputDataSync;
}

// Allocates streams and parameter arrays itself, one more reason to keep it off the audio thread.
// The DSP's own parameter indices are used here, without Bypass in front.
void CAudioPluginInternalsBase::GrowBuffers(int frames)
{
    DSP::IFilter& filter = *dsp;
    const IParamsInfo& info = filter.GetInputParamsInfo();
    DSP::CParamsValues lowest(info.GetCount());
    DSP::CParamsValues highest(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
    {
        lowest.SetValue(i, info.GetAt(i).GetMin());
        highest.SetValue(i, info.GetAt(i).GetMax());
    }
    DSP::CDynamicAudioStreams inputs;
    DSP::CDynamicAudioStreams outputs;
    DSP::PrepareWorkStreams(inputs, filter.GetProcessInfo().GetInputs().GetCount(), frames);
    DSP::PrepareWorkStreams(outputs, filter.GetProcessInfo().GetOutputs().GetCount(), frames);
    for (int c = 0; c < inputs.GetCount(); ++c)
        std::fill(inputs.GetStorage()[c].GetData(), inputs.GetStorage()[c].GetData() + frames, 0.0f);
    DSP::CProcessBlock block;
    block.inputs = &inputs;
    block.outputs = &outputs;
    block.frames = frames;
    // Each switch goes one way and back, so that every fade runs, the master bypass's too (left
    // as it was found).
    const bool bypassed = !bypassManager.IsActive();
    // With the bypass found off, the four passes set it on, off, on, off, and the parameters
    // highest, lowest, highest, lowest. The even number of passes brings the bypass back, but the
    // parameters stay at their minimum.
    for (int pass = 0; pass < 4; ++pass)
    {
        filter.SetInputParamsValues(pass % 2 == 0 ? highest : lowest);
        bypassManager.SetBypass(pass % 2 == 0 ? !bypassed : bypassed);
        // Both calls are made because a render block may take either path.
        bypassManager.Process(filter, block);
        bypassManager.ProcessSilence(filter, block);
        filter.UpdateOutputs();
    }
}

// Works in three steps to keep the lock short: new copies are prepared before it, swapped in and
// announced under it, and the replaced ones released after it. Curves and surfaces are picked by
// the DSP's dirty flags, texts by comparing them, which is why the texts' Notify gets no flags.
// Listeners run with the lock held, so slow work in them delays every reader.
void CAudioPluginInternalsBase::UpdateOutputCaptureFactories()
{
    DSP::IFilter& filter = *dsp;
    curves.StageChanged(filter.GetCurves(), filter.GetCurvesDirty());
    surfaces.StageChanged(filter.GetSurfaces(), filter.GetSurfacesDirty());
    strings.StageDiffering(filter.GetStringsValues());
    {
        Core::CAutoLock guard(&lock);
        curves.SwapIn();
        surfaces.SwapIn();
        strings.SwapIn();
        curves.Notify(&filter.GetCurvesDirty());
        surfaces.Notify(&filter.GetSurfacesDirty());
        strings.Notify(nullptr);
    }
    curves.ReleaseReplaced();
    surfaces.ReleaseReplaced();
    strings.ReleaseReplaced();
}

// The pointer tests matter during destruction: once the DSP and the copy are gone, the empty
// description answers.
const IConstProductInfo& CAudioPluginInternalsBase::GetProductInfo() const
{
    if (productInfo)
        return *productInfo;
    if (dsp)
        return dsp->GetProductInfo();
    return EmptyProductInfo();
}

// With its switch off the instance keeps its own settings and ignores the change. The output CC
// and automation handlers below follow the same rule.
void CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged()
{
    if (midiInputDefault.GetValue())
        staticSettings->GetDefaultSettings().GetInputCCSettings(midiController.GetInputCCSettings());
}

void CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged()
{
    if (midiOutputDefault.GetValue())
        staticSettings->GetDefaultSettings().GetOutputCCSettings(midiController.GetOutputCCSettings());
}

void CAudioPluginInternalsBase::OnDefaultAutomationSettingsChanged()
{
    if (automationOutputDefault.GetValue())
        staticSettings->GetDefaultSettings().GetAutomationSettings(midiController.GetAutomationSettings());
}

// The refresh rate has no switch: a new global rate applies to each instance, on the timer it
// actually uses.
void CAudioPluginInternalsBase::OnOutputRefreshRateChanged()
{
    GetOutputDataSync().SetRefreshRate(staticSettings->GetDefaultSettings().GetOutputRefreshRate());
}

// Adds only the choice of the process-wide settings; all the work is done by the base class.
CAudioPluginInternals::CAudioPluginInternals(DSP::IFilter* dsp, IPluginGUI* gui, const IConstProductInfo* productInfo,
                                             double defaultOutputRefreshRate)
    : CAudioPluginInternalsBase(dsp, gui, productInfo, defaultOutputRefreshRate, GetStaticSettings())
{
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
