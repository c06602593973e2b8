// The factory banks the three bundles ship in "Presets/factory.presets": each preset of each bank,
// handed to a fresh instance as the state document it is (the way the bank applies it), sets every
// input parameter to exactly the value the bank gives (a value outside its range would be brought
// into it) and its six crossover splits in rising order, the veiled ones too (a split that "Bands"
// brings into use later must not lie below the one before it), without a word from the plug-in,
// and the instance then renders finite audio.

#include "LoadedDeliverable.h"

#include "AAX/AAX.h"
#include "Host/Session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace FactoryPresetsBundlesTests {

namespace {

using TesselHost::CHostInstance;
using TesselHost::SChunkRecord;

const char* const kBundles[] = {TESSEL_MONO_BUNDLE, TESSEL_DUAL_BUNDLE, TESSEL_STEREO_BUNDLE};
const AAX_CTypeID kStateChunk = AAX_FourCharCode("hvrd");

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text between <name> and </name>, or "" with a failure.
std::string Element(const std::string& text, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    const size_t begin = text.find(open);
    const size_t end = begin == std::string::npos ? std::string::npos : text.find(close, begin);
    EXPECT_NE(std::string::npos, end) << name;
    return end == std::string::npos ? std::string() : text.substr(begin + open.size(), end - begin - open.size());
}

// "param<i>" to its value, as written in a state document.
std::map<int, double> InputValues(const std::string& document)
{
    std::map<int, double> values;
    const std::regex entry("<param([0-9]+)>([^<]*)</param[0-9]+>");
    for (std::sregex_iterator it(document.begin(), document.end(), entry), end; it != end; ++it)
        values[std::stoi((*it)[1].str())] = std::stod((*it)[2].str());
    return values;
}

// The host's record of a state chunk holding the text: the header the plug-in gave its own chunk,
// resized for the text, its terminating zero and the four zero bytes the plug-in counts past it.
SChunkRecord StateChunk(const SChunkRecord& model, const std::string& text)
{
    SChunkRecord chunk;
    chunk.id = kStateChunk;
    chunk.bytes.assign(model.bytes.begin(), model.bytes.begin() + AAX_kChunkHeaderSize);
    chunk.bytes.insert(chunk.bytes.end(), text.begin(), text.end());
    chunk.bytes.resize(chunk.bytes.size() + 5, 0);
    const uint32_t size = static_cast<uint32_t>(chunk.bytes.size());
    std::memcpy(chunk.bytes.data(), &size, sizeof size);
    return chunk;
}

// The plug-in's state document, "" with a failure.
std::string StateText(CHostInstance& instance, std::vector<SChunkRecord>* chunks = nullptr)
{
    std::vector<SChunkRecord> saved;
    std::string error;
    EXPECT_TRUE(instance.SaveChunks(saved, error)) << error;
    for (const SChunkRecord& chunk : saved)
    {
        if (chunk.id != kStateChunk)
            continue;
        if (chunks != nullptr)
            chunks->push_back(chunk);
        return std::string(reinterpret_cast<const char*>(chunk.bytes.data()) + AAX_kChunkHeaderSize);
    }
    ADD_FAILURE() << "no state chunk";
    return std::string();
}

// What is written to the standard error stream from construction on, until taken.
class CStderrCapture
{
public:
    CStderrCapture() { testing::internal::CaptureStderr(); }
    ~CStderrCapture()
    {
        if (!taken)
            testing::internal::GetCapturedStderr();
    }
    std::string Take()
    {
        taken = true;
        return testing::internal::GetCapturedStderr();
    }

private:
    bool taken = false;
};

// The value of the parameter of that name, NaN (a failure) without one.
double ValueNamed(CHostInstance& instance, const std::string& name)
{
    AAX_IEffectParameters& effect = instance.Effect();
    for (int32_t i = 0; i < effect.GetNumberOfParameters(); ++i)
    {
        const AAX_IParameter* parameter = effect.GetParameter(i);
        if (parameter != nullptr && name == parameter->GetName())
            return parameter->GetRealValue(parameter->GetNormalizedValue());
    }
    ADD_FAILURE() << "no parameter " << name;
    return NAN;
}

bool RendersFiniteNoise(CHostInstance& instance)
{
    CHostInstance* instances[] = {&instance};
    uint32_t seed = 7;
    for (int block = 0; block < 16; ++block)
    {
        for (int32_t c = 0; c < instance.InputChannelCount(); ++c)
            for (int i = 0; i < 512; ++i)
            {
                seed = seed * 1664525u + 1013904223u;
                instance.InputChannel(c)[i] = static_cast<float>(seed >> 8) / 16777216.0f * 0.6f - 0.3f;
            }
        TesselHost::RenderBlock(instances, 1, 512);
        for (int32_t c = 0; c < instance.OutputChannelCount(); ++c)
            for (int i = 0; i < 512; ++i)
                if (!std::isfinite(instance.OutputChannel(c)[i]))
                    return false;
    }
    return true;
}

TEST(FactoryPresetsBundlesTest, EveryPresetOfEveryBankAppliesWithEachValueAsGiven)
{
    for (const char* bundle : kBundles)
    {
        SCOPED_TRACE(bundle);
        CStderrCapture words;
        const std::string bank = ReadFile(std::string(bundle) + " data/Presets/factory.presets");
        ASSERT_FALSE(bank.empty());
        const int count = std::stoi(Element(bank, "PresetCount"));
        EXPECT_GE(count, 3);

        AdapterTest::CLoadedDeliverable deliverable(bundle);
        std::set<std::string> names;
        for (int index = 0; index < count; ++index)
        {
            const std::string preset = Element(bank, "Preset" + std::to_string(index));
            const std::string name = Element(preset, "progName");
            SCOPED_TRACE(name);
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(names.insert(name).second) << "two presets of one name";

            std::unique_ptr<CHostInstance> instance = deliverable.NewInstance();
            ASSERT_NE(nullptr, instance);
            std::vector<SChunkRecord> own;
            const std::map<int, double> defaults = InputValues(StateText(*instance, &own));
            ASSERT_FALSE(own.empty());
            std::string error;
            ASSERT_TRUE(instance->RestoreChunks({StateChunk(own.front(), "<Preset>" + preset + "</Preset>")}, error)) << error;

            const std::string applied = StateText(*instance);
            EXPECT_EQ(name, Element(applied, "progName"));
            EXPECT_EQ("0", Element(applied, "bypass"));
            const std::map<int, double> given = InputValues(preset);
            const std::map<int, double> set = InputValues(applied);
            EXPECT_EQ(defaults.size(), given.size()) << "a preset sets every input";
            for (const auto& [input, value] : given)
            {
                ASSERT_EQ(1u, set.count(input)) << "param" << input << " is no input of this bundle";
                EXPECT_FLOAT_EQ(value, set.at(input)) << "param" << input << " is out of range";
            }
            EXPECT_TRUE(RendersFiniteNoise(*instance));
            EXPECT_TRUE(instance->Problems().Kept().empty());

            std::vector<double> splits;
            for (int k = 1; k <= 6; ++k)
                splits.push_back(ValueNamed(*instance, "Freq " + std::to_string(k) + "-" + std::to_string(k + 1)));
            for (size_t k = 1; k < splits.size(); ++k)
                EXPECT_LT(splits[k - 1], splits[k]) << "split " << k + 1 << "|" << k + 2 << " at or below the one before";
        }
        EXPECT_EQ("", words.Take());
    }
}

} // namespace

} // namespace FactoryPresetsBundlesTests
