/*
 * Publishes one plug-in instance to a skin model under text ids: its parameters, output curves,
 * strings and surfaces, and its MIDI settings. Loading takes two passes over the same source: the
 * first collects which ids it refers to, then the objects are registered, then the second pass
 * parses against them. Most values pass through timer proxies that the model owns, and change
 * commands listen to those proxies. The flags found for an id decide whether its object is made at
 * all. A failed registration makes the result false but does not stop the remaining ones.
 */
#include "Zelvo/Audio/Plugin/PluginModelObjects.h"

#include "Zelvo/Audio/DSP/ProcessInfo.h"
#include "Zelvo/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Zelvo/Audio/Plugin/MIDIController.h"
#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/CoreUtilities/Collections.h"
#include "Zelvo/DataModel/CaptureObjectTimerProxy.h"
#include "Zelvo/DataModel/CaptureValueWrapper.h"
#include "Zelvo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/DataModel/Objects/ParamValueToText.h"
#include "Zelvo/Runtime/DynamicObject.h"
#include "Zelvo/SkinEngine/ModelPublishing.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"
#include "Zelvo/SkinEngine/SkinParser.h"

#include <algorithm>
#include <string>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

// Stands in for the flags of every id when the caller gives no exposure notes; it is not 0, so
// everything gets published.
const int kAllFlags = 7;

// Id("dsp.output", 3) is "dsp.output3"; with the suffix "." Id("midi.input", 2, ".") is
// "midi.input2.", ready for a field name to follow.
std::string Id(const char* prefix, int index, const char* suffix = "")
{
    return prefix + std::to_string(index) + suffix;
}

std::string PausedId(const std::string& id)
{
    return id + ".paused";
}

// 0 means that the id is not referred to, and callers then make no object for it. Without notes no
// id gives 0.
int ParamFlags(const ISkinModelExposure* notes, const std::string& id)
{
    return notes != nullptr ? notes->GetParamFlags(id.c_str()) : kAllFlags;
}

void SetVariable(Containers::CNamedAttributes& variables, const char* name, int value)
{
    variables.SetValue(name, std::to_string(value).c_str());
}

// A listener that the model removes in its DisconnectAll, before it destroys the object whose
// event it listens to (a plain helper destroyed in order would come after its proxy).
class CModelListener : public Core::IDisconnect
{
public:
    CModelListener(Core::IEventProvider& event, Core::ICommand& listener) : event(&event), listener(&listener)
    {
        event.AddListener(&listener);
    }
    // Covers a listener destroyed without a Disconnect before it; after one, event is null and
    // this does nothing.
    ~CModelListener() override { Disconnect(); }
    void Disconnect() override
    {
        if (event != nullptr)
            event->RemoveListener(listener);
        // Marks the listener as removed, so that a second Disconnect does not touch an event that
        // may be gone by then.
        event = nullptr;
    }

private:
    Core::IEventProvider* event;
    Core::ICommand* listener;
};

void Listen(ISkinModel& model, Core::IEventProvider& event, Core::ICommand* command)
{
    // A null command adds nothing, so callers can pass on optional commands unchecked. The
    // listener is handed to the model, which decides when it is removed; no pointer to it is kept
    // here.
    if (command != nullptr)
        model.AddDisconnect(new CModelListener(event, *command), 1);
}

// A description made as a float and then given its final type, so that its value text is a
// float's unless a formatter is given.
void Describe(CParamInfo& info, const char* name, float min, float max, float defaultValue, int type,
              DataModel::Objects::IParamValueToText* formatter = nullptr)
{
    info.SetName(name);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    // The formatter is handed over to the description, so each description needs an instance of
    // its own.
    if (formatter != nullptr)
        info.SetValueToText(formatter, 1);
    info.SetType(type);
}

DataModel::Objects::IParamValueToText* WholeNumberText()
{
    // A new object for each call, because Describe gives it away. "%.0f" prints no decimals: 64.0
    // reads "64".
    return new DataModel::Objects::CParamValueToText("%.0f", false, "{value}");
}

