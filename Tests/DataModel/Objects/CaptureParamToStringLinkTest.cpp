/*
 * Exercises the link that writes a parameter's value, rendered as text, into a capture string. The
 * tests connect a CTestParam as the source, then change the source, the link's formatter or its
 * trigger setting and read the result from the target. The formatter carries the description of
 * the connected source, so the unit it reports comes and goes with the connection.
 */
#include "Zelvo/DataModel/Objects/CaptureParamToStringLink.h"
#include "Zelvo/DataModel/Objects/CaptureString.h"

#include "DataModel/ParamTestHelpers.h"

#include <gtest/gtest.h>

namespace CaptureParamToStringLinkTests {

using namespace Zelvo::DataModel::Objects;

namespace {

TEST(CaptureParamToStringLink, WritesTheValueAsTheSourcesDescriptionShowsItWithItsUnit)
{
    CTestParam source(-60.0f, 12.0f, -3.25f);
    source.GetParamInfo().SetUnit("dB");
    source.GetParamInfo().SetValueToText(new CParamValueToText("%+.1f", false, "{value}"), 1);
    CCaptureString target;
    CCaptureParamToStringLink link;
    link.SetTarget(&target);
    // The value -3.25 lies exactly halfway between two one-digit results, and the expected
    // rounding is to the even digit, -3.2. The template holds only {value}, yet the unit follows
    // it after a space.
    link.SetSource(&source);
    // A new source rewrites the text, even before the link is enabled.
    EXPECT_STREQ("-3.2 dB", target.GetValue());
    link.SetEnabled(true);
    source.SetValue(6.0f);
    EXPECT_STREQ("+6.0 dB", target.GetValue());
}

TEST(CaptureParamToStringLink, AChangedFormatterRewritesTheTextUnlessTriggeredOnModify)
{
    CTestParam source(0.0f, 10.0f, 2.5f);
    CCaptureString target;
    CCaptureParamToStringLink link(&source, &target);
    link.GetFormatter().SetTextTemplate("[{value}]");
    EXPECT_STREQ("[2.5]", target.GetValue());
    link.GetFormatter().SetNumberFormat("%.2f");
    EXPECT_STREQ("[2.50]", target.GetValue());

    // From here a formatter change alone leaves the old text standing. The new "%.0f" shows up
    // only once the source changes to 7.
    link.SetTriggerOnModify(true);
    link.GetFormatter().SetNumberFormat("%.0f");
    EXPECT_STREQ("[2.50]", target.GetValue());
    link.SetEnabled(true);
    source.SetValue(7.0f);
    EXPECT_STREQ("[7]", target.GetValue());
}

TEST(CaptureParamToStringLink, WithoutASourceShowsABlankDescription)
{
    CTestParam source(0.0f, 10.0f, 2.5f);
    source.GetParamInfo().SetUnit("ms");
    // A null target is accepted, and the formatter still takes over the source's description.
    CCaptureParamToStringLink link(&source, nullptr);
    EXPECT_STREQ("ms", link.GetFormatter().GetParamInfo().GetUnit());
    link.Disconnect();
    EXPECT_STREQ("", link.GetFormatter().GetParamInfo().GetUnit());
}

} // namespace

} // namespace CaptureParamToStringLinkTests
