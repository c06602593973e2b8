// Feeds arbitrary bytes to the skin model factory as the text of a model file: both passes into a
// fresh model (inclusions find nothing: the file's folder does not exist), then every collection
// of the model's own set to a few counts (building and destroying items), the timer ticked, and
// the model's state written, read back into it and written again, which must give the same text.

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"
#include "Zelvo/System/TimerProvider.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// A timer the fuzzer ticks by hand.
class CManualTimer : public System::ITimerProvider
{
public:
    void AddTimer(int, Core::ICommand* command) override { commands[command] = true; }
    void RemoveTimer(Core::ICommand*& command, bool destroy) override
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
        std::vector<Core::ICommand*> current;
        for (const auto& entry : commands)
            current.push_back(entry.first);
        for (Core::ICommand* command : current)
            if (commands.count(command) > 0)
                command->Execute();
    }
    ~CManualTimer() override
    {
        for (auto& entry : commands)
            delete entry.first;
    }

private:
    std::map<Core::ICommand*, bool> commands;
};

std::string SaveState(const CSkinModel& model)
{
    Serialization::CXmlDataObject document("Preset", Serialization::kXmlElements);
    char* text = nullptr;
    if (!model.Serialize(document) || !document.GetText(text))
        return std::string();
    const std::string saved(text);
    delete[] text;
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    CoreUtilities::CMemMessageLog log;
    CManualTimer timer;
    CSkinModel model(&timer, nullptr, &log);
    LoadModelFromText(model, "/nonexistent-model-folder/model.model", reinterpret_cast<const char*>(data), size, log);
    timer.Tick();

    for (int count : {0, 2, 1})
    {
        std::vector<std::string> collections;
        std::unique_ptr<Containers::IConstValueIterator<const char*> > ids(model.GetObjects().CreateIdIterator());
        for (ids->GoToFirst(); !ids->IsEnd(); ids->GoToNext())
            if (std::string(ids->GetValue()).find('[') == std::string::npos
                && GetCollectionObject(model.GetObjects(), ids->GetValue(), false) != nullptr)
                collections.push_back(ids->GetValue());
        for (const std::string& id : collections)
            if (DataModel::ICollection* collection = GetCollectionObject(model.GetObjects(), id.c_str(), false))
                collection->SetCount(count);
        timer.Tick();
    }

    const std::string saved = SaveState(model);
    if (!saved.empty())
    {
        Serialization::CXmlDataObject document("Preset", Serialization::kXmlElements);
        if (document.Parse(saved.c_str(), static_cast<int>(saved.size())) && model.DeSerialize(document))
            Check(SaveState(model) == saved);
    }
    model.DestroyAll();
    return 0;
}