// The switch that holds a timer proxy's polling, registered under id + ".paused".
template <class Proxy>
bool RegisterPausedSwitch(ISkinModel& model, Proxy& proxy, const std::string& pausedId, int flags)
{
    typedef DataModel::TCaptureValueWrapper<Proxy, IConstParamInfo, CParamInfo, bool, bool, Core::IEventProvider>
        CSwitch;
    // The switch reads and writes the proxy directly through its pointer, so the proxy has to live
    // at least as long as the switch.
    CSwitch* pausedSwitch = new CSwitch(&proxy, DataModel::TOwnerGetter<Proxy, bool>(&Proxy::IsPaused),
                                        DataModel::TOwnerCall<Proxy, bool>(&Proxy::SetPaused), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
    Describe(pausedSwitch->GetEditableInfo(), pausedId.c_str(), 0.0f, 1.0f, 0.0f,
             DataModel::Objects::eParamTypeBoolean);
    // RegisterParam has several overloads; the cast picks the one for a writable wrapper that is
    // not a timer proxy.
    return model.RegisterParam(pausedId.c_str(), static_cast<SkinEngine::ModelTypes::IParamWrapper*>(pausedSwitch),
                               flags, 1);
}

// Registers a timer proxy and, when referred to, its paused switch. A proxy that only its switch
// refers to stays with the model unpublished, so that the switch never outlives it.
template <class Proxy, class Registered, class Register>
bool RegisterWithSwitch(ISkinModel& model, Proxy* proxy, const std::string& id, int flags, int pausedFlags,
                        Register registerObject)
{
    bool result = true;
    // The proxy goes to the model before its switch is made. Callers have already left out the
    // case where both flags are 0, so here at least one of the two is published: with flags 0 and
    // pausedFlags not 0, the proxy is merely owned and the switch gets the id.
    if (flags != 0)
        result = (model.*registerObject)(id.c_str(), static_cast<Registered*>(proxy), flags, 1);
    else
        model.AddOwned(new CoreUtilities::TDestroyAdapter<Proxy>(proxy));
    if (pausedFlags != 0)
        result = RegisterPausedSwitch(model, *proxy, PausedId(id), pausedFlags) && result;
    return result;
}

// Publishes the host's input parameters, the bypass at index 0 included, as writable timer
// proxies. Both commands are attached to the proxy and not to the host's parameter, so they run
// when the proxy reports a change.
bool ExposeInputParams(IPluginInputParams& params, ISkinModel& model, const ISkinModelExposure* notes,
                       Core::ICommand* first, Core::ICommand* second)
{
    typedef DataModel::Objects::CCaptureParamTimerProxy CProxy;
    typedef SkinEngine::ModelTypes::IParamTimerProxy IRegistered;
    bool result = true;
    for (int i = 0; i < params.GetCount(); ++i)
    {
        const std::string id = InputParamId(i);
        const int flags = ParamFlags(notes, id);
        // Asked separately, because a skin may refer to the paused switch of a parameter without
        // showing the parameter itself.
        const int pausedFlags = ParamFlags(notes, PausedId(id));
        if (flags == 0 && pausedFlags == 0)
            continue;
        IPluginInputParam& param = params.GetAt(i);
        CProxy* proxy = new CProxy(param, *model.GetTimerProvider());
        Listen(model, proxy->GetValueChangedEvent(), first);
        // A trigger reports to the first command alone; changes of every other type reach both.
        if (param.GetInfo().GetType() != DataModel::Objects::eParamTypeTrigger)
            Listen(model, proxy->GetValueChangedEvent(), second);
        // The call stands left of &&, so it runs even after an earlier parameter failed. The cast
        // selects the overload for writable timer proxies, which a bare &ISkinModel::RegisterParam
        // would leave ambiguous.
        result = RegisterWithSwitch<CProxy, IRegistered>(model, proxy, id, flags, pausedFlags,
                                                         static_cast<bool (ISkinModel::*)(const char*, IRegistered*,
                                                                                          int, int)>(
                                                             &ISkinModel::RegisterParam)) &&
                 result;
    }
    return result;
}

// Outputs are published read-only, so no change command is attached to them. Index i is the
// output's own, without the shift by one that the bypass causes among the inputs.
bool ExposeOutputParams(IPluginOutputParams& params, ISkinModel& model, const ISkinModelExposure* notes)
{
    typedef DataModel::Objects::CConstCaptureParamTimerProxy CProxy;
    typedef SkinEngine::ModelTypes::IConstParamTimerProxy IRegistered;
    bool result = true;
    for (int i = 0; i < params.GetCount(); ++i)
    {
        const std::string id = Id("dsp.output", i);
        const int flags = ParamFlags(notes, id);
        const int pausedFlags = ParamFlags(notes, PausedId(id));
        if (flags == 0 && pausedFlags == 0)
            continue;
        CProxy* proxy = new CProxy(params.GetAt(i), *model.GetTimerProvider());
        result = RegisterWithSwitch<CProxy, IRegistered>(model, proxy, id, flags, pausedFlags,
                                                         static_cast<bool (ISkinModel::*)(const char*, IRegistered*,
                                                                                          int, int)>(
                                                             &ISkinModel::RegisterParam)) &&
                 result;
    }
    return result;
}

// Curves, strings and surfaces: one timer proxy per capture factory.
template <class Proxy, class Registered, class Factories>
bool ExposeOutputObjects(Factories& factories, ISkinModel& model, const ISkinModelExposure* notes, const char* prefix,
                         int (ISkinModelExposure::*query)(const char*) const,
                         bool (ISkinModel::*registerObject)(const char*, Registered*, int, int))
{
    bool result = true;
    for (int i = 0; i < factories.GetCount(); ++i)
    {
        const std::string id = Id(prefix, i);
        // The query differs by kind of object, since curves and strings are noted apart from
        // parameters.
        const int flags = notes != nullptr ? (notes->*query)(id.c_str()) : kAllFlags;
        // The switch is itself a boolean parameter, whatever it pauses, so it is looked up among
        // the parameters: for "dsp.output_curve0" the id is "dsp.output_curve0.paused".
        const int pausedFlags = ParamFlags(notes, PausedId(id));
        if (flags == 0 && pausedFlags == 0)
            continue;
        Proxy* proxy = new Proxy(factories.GetAt(i), *model.GetTimerProvider());
        result = RegisterWithSwitch<Proxy, Registered>(model, proxy, id, flags, pausedFlags, registerObject) && result;
    }
    return result;
}

// Publishes the last received control-change message: one proxy follows the message, an object
// under "midi.last_message" gives access to its refresh time, and a read-only parameter for each
// field reads through the same proxy.
bool ExposeLastMessage(IMIDIController& controller, ISkinModel& model, const ISkinModelExposure* notes)
{
    CConstMIDICCMessageTimerProxy* proxy =
        new CConstMIDICCMessageTimerProxy(controller.GetLastMessage(), model.GetTimerProvider());
    // The model owns the proxy from here on; the refresh-time object and the wrappers below merely
    // point to it.
    model.AddOwned(new CoreUtilities::TDestroyAdapter<CConstMIDICCMessageTimerProxy>(proxy));
    Runtime::CDynamicObject* refreshTime = new Runtime::CDynamicObject();
    // The 0 leaves ownership where it is: the model already destroys the proxy, and a second owner
    // would destroy it again.
    refreshTime->AddMember(new Core::TOwnership<Core::IRefreshTime>(proxy, 0),
                           SkinEngine::TModelInterface<Core::IRefreshTime>::Identifier());
    // Added without asking the notes, unlike the fields below, so this id exists even when nothing
    // refers to it.
    bool result = model.GetObjects().Add("midi.last_message", refreshTime, 1);

    typedef DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, IConstParamInfo, CParamInfo, int,
                                                 Core::IEventProvider>
        CWrapper;
    // Each row makes one integer parameter. A further field needs a getter of the message that
    // returns int, and its range; the loop does the rest.
    const struct
    {
        const char* id;
        int (IConstMIDICCMessage::*getter)() const;
        const char* name;
        float min;
        float max;
        float defaultValue;
    } fields[] = {{"midi.last_message.channel", &IConstMIDICCMessage::GetChannel, "Channel", 1.0f, 16.0f, 1.0f},
                  {"midi.last_message.cc", &IConstMIDICCMessage::GetNumber, "CC", 0.0f, 127.0f, 0.0f}};
    for (const auto& field : fields)
    {
        const int flags = ParamFlags(notes, field.id);
        if (flags == 0)
            continue;
        // Built on the proxy, not on the controller's message, so the value and its change event
        // come from the same object.
        CWrapper* wrapper =
            new CWrapper(proxy, DataModel::TOwnerGetter<IConstMIDICCMessage, int>(field.getter),
                         &proxy->GetChangedEvent(), nullptr, nullptr);
        Describe(wrapper->GetEditableInfo(), field.name, field.min, field.max, field.defaultValue,
                 DataModel::Objects::eParamTypeInteger);
        result = model.RegisterParam(field.id, static_cast<SkinEngine::ModelTypes::IConstParamWrapper*>(wrapper),
                                     flags, 1) &&
                 result;
    }
    return result;
}

// The five objects of one MIDI control-change setting, each a wrapper the model owns, read
// through a timer proxy because the setting may change on any thread.
bool ExposeCCSetting(IMIDICCSetting& setting, const IConstParamInfo& param, const std::string& prefix,
                     ISkinModel& model, const ISkinModelExposure* notes, Core::ICommand* first, Core::ICommand* second,
                     Core::ICommand* third)
{
    typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, int, int,
                                            Core::IEventProvider>
        CIntWrapper;
    typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, float, float,
                                            Core::IEventProvider>
        CFloatWrapper;
    typedef DataModel::TCaptureValueWrapper<Core::IEnable, IConstParamInfo, CParamInfo, bool, bool,
                                            Core::IEventProvider>
        CBoolWrapper;
    // Copied once as the stem of the five names: for a parameter named "Gain" they are "Gain
    // Channel", "Gain CC", "Gain min", "Gain max" and "Gain Enabled".
    const std::string name = param.GetName();
    bool result = true;

    // Takes the wrapper over in either case: it is deleted at once when its id is not referred to,
    // otherwise it ends with the model. Callers must not use the wrapper after this call. With the
    // prefix "midi.input2." the field "cc" gets the id "midi.input2.cc".
    auto publish = [&](const char* field, DataModel::TICaptureObjectWrapper<float, IConstParamInfo>* wrapper) {
        const std::string id = prefix + field;
        const int flags = ParamFlags(notes, id);
        if (flags == 0)
        {
            // Nothing else refers to the wrapper yet, so it can go at once.
            delete wrapper;
            return;
        }
        DataModel::Objects::CCaptureParamTimerProxy* proxy =
            new DataModel::Objects::CCaptureParamTimerProxy(*wrapper, *model.GetTimerProvider());
        // The commands listen to the proxy and not to the setting, whose own event may be raised
        // on any thread.
        Listen(model, proxy->GetValueChangedEvent(), first);
        Listen(model, proxy->GetValueChangedEvent(), second);
        Listen(model, proxy->GetValueChangedEvent(), third);
        result = model.RegisterParam(id.c_str(), static_cast<SkinEngine::ModelTypes::IParamTimerProxy*>(proxy), flags,
                                     1) &&
                 result;
        // Handed over after its proxy, which leaves the wrapper's event when it is destroyed.
        model.AddDisconnect(wrapper, 1);
    };

    // The wrapper listens to the event of the whole setting, so it is also told when another field
    // of the setting changes.
    CIntWrapper* channel = new CIntWrapper(&setting, DataModel::TOwnerGetter<IMIDICCSetting, int>(&IMIDICCSetting::GetChannel),
                                           DataModel::TOwnerCall<IMIDICCSetting, int>(&IMIDICCSetting::SetChannel),
                                           nullptr, nullptr, &setting.GetChangedEvent(), nullptr, nullptr);
    // The range starts at 0, one below the channels of a received message, which run from 1 to 16;
    // 0 is the default.
    Describe(channel->GetEditableInfo(), (name + " Channel").c_str(), 0.0f, 16.0f, 0.0f,
             DataModel::Objects::eParamTypeInteger, WholeNumberText());
    publish("channel", channel);

    CIntWrapper* number = new CIntWrapper(&setting, DataModel::TOwnerGetter<IMIDICCSetting, int>(&IMIDICCSetting::GetNumber),
                                          DataModel::TOwnerCall<IMIDICCSetting, int>(&IMIDICCSetting::SetNumber),
                                          nullptr, nullptr, &setting.GetChangedEvent(), nullptr, nullptr);
    // The name gets the suffix " CC", while the id uses the lower-case field "cc".
    Describe(number->GetEditableInfo(), (name + " CC").c_str(), 0.0f, 127.0f, 65.0f,
             DataModel::Objects::eParamTypeInteger, WholeNumberText());
    publish("cc", number);

    // The two limits differ in name and accessors alone. Both are values of the controlled
    // parameter, not controller values from 0 to 127, as the copied description below shows.
    const struct
    {
        const char* field;
        const char* suffix;
        float (IMIDICCSetting::*getter)() const;
        void (IMIDICCSetting::*setter)(float);
    } limits[] = {{"min", " min", &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin},
                  {"max", " max", &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax}};
    for (const auto& limit : limits)
    {
        CFloatWrapper* wrapper = new CFloatWrapper(&setting, DataModel::TOwnerGetter<IMIDICCSetting, float>(limit.getter),
                                                   DataModel::TOwnerCall<IMIDICCSetting, float>(limit.setter), nullptr,
                                                   nullptr, &setting.GetChangedEvent(), nullptr, nullptr);
        // Takes over the parameter's own range, type and value text, so a limit reads in the
        // parameter's units. The name is set afterwards, since the copy would overwrite it.
        wrapper->GetEditableInfo().CopyFrom(param);
        wrapper->GetEditableInfo().SetName((name + limit.suffix).c_str());
        publish(limit.field, wrapper);
    }

    // The on/off state has an interface and an event of its own, so this wrapper is built on
    // IEnable and not on the setting's general change event.
    Core::IEnable& enable = setting;
    CBoolWrapper* enabled = new CBoolWrapper(&enable, DataModel::TOwnerGetter<Core::IEnable, bool>(&Core::IEnable::IsEnabled),
                                             DataModel::TOwnerCall<Core::IEnable, bool>(&Core::IEnable::SetEnabled),
                                             nullptr, nullptr, &enable.GetEnabledEventProvider(), nullptr, nullptr);
    // The value text comes from the list: 0 reads "Off" and 1 reads "On".
    Describe(enabled->GetEditableInfo(), (name + " Enabled").c_str(), 0.0f, 1.0f, 0.0f,
             DataModel::Objects::eParamTypeBoolean, new DataModel::Objects::CEnumToText("Off;On", 0));
    publish("enabled", enabled);
    return result;
}

// A template because inputs and outputs have different parameter types; all it needs of them is a
// count and each entry's description.
template <class Params>
bool ExposeCCSettings(Containers::IVector<IMIDICCSetting>& settings, Params* params, const char* prefix,
                      ISkinModel& model, const ISkinModelExposure* notes, Core::ICommand* first, Core::ICommand* second,
                      Core::ICommand* third)
{
    bool result = true;
    // Pairs setting i with parameter i and stops at the shorter list: 8 settings and 5 parameters
    // give 5. Null parameters give none, as there would be no name or range to describe a setting
    // with.
    const int count = params != nullptr ? std::min(settings.GetCount(), params->GetCount()) : 0;
    for (int i = 0; i < count; ++i)
    {
        result = ExposeCCSetting(settings.GetAt(i), params->GetAt(i).GetInfo(), Id(prefix, i, "."), model, notes,
                                 first, second, third) &&
                 result;
    }
    return result;
}

// Shared by the file and the text loader: a null text means that path is read, otherwise path is
// passed along with the text. The order is constants, first pass, objects, second pass; the
// objects depend on the exposure that the first pass fills.
bool LoadPluginModel(const char* path, const char* text, std::size_t length, SkinEngine::CSkinModel& model,
                     const IPluginGUIConnections& connections, Core::IMessageLog& log, Core::ICommand* first,
                     Core::ICommand* second, ISkinModel* shared)
{
    SkinEngine::CSkinParser parser(&log);
    SkinEngine::CSkinModelFactory factory(&parser.GetLog(), parser, model, nullptr);
    // Set before the first pass, so that both passes see the same variables.
    ExposePluginModelConstants(connections, factory.GetVariables());
    const bool preParsed = text != nullptr ? factory.PreParseText(path, text, length) : factory.PreParse(path);
    // Nothing has been published to the model at this point.
    if (!preParsed)
        return false;
    // No third or fourth command is given, so changes of the MIDI settings reach the first two
    // alone.
    bool result = ExposePluginModelObjects(connections, model, &factory.GetExposure(), first, second, nullptr, nullptr);
    // Objects of the shared model come after the instance's own and are chosen by the same
    // exposure.
    if (shared != nullptr)
        result = SkinEngine::ImportExposedObjects(model, *shared, &factory.GetExposure()) && result;
    // Parses even when a registration failed; the failure still makes the final result false.
    const bool parsed = text != nullptr ? factory.ParseText(path, text, length, true) : factory.Parse(path, true);
    return parsed && result;
}

} // namespace

