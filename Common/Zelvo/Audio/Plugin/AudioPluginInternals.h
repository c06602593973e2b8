#pragma once

// The per-instance heart of the plug-in layer. The host adapter creates it with the product's DSP
// and the plug-in GUI, hands both over, and from then on reaches the DSP, the master bypass, the
// MIDI mapping, the output capture factories and the saved state only through it; the GUI and the
// plug-in model reach the same things through the connection record that Connect fills.
//
// It owns the DSP and the GUI, the master bypass (a crossfade and the "Bypass" description that
// becomes input parameter 0, before the DSP's inputs), the program name, the MIDI controller with
// three switches that make the instance follow the global defaults, the plug-in model, the undo
// history (128 snapshots at most), the factory presets, the output capture factories and the
// timing of output publication.
//
// Calling order (host adapter): construct; Initialize at every sample rate; Connect with the host's
// parameters; per render block the bypass manager's Process or ProcessSilence with the DSP, then
// AdvanceOutputTime, then IsDue of GetOutputDataSync, and when due: its Reset, the DSP's
// UpdateOutputs, the output values to the host and MIDI, and UpdateOutputCaptureFactories last;
// Disconnect before the host's parameters go; destroy. The saved state (Serialize, DeSerialize) can
// be written and read at any time; the bypass and the parameter values take part once the host's
// parameters are connected.
//
// Threading: the audio thread uses the bypass manager, AdvanceOutputTime, GetOutputDataSync and
// UpdateOutputCaptureFactories; construction, Initialize, Connect, Disconnect, destruction and the
// saved state run on the host's other threads, presets and undo on the editor's. The instance's
// one lock guards the values of the capture factories: UpdateOutputCaptureFactories holds it only
// to swap new copies in and announce them, readers only to copy one value out. Saves and restores
// may overlap (a host thread's, the editor's undo snapshots): the instance's own entries are read
// and written under a lock of their own, never held while the editor's or the model's entries,
// which those guard themselves, are read or written. The global defaults call the instance back
// on whichever thread changes them.

#include "Zelvo/Audio/DSP/Filter.h"
#include "Zelvo/Audio/DSP/FilterBypassManager.h"
#include "Zelvo/Audio/DSP/OutputDataSync.h"
#include "Zelvo/Audio/Plugin/AudioPluginModel.h"
#include "Zelvo/Audio/Plugin/AudioPluginPresets.h"
#include "Zelvo/Audio/Plugin/AudioPluginStaticSettings.h"
#include "Zelvo/Audio/Plugin/CaptureFactoryPublisher.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Audio/Plugin/PluginGUI.h"
#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Containers/VectorViews.h"
#include "Zelvo/Core/Commands.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/Serialization/UndoHistory.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/System/CriticalSection.h"

#include <memory>
#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

class CAudioPluginInternalsBase : public virtual Serialization::ISerializable
{
public:
    typedef IAudioPluginStaticSettings IStaticSettings;
    typedef Containers::IVector<DataModel::Objects::IConstParamInfo> IParamsInfo;

    // The "inputParams" entry of the saved state: "paramCount" (the DSP's input count N) and
    // "param<i>" with the value of host parameter i + 1, nothing at all when N is 0. Read values
    // are kept inside their parameter's range, a NaN giving the default; a missing value gives the
    // default too.
    class CInputParamsSerializer : public Serialization::ISerializable
    {
    public:
        explicit CInputParamsSerializer(IPluginInputParams& params) : params(&params) {}

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // True when "paramCount" was found (or there are no DSP parameters).
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        IPluginInputParams* params;
    };

    // Takes over dsp (not null) and gui (may be null). The product description is copied when
    // given. staticSettings (not null) outlives the instance; the first instance of the process
    // sizes its defaults and loads "global.pref". The factory bank file is read here.
    CAudioPluginInternalsBase(DSP::IFilter* dsp, IPluginGUI* gui, const DataModel::Objects::IConstProductInfo* productInfo,
                              double defaultOutputRefreshRate, IStaticSettings* staticSettings);
    // Stops listening to the global defaults before anything they reach goes, then disconnects and
    // deletes the GUI and the model's references, the DSP, the product copy and the presets.
    ~CAudioPluginInternalsBase() override;

    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;

