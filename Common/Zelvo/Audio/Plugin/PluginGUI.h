#pragma once

// The plug-in GUI as the plug-in layer sees it: an object the internals own, connect to the
// instance and delete, whose own state is the "GUI" entry of the saved state.
//
// CHeadlessPluginGUI is a GUI without a window and without state of its own: it keeps the
// connections it was given and writes and reads nothing. It serves where no editor exists (tests,
// hosts that never open one) and until a skin-based GUI is built.

#include "Zelvo/Audio/Plugin/PluginGUIConnections.h"
#include "Zelvo/Serialization/DataStreams.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

class IPluginGUI : public virtual Serialization::ISerializable
{
public:
    // The record is the internals'; the GUI copies what it keeps. Null drops every reference
    // taken from an earlier record.
    virtual void Connect(const IPluginGUIConnections* connections) = 0;
};

class CHeadlessPluginGUI : public virtual IPluginGUI
{
public:
    CHeadlessPluginGUI() = default;
    CHeadlessPluginGUI(const CHeadlessPluginGUI&) = delete;
    CHeadlessPluginGUI& operator=(const CHeadlessPluginGUI&) = delete;

    void Connect(const IPluginGUIConnections* connections) override;
    // Writes nothing; true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads nothing; true.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Every entry null while not connected.
    const IPluginGUIConnections& GetConnections() const { return connections; }

private:
    CGUIConnections connections;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