// The index is the host's, so "dsp.input0" is the master bypass and the DSP's own input 0 is
// "dsp.input1".
std::string InputParamId(int index)
{
    return Id("dsp.input", index);
}

// Gives the skin source the counts and the name as variables, so that it can adapt to the plug-in.
// A null entry leaves its variables unset instead of setting them to 0.
void ExposePluginModelConstants(const IPluginGUIConnections& connections, Containers::CNamedAttributes& variables)
{
    if (const DSP::IProcessInfo* process = connections.GetProcessInfo())
    {
        SetVariable(variables, "PLUGIN_AUDIO_INPUTS_COUNT", process->GetInputs().GetCount());
        SetVariable(variables, "PLUGIN_AUDIO_OUTPUTS_COUNT", process->GetOutputs().GetCount());
    }
    if (const DataModel::Objects::IConstProductInfo* product = connections.GetProductInfo())
        variables.SetValue("PLUGIN_NAME", product->GetName());
    // Counts the host's entries, bypass included: 4 adapted DSP inputs give 5.
    if (IPluginInputParams* inputs = connections.GetInputParams())
        SetVariable(variables, "PLUGIN_INPUT_PARAMS_COUNT", inputs->GetCount());
    if (IPluginOutputParams* outputs = connections.GetOutputParams())
        SetVariable(variables, "PLUGIN_OUTPUT_PARAMS_COUNT", outputs->GetCount());
}