    // The saved state: "version" 2, "progName", "bypass" and "inputParams" (once connected),
    // "MIDIInputDefault", "MIDIInputSettings" (when not following the defaults), "MIDIOutputDefault",
    // "MIDIOutputSettings" (likewise), "GUI", "model", "AutomationOutputDefault",
    // "AutomationOutputSettings" (likewise), in this order. True when every write succeeded.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // The saved state as the text of a "Preset" document, the form the formats' state chunks carry.
    // With nameProduct the product's name comes first, as a preset file holds it
    // (kPresetProductEntry), so that another product can refuse the text. False, text empty, when
    // a write failed.
    bool MakeStateText(std::string& text, bool nameProduct) const;
    // Every entry optional; what is missing takes its default (program "Default", bypass 0, each
    // parameter its default, each switch on and its settings the global defaults, GUI and model
    // their own defaults). Documents before version 2 leave automation at the global defaults.
    // Always true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // "Bypass" followed by the DSP's input parameters.
    const IParamsInfo& GetInputParamsInfo() const { return inputParamsInfo; }
    IParamsInfo& GetInputParamsInfo() { return inputParamsInfo; }
    // The DSP's output parameters.
    IParamsInfo& GetOutputParamsInfo() { return dsp->GetOutputParamsInfo(); }

    // The output timing, the bypass crossfade (10 ms) and the DSP at the sample rate.
    void Initialize(const DSP::CInitOptions& options, double sampleRate);
    // Fills the connection record, then connects the model and the GUI to it. The parameters are
    // the host adapter's and must stay until Disconnect; either may be null.
    void Connect(IPluginInputParams* inputs, IPluginOutputParams* outputs);
    // Releases the GUI's and the model's references to the record.
    void Disconnect();

    DSP::IFilter& GetDSP() { return *dsp; }
    DSP::CFilterBypassManager& GetBypassManager() { return bypassManager; }
    CMIDIController& GetMIDIController() { return midiController; }

    // After every processed block; a DSP with output timing of its own advances it itself.
    void AdvanceOutputTime(int frames);
    // The DSP's output timing when it has one, else the instance's own.
    DSP::IOutputDataSync& GetOutputDataSync();
    // At the end of an output publication, on the audio thread: the DSP's changed curves and
    // surfaces and its changed texts go to the capture factories, whose listeners hear of them.
    void UpdateOutputCaptureFactories();
    // Off the audio thread, before blocks: lets the work buffers of the DSP and of the master
    // bypass reach blocks of frames along every path a block takes (every band active, every
    // switch and the master bypass fading, the meters read), so that blocks up to that length
    // allocate nothing. It processes silence with the parameters at their ends: Initialize must
    // follow, and the parameters' values be set again.
    void GrowBuffers(int frames);

    // The copy made at construction, else the DSP's.
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const;

    const IPluginGUIConnections& GetGUIConnections() const { return connections; }
    IPluginGUI* GetGUI() { return gui.get(); }
    CAudioPluginModel& GetPluginModel() { return pluginModel; }
    Containers::IVector<IPreset>& GetPresets() { return *presets; }
    Serialization::IHistoryManager& GetHistory() { return history; }
    // True while the instance follows the global input CC, output CC and automation defaults.
    Core::TValue<bool>& GetMIDIInputDefault() { return midiInputDefault; }
    Core::TValue<bool>& GetMIDIOutputDefault() { return midiOutputDefault; }
    Core::TValue<bool>& GetAutomationOutputDefault() { return automationOutputDefault; }

