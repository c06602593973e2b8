#pragma once

// What every deliverable's product definition must answer, checked against the one linked into
// the test program: its name and code, the shared values, and independent mixers of its type
// with its lists.

#include "Zelvo/Audio/Plugin/ProductDefinition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

struct CProductExpectation
{
    const char* name;
    // The four characters of the product code, first character first.
    const char* code;
    int inputParams;
    int outputParams;
    int curves;
    int channels;
};

inline void ExpectProductIdentity(const CProductExpectation& expected)
{
    using namespace Zelvo::Audio;
    const Zelvo::DataModel::Objects::IConstProductInfo& info = Plugin::GetPluginProductInfo();
    EXPECT_STREQ(info.GetName(), expected.name);
    EXPECT_STREQ(info.GetVersion(), "1.1");
    EXPECT_STRNE(info.GetCopyright(), "");
    EXPECT_STRNE(info.GetDescription(), "");
    EXPECT_EQ(&info, &Plugin::GetPluginProductInfo());

    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = (code << 8) | static_cast<unsigned char>(expected.code[i]);
    EXPECT_EQ(Plugin::GetPluginProductId(), code);
    EXPECT_FALSE(Plugin::HasSecondComponent());
    EXPECT_EQ(Plugin::GetDefaultOutputRefreshRate(), 50.0);
}

// Each call gives an independent mixer of type TMixer with the deliverable's lists and channels.
template <class TMixer>
void ExpectIndependentMixers(const CProductExpectation& expected)
{
    using namespace Zelvo::Audio;
    std::unique_ptr<DSP::IFilter> first(Plugin::CreatePluginFilter());
    std::unique_ptr<DSP::IFilter> second(Plugin::CreatePluginFilter());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<TMixer*>(first.get()), nullptr);
    for (const DSP::IFilter* filter : {first.get(), second.get()})
    {
        EXPECT_EQ(filter->GetInputParamsInfo().GetCount(), expected.inputParams);
        EXPECT_EQ(filter->GetOutputParamsValues().GetCount(), expected.outputParams);
        EXPECT_EQ(filter->GetCurves().GetCount(), expected.curves);
        EXPECT_EQ(filter->GetProcessInfo().GetInputs().GetCount(), expected.channels);
        EXPECT_EQ(filter->GetProcessInfo().GetOutputs().GetCount(), expected.channels);
    }
    EXPECT_NE(&first->GetInputParamsInfo().GetAt(0), &second->GetInputParamsInfo().GetAt(0));
}
