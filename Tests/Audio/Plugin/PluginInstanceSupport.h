#pragma once

// What the plug-in instance tests build an instance from: a small DSP with parameters of distinct
// ranges, output values, curves, texts and optional code-defined presets; host parameters that
// store whatever they are given (so that the state reader's range checks show); static settings
// over folders of the test's choosing; and a stream that writes down the keys of a document.

#include "Zelvo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Zelvo/Audio/Plugin/AudioPluginInternals.h"
#include "Zelvo/Audio/Plugin/AudioPluginStaticSettings.h"
#include "Zelvo/Containers/ValueVectors.h"
#include "Zelvo/Core/Capture.h"
#include "Zelvo/Math/Constants.h"

#include "Audio/Plugin/PluginTestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PluginTest {

// Texts that may be null.
class CTexts : public Zelvo::Containers::IConstValueVector<const char*>
{
public:
    explicit CTexts(int count) : texts(static_cast<std::size_t>(count)) {}

    int GetCount() const override { return static_cast<int>(texts.size()); }
    const char* GetValue(int index) const override
    {
        const auto& text = texts[static_cast<std::size_t>(index)];
        return text ? text->c_str() : nullptr;
    }
    void Set(int index, const char* text)
    {
        auto& slot = texts[static_cast<std::size_t>(index)];
        if (text != nullptr)
            slot = std::string(text);
        else
            slot.reset();
    }

private:
    std::vector<std::optional<std::string>> texts;
};

// Input parameter i is "In<i>", ranging from -(i + 1) to 10 (i + 1) with default i + 0.5;
// outputs "Out<i>", curves "Curve<i>" (constant 0), texts "Text<i>" (null).
class CFakeDSP : public Zelvo::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CFakeDSP(int inputs, int outputs, int curves, int texts,
             const Zelvo::Audio::DSP::ILegacyPresets& presets = Zelvo::Audio::DSP::GetEmptyLegacyPresets())
        : processInfo(1, 1), outputValues(outputs), curveObjects(static_cast<std::size_t>(curves)),
          curvePointers(curves), curveFlags(curves, nullptr), textValues(texts), presets(&presets)
    {
        using Zelvo::DataModel::Objects::CParamInfo;
        inputParamsInfo.GetStorage().SetSize(inputs, true);
        for (int i = 0; i < inputs; ++i)
        {
            inputParamsInfo.GetStorage()[i] =
                CParamInfo(2, ("In" + std::to_string(i)).c_str(), "", "", nullptr, -(i + 1.0f), 10.0f * (i + 1),
                           i + 0.5f);
        }
        outputParamsInfo.GetStorage().SetSize(outputs, true);
        for (int i = 0; i < outputs; ++i)
            outputParamsInfo.GetStorage()[i].SetName(("Out" + std::to_string(i)).c_str());
        curvesInfo.GetStorage().SetSize(curves, true);
        for (int i = 0; i < curves; ++i)
        {
            curvesInfo.GetStorage()[i].SetName(("Curve" + std::to_string(i)).c_str());
            curveObjects[static_cast<std::size_t>(i)] = std::make_unique<Zelvo::Math::CConstantFunction>(0.0f);
            curvePointers.GetPointers()[i] = curveObjects[static_cast<std::size_t>(i)].get();
        }
        stringsInfo.GetStorage().SetSize(texts, true);
    }

    // The plug-in layer never clones its DSP.
    IFilter* Clone() const override { return nullptr; }
    const Zelvo::DataModel::Objects::IConstProductInfo& GetProductInfo() const override
    {
        static const Zelvo::DataModel::Objects::CProductInfo info("Fake DSP", "1.0", "", "");
        return info;
    }
    const Zelvo::Audio::DSP::IProcessInfo& GetProcessInfo() const override { return processInfo; }
    const Zelvo::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return outputValues; }
    const ICurves& GetCurves() const override { return curvePointers; }
    IDirtyFlags& GetCurvesDirty() override { return curveFlags; }
    const Zelvo::Containers::IConstValueVector<const char*>& GetStringsValues() const override { return textValues; }
    const Zelvo::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return *presets; }

    // As UpdateOutputs leaves a changed curve: a new value and its changed flag set.
    void ChangeCurve(int i, float value)
    {
        curveObjects[static_cast<std::size_t>(i)]->SetValue(value);
        dynamic_cast<Zelvo::Core::CDirty&>(curveFlags.GetAt(i)).SetDirty();
    }
    void SetText(int i, const char* text) { textValues.Set(i, text); }
    bool IsCurveChanged(int i) { return curveFlags.GetAt(i).IsDirty(); }

private:
    Zelvo::Audio::DSP::CProcessInfo processInfo;
    Zelvo::Audio::DSP::CParamsValues outputValues;
    std::vector<std::unique_ptr<Zelvo::Math::CConstantFunction>> curveObjects;
    Zelvo::Containers::TPointersValueVector<const Zelvo::Math::IFunction> curvePointers;
    Zelvo::CoreUtilities::TCollection<Zelvo::Core::CDirty, Zelvo::Core::IDirty> curveFlags;
    CTexts textValues;
    const Zelvo::Audio::DSP::ILegacyPresets* presets;
};

