#pragma once

// The record of references through which the plug-in GUI and the plug-in model reach one plug-in
// instance: its descriptions, the host's parameters, the output capture factories, the model, the
// saved state, the undo history, the MIDI controller, the global defaults and the three switches
// that make the instance follow them, the factory presets and the file locations.
//
// The internals fill it when the host adapter connects its parameters and hand it to the model and
// the GUI, which copy the entries they need; every entry is null until then. Nothing in it is
// owned: each entry lives as long as the instance.

#include "Zelvo/Containers/ContainerInterfaces.h"
#include "Zelvo/Core/ValueInterfaces.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/CurveInfo.h"
#include "Zelvo/DataModel/Objects/ParamInfo.h"
#include "Zelvo/DataModel/Objects/ProductInfo.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/DataModel/Objects/SurfaceInfo.h"
#include "Zelvo/Math/MathInterfaces.h"

namespace Zelvo {
namespace Serialization {
class IHistoryManager;
class ISerializable;
} // namespace Serialization
namespace Audio {
namespace DSP {
class IProcessInfo;
} // namespace DSP
namespace Plugin {

class IAudioPluginDataPath;
class IAudioPluginDefaultSettings;
class IAudioPluginModel;
class IMIDIController;
class IPreset;

// The host adapter's parameters: index 0 of the inputs is the master bypass, index i + 1 the
// DSP's input parameter i; the outputs follow the DSP's output values.
typedef DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo> IPluginInputParam;
typedef Containers::IVector<IPluginInputParam> IPluginInputParams;
typedef DataModel::TIConstCaptureObject<float, DataModel::Objects::IConstParamInfo> IPluginOutputParam;
typedef Containers::IVector<IPluginOutputParam> IPluginOutputParams;

// The output capture factories as their readers see them.
typedef Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>>
    IPluginOutputCurves;
typedef Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>>
    IPluginOutputSurfaces;
typedef Containers::IVector<DataModel::TIConstCaptureObjectFactory<const char*, DataModel::Objects::IConstStringInfo>>
    IPluginOutputStrings;

class IPluginGUIConnections
{
public:
    virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    virtual IPluginInputParams* GetInputParams() const = 0;
    virtual IPluginOutputParams* GetOutputParams() const = 0;
    virtual IPluginOutputCurves* GetOutputCurves() const = 0;
    virtual IPluginOutputStrings* GetOutputStrings() const = 0;
    virtual IPluginOutputSurfaces* GetOutputSurfaces() const = 0;
    virtual IAudioPluginModel* GetPluginModel() const = 0;
    // What presets, the history and the GUI save and restore.
    virtual Serialization::ISerializable* GetPluginState() const = 0;
    virtual Serialization::IHistoryManager* GetHistory() const = 0;
    virtual IMIDIController* GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
    // True while the instance follows the global input CC, output CC and automation defaults.
    virtual Core::TIValue<bool>* GetMIDIInputDefault() const = 0;
    virtual Core::TIValue<bool>* GetMIDIOutputDefault() const = 0;
    virtual Core::TIValue<bool>* GetAutomationOutputDefault() const = 0;
    virtual Containers::IVector<IPreset>* GetPresets() const = 0;
    virtual const IAudioPluginDataPath* GetDataPath() const = 0;
    virtual ~IPluginGUIConnections() {}
};

class CGUIConnections : public IPluginGUIConnections
{
public:
    struct CEntries
    {
        const DataModel::Objects::IConstProductInfo* productInfo = nullptr;
        const DSP::IProcessInfo* processInfo = nullptr;
        IPluginInputParams* inputParams = nullptr;
        IPluginOutputParams* outputParams = nullptr;
        IPluginOutputCurves* outputCurves = nullptr;
        IPluginOutputStrings* outputStrings = nullptr;
        IPluginOutputSurfaces* outputSurfaces = nullptr;
        IAudioPluginModel* pluginModel = nullptr;
        Serialization::ISerializable* pluginState = nullptr;
        Serialization::IHistoryManager* history = nullptr;
        IMIDIController* midiController = nullptr;
        IAudioPluginDefaultSettings* defaultSettings = nullptr;
        Core::TIValue<bool>* midiInputDefault = nullptr;
        Core::TIValue<bool>* midiOutputDefault = nullptr;
        Core::TIValue<bool>* automationOutputDefault = nullptr;
        Containers::IVector<IPreset>* presets = nullptr;
        const IAudioPluginDataPath* dataPath = nullptr;
    };

    // Every entry null.
    CGUIConnections() = default;

    void SetEntries(const CEntries& newEntries) { entries = newEntries; }
    // The seventeen entries of any record.
    void CopyFrom(const IPluginGUIConnections& other);
    void Clear() { entries = CEntries(); }

    const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return entries.productInfo; }
    const DSP::IProcessInfo* GetProcessInfo() const override { return entries.processInfo; }
    IPluginInputParams* GetInputParams() const override { return entries.inputParams; }
    IPluginOutputParams* GetOutputParams() const override { return entries.outputParams; }
    IPluginOutputCurves* GetOutputCurves() const override { return entries.outputCurves; }
    IPluginOutputStrings* GetOutputStrings() const override { return entries.outputStrings; }
    IPluginOutputSurfaces* GetOutputSurfaces() const override { return entries.outputSurfaces; }
    IAudioPluginModel* GetPluginModel() const override { return entries.pluginModel; }
    Serialization::ISerializable* GetPluginState() const override { return entries.pluginState; }
    Serialization::IHistoryManager* GetHistory() const override { return entries.history; }
    IMIDIController* GetMIDIController() const override { return entries.midiController; }
    IAudioPluginDefaultSettings* GetDefaultSettings() const override { return entries.defaultSettings; }
    Core::TIValue<bool>* GetMIDIInputDefault() const override { return entries.midiInputDefault; }
    Core::TIValue<bool>* GetMIDIOutputDefault() const override { return entries.midiOutputDefault; }
    Core::TIValue<bool>* GetAutomationOutputDefault() const override { return entries.automationOutputDefault; }
    Containers::IVector<IPreset>* GetPresets() const override { return entries.presets; }
    const IAudioPluginDataPath* GetDataPath() const override { return entries.dataPath; }

private:
    CEntries entries;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
