/*
 * Checks a string whose text, a list of names split by semicolons, becomes the value formatter of
 * a parameter description. Setting the string changes the description, which notifies its
 * listeners, and a viewer on the same parameter then shows the new name. The other tests cover the
 * number the first name gets and how long the names last.
 */
#include "Zelvo/DataModel/Controls/ParamTextViewer.h"
#include "Zelvo/DataModel/Objects/ParamTextEnumValueBuilderString.h"

#include "DataModel/Objects/ValueTextHelpers.h"
#include "DataModel/ParamTestHelpers.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

namespace ParamTextEnumValueBuilderStringTests {

using namespace Zelvo::DataModel::Objects;

namespace {

TEST(ParamTextEnumValueBuilderString, ItsTextBecomesTheValueNamesOfTheDescription)
{
    CTestParam param(eParamTypeInteger, 0.0f, 1.0f, 0.0f);
    CEventRecorder events;
    CParamTextEnumValueBuilderString names(param.GetParamInfo());
    // Made before any names exist, so the texts it shows later prove that it follows changes of
    // the description.
    Zelvo::DataModel::Controls::CParamTextViewer viewer(param);
    events.Listen(param.GetParamInfo().GetInfoChangedEvent(), "info");
    names.SetValue("");
    EXPECT_EQ("", events.Take()) << "the empty text is no change";
    names.SetValue("Off;On");
    EXPECT_EQ("info ", events.Take());
    EXPECT_EQ("Off", TextOf(*param.GetInfo().GetValueToText(), 0.0f));
    param.SetValue(1.0f);
    EXPECT_STREQ("On ", viewer.GetValue());
    // Two names from 0 cover only 0 and 1, so 2 has no name.
    EXPECT_EQ("Out Of Bounds", TextOf(*param.GetInfo().GetValueToText(), 2.0f));
    names.SetValue("Aus;An");
    EXPECT_STREQ("An ", viewer.GetValue()) << "viewers re-format";
}

TEST(ParamTextEnumValueBuilderString, NamesAreNumberedFromTheRoundedMinimum)
{
    // NaN, infinity and values beyond the int range, such as 3.0e9, have no int to convert to, so
    // they give INT_MIN instead of an undefined conversion.
    const struct
    {
        float min;
        int first;
    } cases[] = {
        {0.0f, 0},
        {-2.0f, -1},
        {2.6f, 3},
        {-0.6f, 0},
        {std::numeric_limits<float>::quiet_NaN(), INT_MIN},
        {3.0e9f, INT_MIN},
        {-3.0e9f, INT_MIN},
        {std::numeric_limits<float>::infinity(), INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first, CParamTextEnumValueBuilderString::FirstValueOf(c.min)) << c.min;
}

TEST(ParamTextEnumValueBuilderString, ADescriptionOutlivingTheStringKeepsItsNames)
{
    // The minimum is 1, so "A" stands for 1 and "B" for 2.
    CParamInfo description(eParamTypeInteger, "Mode", "", "", nullptr, 1.0f, 3.0f, 1.0f);
    {
        // The inner block destroys the string before the names are read, so the description may
        // not depend on it for them.
        CParamTextEnumValueBuilderString names(description);
        names.SetValue("A;B;C");
    }
    EXPECT_EQ("B", TextOf(*description.GetValueToText(), 2.0f));
    CParamTextEnumValueBuilderString unused(description);
}

} // namespace

} // namespace ParamTextEnumValueBuilderStringTests