    // The saved state's entry of the program name.
    static const char* const kProgramNameEntry;
    // For the presets. The text holds until the name next changes.
    const char* GetProgramName() const { return programName.GetString(); }
    void SetProgramName(const char* name);
    // The loaded "factory.presets"; a document without entries when it did not load.
    const Serialization::CXmlDataObject& GetFactoryBank() const { return factoryBank; }
    // The host's parameters given to Connect, or null. Read under the state's lock: a host may
    // connect again while the editor saves.
    IPluginInputParams* GetHostInputParams() const
    {
        const Core::CAutoLock guard(&stateLock);
        return connections.GetInputParams();
    }

private:
    typedef TCaptureFactoryPublisher<const Math::IFunction&, DataModel::Objects::IConstCurveInfo> CCurvePublisher;
    typedef TCaptureFactoryPublisher<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>
        CSurfacePublisher;
    typedef TCaptureFactoryPublisher<const char*, DataModel::Objects::IConstStringInfo> CStringPublisher;
    typedef Core::TCommand<CAudioPluginInternalsBase> CListener;

    void ListenToDefaults();
    void StopListeningToDefaults();
    void OnDefaultInputCCSettingsChanged();
    void OnDefaultOutputCCSettingsChanged();
    void OnDefaultAutomationSettingsChanged();
    void OnOutputRefreshRateChanged();
    void LoadFactoryBank();

    // Parts of DeSerialize.
    void ReadHostParams(const Serialization::IReadDataStream& stream);
    void ReadMIDISettings(const Serialization::IReadDataStream& stream);
    void ReadAutomationSettings(const Serialization::IReadDataStream& stream, int version);

    std::unique_ptr<DSP::IFilter> dsp;
    std::unique_ptr<IPluginGUI> gui;
    DSP::CFilterBypassManager bypassManager;
    DSP::CParamsInfoCollection bypassParamInfo;
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo> inputParamsInfo;
    CGUIConnections connections;
    CAudioPluginModel pluginModel;
    std::unique_ptr<DataModel::Objects::CProductInfo> productInfo;
    CMIDIController midiController;
    Core::TValue<bool> midiInputDefault;
    Core::TValue<bool> midiOutputDefault;
    Core::TValue<bool> automationOutputDefault;
    Serialization::CXmlDataObject factoryBank;
    Core::CCharString programName;
    // Guards the instance's own entries of the saved state while they are read or written.
    mutable System::CCriticalSection stateLock;

    // What the undo history saves and restores: the saved state, read once the plug-in model has
    // answered the changes waiting for its tick (an exclusive-solo group releasing the solo before
    // the one just set), so that a step holds a user's action with all the model made of it; a
    // step restored is answered before the user acts again.
    class CUndoState : public Serialization::ISerializable
    {
    public:
        explicit CUndoState(CAudioPluginInternalsBase& internals) : internals(internals) {}

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        CAudioPluginInternalsBase& internals;
    };
    CUndoState undoState;
    Serialization::CIncrementalHistoryManager history;
    IStaticSettings* staticSettings;
    System::CCriticalSection lock;
    CCurvePublisher curves;
    CStringPublisher strings;
    CSurfacePublisher surfaces;
    // The commands registered on the global defaults' four events.
    Core::ICommand* inputCCListener = nullptr;
    Core::ICommand* outputCCListener = nullptr;
    Core::ICommand* automationListener = nullptr;
    Core::ICommand* refreshRateListener = nullptr;
    DSP::COutputDataSync ownOutputDataSync;
    std::unique_ptr<Containers::IVector<IPreset>> presets;
};

// The internals over the process's static settings: the file locations of the loaded binary and
// its global defaults. The host adapter creates this one, with the product's description and its
// default output refresh rate.
class CAudioPluginInternals : public CAudioPluginInternalsBase
{
public:
    CAudioPluginInternals(DSP::IFilter* dsp, IPluginGUI* gui, const DataModel::Objects::IConstProductInfo* productInfo,
                          double defaultOutputRefreshRate);
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