// A host parameter over a copy of its description; it keeps every value it is given. The
// concurrency tests keep the value in an atomic and notify under a lock, as the host adapter does.
template <class Value, class Event>
class THostParam : public Zelvo::Audio::Plugin::IPluginInputParam, public Zelvo::Core::CCapture
{
public:
    explicit THostParam(const Zelvo::DataModel::Objects::IConstParamInfo& description)
        : info(description), value(description.GetDefault())
    {
    }

    Zelvo::Core::IEventProvider& GetValueChangedEvent() override { return changed; }
    float GetValue() const override { return value; }
    void SetValue(float newValue) override
    {
        value = newValue;
        changed.Notify();
    }
    const Zelvo::DataModel::Objects::IConstParamInfo& GetInfo() const override { return info; }
    Zelvo::DataModel::Objects::IConstParamInfo& GetInfo() override { return info; }

private:
    Zelvo::DataModel::Objects::CParamInfo info;
    Value value;
    Event changed;
};

typedef THostParam<float, Zelvo::Core::CEventProvider> CHostParam;

// One host parameter per entry of the instance's input list, at its default.
template <class Param>
class THostParams : public Zelvo::Audio::Plugin::IPluginInputParams
{
public:
    explicit THostParams(const Zelvo::Containers::IConstVector<Zelvo::DataModel::Objects::IConstParamInfo>& infos)
    {
        for (int i = 0; i < infos.GetCount(); ++i)
            params.push_back(std::make_unique<Param>(infos.GetAt(i)));
    }

    int GetCount() const override { return static_cast<int>(params.size()); }
    const Zelvo::Audio::Plugin::IPluginInputParam& GetAt(int index) const override
    {
        return *params[static_cast<std::size_t>(index)];
    }
    Zelvo::Audio::Plugin::IPluginInputParam& GetAt(int index) override { return *params[static_cast<std::size_t>(index)]; }

    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (const auto& param : params)
            values.push_back(param->GetValue());
        return values;
    }

private:
    std::vector<std::unique_ptr<Param>> params;
};

typedef THostParams<CHostParam> CHostParams;

// The folders the next CFolderPaths takes: the static settings build their paths without
// arguments.
struct CFolders
{
    static std::string& Data()
    {
        static std::string folder;
        return folder;
    }
    static std::string& User()
    {
        static std::string folder;
        return folder;
    }
};

class CFolderPaths : public Zelvo::Audio::Plugin::CAudioPluginFilePathsBase
{
public:
    CFolderPaths() { SetFolders(CFolders::Data().c_str(), CFolders::User().c_str()); }
};

// Static settings of the test's own, as a bundle's process holds them: the first instance sizes
// and loads the defaults.
typedef Zelvo::Audio::Plugin::TAudioPluginConfig<CFolderPaths> CTestStaticSettings;

// A data folder ("<temp>/Mixer data") and a user folder ("<temp>/prefs"), both made, and static
// settings over them.
class CPluginFolders
{
public:
    CPluginFolders() : data(folder / "Mixer data"), user(folder / "prefs")
    {
        std::filesystem::create_directories(data + "/Presets");
        std::filesystem::create_directories(user);
        CFolders::Data() = data;
        CFolders::User() = user;
    }

    std::string FactoryBank() const { return data + "/Presets/factory.presets"; }
    std::string GlobalSettings() const { return user + "/global.pref"; }

    CTemporaryFolder folder;
    std::string data;
    std::string user;
};

// Writes down the keys and kinds written to it ("version:int"), an object's keys in braces.
class CKeyRecorder : public Zelvo::Serialization::IWriteDataStream
{
public:
    bool WriteBool(const char* name, const bool&) override { return Note(name, "bool"); }
    bool WriteInt(const char* name, const int&) override { return Note(name, "int"); }
    bool WriteFloat(const char* name, const float&) override { return Note(name, "float"); }
    bool WriteDouble(const char* name, const double&) override { return Note(name, "double"); }
    bool WriteString(const char* name, const char*) override { return Note(name, "string"); }
    bool WriteBinary(const char* name, const void*, int) override { return Note(name, "binary"); }
    bool WriteObject(const char* name, const Zelvo::Serialization::ISerialize& object) override
    {
        CKeyRecorder child;
        const bool result = object.Serialize(child);
        keys.push_back(std::string(name) + "{" + child.Keys() + "}");
        return result;
    }

    std::string Keys() const
    {
        std::string all;
        for (const std::string& key : keys)
            all += (all.empty() ? "" : " ") + key;
        return all;
    }
    const std::vector<std::string>& GetKeys() const { return keys; }

private:
    bool Note(const char* name, const char* kind)
    {
        keys.push_back(std::string(name) + ":" + kind);
        return true;
    }

    std::vector<std::string> keys;
};

// The keys of a document, objects shown with their braces but without what they hold.
inline std::vector<std::string> TopLevelKeys(const CKeyRecorder& recorder)
{
    std::vector<std::string> keys;
    for (const std::string& key : recorder.GetKeys())
    {
        const std::size_t brace = key.find('{');
        keys.push_back(brace == std::string::npos ? key : key.substr(0, brace) + "{}");
    }
    return keys;
}

inline std::string ObjectKeys(const CKeyRecorder& recorder, const std::string& name)
{
    for (const std::string& key : recorder.GetKeys())
    {
        if (key.rfind(name + "{", 0) == 0)
            return key.substr(name.size() + 1, key.size() - name.size() - 2);
    }
    return "(missing)";
}

} // namespace PluginTest
