/*
 * Hands the host's C callbacks on to the CLV2PluginInstance behind the opaque handle. Instantiate
 * gives out the pointer that Create returns, the other handle callbacks cast it back, and Cleanup
 * deletes it, so the handle is dead after that call. Save and Restore are reached through
 * ExtensionData, not through the descriptor's own fields.
 */
#include "ZelvoExt/LV2Plugin/EntryPoints.h"

#include "ZelvoExt/LV2Plugin/PluginInstance.h"

#include <cstring>

namespace ZelvoExt {
namespace LV2Plugin {

namespace {

CLV2PluginInstance* Instance(LV2_Handle handle)
{
    return static_cast<CLV2PluginInstance*>(handle);
}

LV2_Handle Instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features)
{
    // A null from Create reaches the host as a failed instantiation.
    return CLV2PluginInstance::Create(sampleRate, features);
}

void ConnectPort(LV2_Handle handle, uint32_t port, void* data)
{
    Instance(handle)->ConnectPort(port, data);
}

void Activate(LV2_Handle handle)
{
    Instance(handle)->Activate();
}

void Run(LV2_Handle handle, uint32_t frames)
{
    Instance(handle)->Run(frames);
}

void Deactivate(LV2_Handle handle)
{
    Instance(handle)->Deactivate();
}

void Cleanup(LV2_Handle handle)
{
    delete Instance(handle);
}

LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                      const LV2_Feature* const*)
{
    return Instance(handle)->Save(store, state);
}

LV2_State_Status Restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t,
                         const LV2_Feature* const*)
{
    return Instance(handle)->Restore(retrieve, state);
}

const LV2_State_Interface stateInterface = {Save, Restore};

const void* ExtensionData(const char* uri)
{
    if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0)
        return &stateInterface;
    return nullptr;
}

} // namespace

const LV2_Descriptor* MakeDescriptor(const char* uri)
{
    // Built on the first call only: that call's uri stays in the descriptor, by pointer, and the
    // argument of a later call has no effect.
    static const LV2_Descriptor descriptor = {uri,       Instantiate, ConnectPort, Activate, Run,
                                              Deactivate, Cleanup,     ExtensionData};
    return &descriptor;
}

} // namespace LV2Plugin
} // namespace ZelvoExt
