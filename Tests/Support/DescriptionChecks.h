#pragma once

// Table checks of parameter descriptions: one row per parameter with the expected name, type,
// unit, range and default, and the text its value text gives for a sample value.

#include "Zelvo/Audio/DSP/Filter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

struct CParamExpectation
{
    int index;
    // Null: the name is checked elsewhere.
    const char* name;
    int type;
    const char* unit;
    float min;
    float max;
    float defaultValue;
    float shown;
    const char* text;
};

inline void ExpectParamDescriptions(const Zelvo::Audio::DSP::IFilter::IParamsInfo& list,
                                    std::initializer_list<CParamExpectation> rows)
{
    for (const CParamExpectation& row : rows)
    {
        ASSERT_LT(row.index, list.GetCount());
        const auto& info = list.GetAt(row.index);
        const std::string what = std::to_string(row.index) + " " + info.GetName();
        if (row.name != nullptr)
        {
            EXPECT_STREQ(info.GetName(), row.name) << what;
        }
        EXPECT_EQ(info.GetType(), row.type) << what;
        EXPECT_STREQ(info.GetUnit(), row.unit) << what;
        EXPECT_STREQ(info.GetDescription(), "") << what;
        EXPECT_EQ(info.GetMin(), row.min) << what;
        EXPECT_EQ(info.GetMax(), row.max) << what;
        EXPECT_EQ(info.GetDefault(), row.defaultValue) << what;
        char* text = nullptr;
        info.GetValueToText()->ValueToText(text, row.shown);
        EXPECT_STREQ(text, row.text) << what;
        delete[] text;
    }
}

// A strip's flat gain curve: linear gain (0.001 to 1000, default 1) on an axis labelled in dB,
// over 20 to 22000 Hz.
inline void ExpectGainCurveDescription(const Zelvo::DataModel::Objects::IConstCurveInfo& curve, const char* name)
{
    EXPECT_STREQ(curve.GetName(), name);
    EXPECT_STREQ(curve.GetXInfo().GetName(), "Frequency") << name;
    EXPECT_STREQ(curve.GetXInfo().GetUnit(), "Hz") << name;
    EXPECT_EQ(curve.GetXInfo().GetMin(), 20.0f) << name;
    EXPECT_EQ(curve.GetXInfo().GetMax(), 22000.0f) << name;
    EXPECT_EQ(curve.GetXInfo().GetDefault(), 20.0f) << name;
    EXPECT_STREQ(curve.GetYInfo().GetName(), "Gain") << name;
    EXPECT_STREQ(curve.GetYInfo().GetUnit(), "dB") << name;
    EXPECT_FLOAT_EQ(curve.GetYInfo().GetMin(), 0.001f) << name;
    EXPECT_FLOAT_EQ(curve.GetYInfo().GetMax(), 1000.0f) << name;
    EXPECT_FLOAT_EQ(curve.GetYInfo().GetDefault(), 1.0f) << name;
}
