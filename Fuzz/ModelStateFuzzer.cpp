// Feeds arbitrary bytes to a skin model as a saved state would arrive in a project or preset: an
// XML document read into a model with persistent parameters (continuous, stepped and boolean), a
// curve, a writable and a read-only string and a collection, then written out again. Whatever was
// applied must leave every value within its description's range and the collection's items
// matching its bounded count, and what the model writes must read back.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Zelvo/DataModel/Objects/CaptureCurve.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/Proxies.h"
#include "Zelvo/Serialization/XmlDataObject.h"
#include "Zelvo/SkinEngine/SkinCollection.h"
#include "Zelvo/SkinEngine/SkinLimits.h"
#include "Zelvo/SkinEngine/SkinModel.h"

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using DataModel::Objects::CCaptureParam;

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class CItems : public ISkinCollectionItemFactory
{
public:
    int GetCount() const override { return count; }
    void BeginChange(int delta) override { target = count + delta; }
    void CreateItem(int index, Containers::CNamedAttributes&) override
    {
        Check(index == count);
        ++count;
    }
    // Items go from the end, in increasing order, once the change ends.
    void DeleteItem(int index) override
    {
        Check(index == target + deleted && index >= 0 && index < count);
        ++deleted;
    }
    ISkinCollectionItem* GetItem(int) override { return nullptr; }
    void EndChange(int) override
    {
        count -= deleted;
        deleted = 0;
    }

private:
    int count = 0;
    int target = 0;
    int deleted = 0;
};

class CFixture
{
public:
    CFixture() : model(nullptr, nullptr, nullptr)
    {
        AddParam("gain", DataModel::Objects::eParamTypeFloat, -60.0f, 60.0f, -6.0f);
        AddParam("steps", DataModel::Objects::eParamTypeInteger, 0.0f, 4.0f, 2.0f);
        AddParam("on", DataModel::Objects::eParamTypeBoolean, 0.0f, 1.0f, 1.0f);
        curve = new DataModel::Objects::CCaptureCurve;
        // A proxy over a constant: a nested function of two registered classes.
        curve->SetValue(Math::CFunctionProxy(new Math::CConstantFunction(0.5f), 1));
        model.RegisterCurve("curve", static_cast<ICurveObject*>(curve), 1, 1);
        DataModel::Objects::CCaptureString* title = new DataModel::Objects::CCaptureString;
        title->GetStringInfo().SetDefault("untitled");
        model.RegisterString("title", static_cast<IStringObject*>(title), 1, 1);
        model.RegisterString("label", static_cast<IConstStringObject*>(new DataModel::Objects::CConstCaptureString("x")),
                             1, 1);
        items = new CSkinCollection("items");
        items->SetItemFactory(new CItems);
        items->SetCount(2);
        model.RegisterCollection("items", static_cast<DataModel::ICollection*>(items), 1);
        for (const char* id : {"gain", "steps", "on", "curve", "title", "label", "items"})
            model.MakePersistent(id, true);
    }

    void CheckConsistent() const
    {
        for (const CCaptureParam* param : params)
        {
            const float value = param->GetValue();
            Check(std::isfinite(value));
            Check(value >= param->GetInfo().GetMin() && value <= param->GetInfo().GetMax());
        }
        Check(items->GetCount() >= 0 && items->GetCount() <= SkinLimits::kMaxCollectionItems);
        Check(items->GetItemFactory()->GetCount() == items->GetCount());
        for (const float x : {-1.0f, 0.0f, 0.5f, 1e6f})
            curve->GetValue().Evaluate(x);
    }

    CSkinModel model;
    std::vector<CCaptureParam*> params;
    DataModel::Objects::CCaptureCurve* curve;
    CSkinCollection* items;

private:
    void AddParam(const char* id, int type, float min, float max, float defaultValue)
    {
        CCaptureParam* param = new CCaptureParam;
        DataModel::Objects::CParamInfo& info = param->GetParamInfo();
        info.SetType(type);
        info.SetMin(min);
        info.SetMax(max);
        info.SetDefault(defaultValue);
        param->SetValue(defaultValue);
        model.RegisterParam(id, param, 1, 1);
        params.push_back(param);
    }
};

std::string Written(const CSkinModel& model)
{
    Serialization::CXmlDataObject document("Preset", Serialization::kXmlElements);
    Check(model.Serialize(document));
    char* text = nullptr;
    Check(document.GetText(text));
    std::string result(text);
    delete[] text;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;
    Serialization::CXmlDataObject document("Preset", Serialization::kXmlElements);
    if (!document.Parse(reinterpret_cast<const char*>(data), static_cast<int>(size)))
        return 0;
    CFixture fixture;
    const bool applied = fixture.model.DeSerialize(document);
    Check(applied == fixture.model.IsEnabled());
    fixture.CheckConsistent();

    // What the model writes, a model like it reads back whole.
    const std::string text = Written(fixture.model);
    Serialization::CXmlDataObject rewritten("Preset", Serialization::kXmlElements);
    Check(rewritten.Parse(text.c_str(), static_cast<int>(text.size())));
    CFixture reader;
    Check(reader.model.DeSerialize(rewritten));
    reader.CheckConsistent();
    return 0;
}
