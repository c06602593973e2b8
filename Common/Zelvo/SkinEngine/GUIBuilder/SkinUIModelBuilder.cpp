#include "Zelvo/SkinEngine/GUIBuilder/SkinUIModelBuilder.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

CSkinUILinker::CSkinUILinker(Core::IMessageLog* log, ISkinModel& model) : log(log), model(&model) {}

CSkinUILinker::~CSkinUILinker()
{
    Clear();
}

void CSkinUILinker::AddReferenceFromAttribute(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    if (const char* value = attributes.GetValue(name))
        AddReference(value);
}

void CSkinUILinker::AddReference(const char* id)
{
    GetExposure().AddReference(id);
}

void CSkinUILinker::AddLinkCommand(Core::TIReturnCommand<bool>* command)
{
    linkCommands.emplace_back(command);
}

void CSkinUILinker::AddPersistentId(const char* id)
{
    persistentIds.push_back(Core::CCharString(id));
}

bool CSkinUILinker::OnModel(const Containers::IConstNamedAttributes&)
{
    return true;
}

bool CSkinUILinker::OnModelEnd()
{
    bool result = true;
    Log(Core::IMessageLog::eInformation, "Pre-Linking objects (managing dynamic collections)...");
    Log(Core::IMessageLog::eInformation, "Setting up collections count...");
    Log(Core::IMessageLog::eInformation, "Linking objects...");
    // A command may queue further ones while it runs: they run in the same step.
    for (std::size_t i = 0; i < linkCommands.size(); ++i)
    {
        std::unique_ptr<Core::TIReturnCommand<bool> > command(linkCommands[i].release());
        result = command->Execute() && result;
    }
    linkCommands.clear();
    Log(Core::IMessageLog::eInformation, "Storing objects information...");
    for (const Core::CCharString& id : persistentIds)
    {
        bool made = model->MakePersistent(id.GetString(), true);
        if (made && secondaryModel != nullptr)
            made = secondaryModel->MakePersistent(id.GetString(), true);
        if (!made)
            Log(Core::IMessageLog::eWarning,
                (std::string(id.GetString()) + ": cannot make object persistent (already persistent or unknown object).")
                    .c_str());
    }
    Log(Core::IMessageLog::eInformation, "Cleaning...");
    Clear();
    model->SetEnabled(true);
    return result;
}

void CSkinUILinker::Clear()
{
    linkCommands.clear();
    persistentIds.clear();
}

void CSkinUILinker::Log(int type, const char* text)
{
    if (log != nullptr)
        log->AddMessage(type, text, 0);
}

std::unique_ptr<ISkinUIModelBuilder> CreateSkinUIModelBuilder(Core::IMessageLog* log, CSkinParser&, ISkinModel& model)
{
    return std::unique_ptr<ISkinUIModelBuilder>(new CSkinUILinker(log, model));
}

} // namespace SkinEngine
} // namespace Zelvo
