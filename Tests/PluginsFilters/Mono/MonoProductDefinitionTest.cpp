#include "Zelvo/Audio/Plugin/ProductDefinition.h"

#include "Mono/VantoMixer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Zelvo::Audio;

TEST(MonoProductDefinitionTest, NamesTheProductAndItsCode)
{
    const Zelvo::DataModel::Objects::IConstProductInfo& info = Plugin::GetPluginProductInfo();
    EXPECT_STREQ(info.GetName(), "Halvard's Tessel Mixer (Mono)");
    EXPECT_STREQ(info.GetVersion(), "1.1");
    EXPECT_STRNE(info.GetCopyright(), "");
    EXPECT_STRNE(info.GetDescription(), "");
    EXPECT_EQ(&info, &Plugin::GetPluginProductInfo());

    EXPECT_EQ(Plugin::GetPluginProductId(), 0x3133746Bu);
    EXPECT_EQ(Plugin::GetPluginProductId(), (std::uint32_t('1') << 24) | (std::uint32_t('3') << 16) |
                                                (std::uint32_t('t') << 8) | std::uint32_t('k'));
    EXPECT_FALSE(Plugin::HasSecondComponent());
    EXPECT_EQ(Plugin::GetDefaultOutputRefreshRate(), 50.0);
}

// Each call gives an independent mixer with the Mono lists, one input and one output (so the
// effect is described with one component).
TEST(MonoProductDefinitionTest, CreatesIndependentMixers)
{
    std::unique_ptr<DSP::IFilter> first(Plugin::CreatePluginFilter());
    std::unique_ptr<DSP::IFilter> second(Plugin::CreatePluginFilter());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<PluginsFilters::CVantoMixer*>(first.get()), nullptr);
    for (const DSP::IFilter* filter : {first.get(), second.get()})
    {
        EXPECT_EQ(filter->GetInputParamsInfo().GetCount(), 51);
        EXPECT_EQ(filter->GetOutputParamsValues().GetCount(), 24);
        EXPECT_EQ(filter->GetCurves().GetCount(), 9);
        EXPECT_EQ(filter->GetProcessInfo().GetInputs().GetCount(), 1);
        EXPECT_EQ(filter->GetProcessInfo().GetOutputs().GetCount(), 1);
    }
    EXPECT_NE(&first->GetInputParamsInfo().GetAt(0), &second->GetInputParamsInfo().GetAt(0));
}
