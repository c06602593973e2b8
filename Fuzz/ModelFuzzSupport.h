#pragma once

// What the fuzzers of model files share: a timer they tick by hand, and the check that a model's
// saved state reads back into it and saves to the same text again.

#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/SkinModel.h"
#include "Zelvo/System/TimerProvider.h"

#include <map>
#include <string>
#include <vector>

namespace ModelFuzz {

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class CManualTimer : public Zelvo::System::ITimerProvider
{
public:
    void AddTimer(int, Zelvo::Core::ICommand* command) override { commands[command] = true; }
    void RemoveTimer(Zelvo::Core::ICommand*& command, bool destroy) override
    {
        if (command == nullptr)
            return;
        commands.erase(command);
        if (destroy)
        {
            delete command;
            command = nullptr;
        }
    }
    void Tick()
    {
        std::vector<Zelvo::Core::ICommand*> current;
        for (const auto& entry : commands)
            current.push_back(entry.first);
        for (Zelvo::Core::ICommand* command : current)
            if (commands.count(command) > 0)
                command->Execute();
    }
    ~CManualTimer() override
    {
        for (auto& entry : commands)
            delete entry.first;
    }

private:
    std::map<Zelvo::Core::ICommand*, bool> commands;
};

inline std::string SaveState(const Zelvo::SkinEngine::CSkinModel& model)
{
    Zelvo::Serialization::CXmlDataObject document("Preset", Zelvo::Serialization::kXmlElements);
    char* text = nullptr;
    if (!model.Serialize(document) || !document.GetText(text))
        return std::string();
    const std::string saved(text);
    delete[] text;
    return saved;
}

// The state written, read back and written again gives the same text.
inline void CheckStateRoundTrip(Zelvo::SkinEngine::CSkinModel& model)
{
    const std::string saved = SaveState(model);
    if (saved.empty())
        return;
    Zelvo::Serialization::CXmlDataObject document("Preset", Zelvo::Serialization::kXmlElements);
    if (document.Parse(saved.c_str(), static_cast<int>(saved.size())) && model.DeSerialize(document))
        Check(SaveState(model) == saved);
}

} // namespace ModelFuzz
