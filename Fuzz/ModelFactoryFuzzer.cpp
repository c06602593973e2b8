// Feeds arbitrary bytes to the skin model factory as the text of a model file: both passes into a
// fresh model (inclusions find nothing: the file's folder does not exist), then every collection
// of the model's own set to a few counts (building and destroying items), the timer ticked, and
// the model's state written, read back into it and written again, which must give the same text.

#include "ModelFuzzSupport.h"

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/SkinEngine/SkinModelFactory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Zelvo;
using namespace Zelvo::SkinEngine;

using ModelFuzz::CManualTimer;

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

    ModelFuzz::CheckStateRoundTrip(model);
    model.DestroyAll();
    return 0;
}