// Publishes whatever the connections hold, in a fixed order: inputs, outputs, output objects, then
// MIDI. Null notes publish everything. The first two commands hear the input parameters and the
// MIDI settings, the third the input settings alone, the fourth the output settings alone. True
// means that every registration tried succeeded.
bool ExposePluginModelObjects(const IPluginGUIConnections& connections, ISkinModel& model,
                              const ISkinModelExposure* notes, Core::ICommand* first, Core::ICommand* second,
                              Core::ICommand* third, Core::ICommand* fourth)
{
    using namespace SkinEngine::ModelTypes;
    typedef DataModel::Objects::CConstCaptureCurveTimerProxy CCurveProxy;
    typedef DataModel::Objects::CConstCaptureStringTimerProxy CStringProxy;
    typedef DataModel::Objects::CConstCaptureSurfaceTimerProxy CSurfaceProxy;

    // Every timer proxy below is built from a dereferenced provider, so a model without one is
    // turned away before anything is made.
    if (model.GetTimerProvider() == nullptr)
        return false;
    bool result = true;
    if (IPluginInputParams* inputs = connections.GetInputParams())
        result = ExposeInputParams(*inputs, model, notes, first, second) && result;
    IPluginOutputParams* outputs = connections.GetOutputParams();
    // Without output parameters the work ends here with the inputs' result: curves, strings,
    // surfaces and MIDI objects are not published either.
    if (outputs == nullptr)
        return result;
    result = ExposeOutputParams(*outputs, model, notes) && result;
    if (IPluginOutputCurves* curves = connections.GetOutputCurves())
    {
        // The id's stem, the query and the register method have to match in kind; the casts name
        // the overload for read-only timer proxies.
        result = ExposeOutputObjects<CCurveProxy, IConstCurveTimerProxy>(
                     *curves, model, notes, "dsp.output_curve", &ISkinModelExposure::GetCurveFlags,
                     static_cast<bool (ISkinModel::*)(const char*, IConstCurveTimerProxy*, int, int)>(
                         &ISkinModel::RegisterCurve)) &&
                 result;
    }
    if (IPluginOutputStrings* strings = connections.GetOutputStrings())
    {
        result = ExposeOutputObjects<CStringProxy, IConstStringTimerProxy>(
                     *strings, model, notes, "dsp.output_string", &ISkinModelExposure::GetStringFlags,
                     static_cast<bool (ISkinModel::*)(const char*, IConstStringTimerProxy*, int, int)>(
                         &ISkinModel::RegisterString)) &&
                 result;
    }
    if (IPluginOutputSurfaces* surfaces = connections.GetOutputSurfaces())
    {
        // Surfaces are found like strings: the surface itself is referred to or not.
        result = ExposeOutputObjects<CSurfaceProxy, IConstSurfaceTimerProxy>(
                     *surfaces, model, notes, "dsp.output_surface", &ISkinModelExposure::GetStringFlags,
                     static_cast<bool (ISkinModel::*)(const char*, IConstSurfaceTimerProxy*, int, int)>(
                         &ISkinModel::RegisterSurface)) &&
                 result;
    }
    IMIDIController* controller = connections.GetMIDIController();
    // A missing controller is no failure: the result so far stands.
    if (controller == nullptr)
        return result;
    result = ExposeLastMessage(*controller, model, notes) && result;
    // Input settings are described by the host's input parameters; when those are null, none of
    // the settings is published.
    result = ExposeCCSettings(controller->GetInputCCSettings(), connections.GetInputParams(), "midi.input", model,
                              notes, first, second, third) &&
             result;
    // The fourth command takes the place of the third, so a caller can tell changes of output
    // settings from those of input settings.
    result = ExposeCCSettings(controller->GetOutputCCSettings(), outputs, "midi.output", model, notes, first, second,
                              fourth) &&
             result;
    return result;
}

bool LoadPluginModelFile(const char* path, SkinEngine::CSkinModel& model, const IPluginGUIConnections& connections,
                         Core::IMessageLog& log, Core::ICommand* first, Core::ICommand* second, ISkinModel* shared)
{
    // The null text selects reading from path, and the length is then not used.
    return LoadPluginModel(path, nullptr, 0, model, connections, log, first, second, shared);
}

bool LoadPluginModelText(const char* path, const char* text, std::size_t length, SkinEngine::CSkinModel& model,
                         const IPluginGUIConnections& connections, Core::IMessageLog& log, Core::ICommand* first,
                         Core::ICommand* second, ISkinModel* shared)
{
    // A null text becomes an empty one, because null would make the shared loader read the file at
    // path; its length is set to 0 to match.
    return LoadPluginModel(path, text != nullptr ? text : "", text != nullptr ? length : 0, model, connections, log,
                           first, second, shared);
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
