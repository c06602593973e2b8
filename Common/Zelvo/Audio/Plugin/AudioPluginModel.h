#pragma once

// The plug-in model of one instance: a skin model read from the data folder's "model.model" that
// wires the model file's own objects to the instance's parameters, outputs and MIDI settings and
// keeps working while the editor is closed; its persistent values travel with the saved state
// as the "model" entry. The internals own it, connect it and save and restore it; the editor
// reaches its skin models through the GUI connections.
//
// This build reads no model file: connected or not, an instance runs without a model, as one
// whose data folder holds none. It keeps a copy of the connections, saves nothing and reads
// nothing, and its two skin models are null.

#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Core/EventProvider.h"
#include "Zelvo/Serialization/DataStreams.h"
#include "Zelvo/System/MTEventProvider.h"

namespace Zelvo {
namespace SkinEngine {
class ISkinModel;
} // namespace SkinEngine
namespace Audio {
namespace Plugin {

class IAudioPluginModel
{
public:
    // The model built from the model file, or null.
    virtual SkinEngine::ISkinModel* GetModel() = 0;
    virtual const SkinEngine::ISkinModel* GetModel() const = 0;
    // The bundle's shared model ("shared.model"), or null.
    virtual SkinEngine::ISkinModel* GetSharedModel() = 0;
    virtual const SkinEngine::ISkinModel* GetSharedModel() const = 0;
    // Fired when a writable plug-in object or a persistent object of the models changes.
    virtual Core::IEventProvider& GetChangeEvent() = 0;
    // The same for the changes that belong in the undo history.
    virtual Core::IEventProvider& GetStateChangeEvent() = 0;
    virtual ~IAudioPluginModel() {}
};

class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable
{
public:
    CAudioPluginModel() = default;
    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;

    SkinEngine::ISkinModel* GetModel() override { return nullptr; }
    const SkinEngine::ISkinModel* GetModel() const override { return nullptr; }
    SkinEngine::ISkinModel* GetSharedModel() override { return nullptr; }
    const SkinEngine::ISkinModel* GetSharedModel() const override { return nullptr; }
    Core::IEventProvider& GetChangeEvent() override { return changed; }
    Core::IEventProvider& GetStateChangeEvent() override { return stateChanged; }

    // Without a model nothing is written; true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Without a model nothing is read; true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // New[] copies of the data path's model files, empty while no data path is connected.
    void GetModelFilePath(char*& path) const;
    void GetSharedModelFilePath(char*& path) const;

    // Copies the record's entries; null clears them.
    void Connect(const IPluginGUIConnections* connections);
    const IPluginGUIConnections& GetConnections() const { return connections; }

private:
    CGUIConnections connections;
    System::CMTEventProvider changed;
    System::CMTEventProvider stateChanged;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
