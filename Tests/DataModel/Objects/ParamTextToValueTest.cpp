/*
 * Checks how text typed by a user is read as a value for a parameter. ReadParamText gets the text
 * and the description, returns whether the text is a value, out of range or no value, and passes
 * the number back through its last argument. One table runs texts against descriptions that differ
 * in unit, range and kind, and a null text is tried at the end.
 */
#include "Zelvo/DataModel/Objects/ParamTextToValue.h"

#include <gtest/gtest.h>

#include <limits>

namespace ParamTextToValueTests {

using namespace Zelvo::DataModel::Objects;

namespace {

// No row expects 99 as a parsed number, so finding it afterwards shows that the reader left its
// output alone.
const double kUntouched = 99.0;

// What a typed text is for a parameter: a number and at most the unit the editor shows after its
// values, within its range.
TEST(ParamTextToValue, ATextIsANumberInTheUnitTheEditorShowsWithinTheRange)
{
    // The units decide which suffix is accepted: "12 %" is no value for this parameter, while "+50
    // %" is one for the next. Case does not matter, and a comma serves as a decimal point, so "2,5
    // db" reads as 2.5.
    const CParamInfo gain(eParamTypeFloat, "Gain", "dB", "", nullptr, -60.0f, 60.0f, 0.0f);
    const CParamInfo pan(eParamTypeFloat, "Pan", "%", "", nullptr, -100.0f, 100.0f, 0.0f);
    const CParamInfo frequency(eParamTypeFloat, "Freq 1-2", "Hz", "", nullptr, 20.0f, 22000.0f, 200.0f);
    const CParamInfo bands(eParamTypeInteger, "Bands", "", "", nullptr, 1.0f, 7.0f, 4.0f);
    // "1e999" is a proper number too large for a double, so it counts as out of range with an
    // infinite result. The word "inf" is not a number here.
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        // A reference to one of the descriptions above, which must therefore outlive the table.
        const CParamInfo& info;
        const char* text;
        EParamTextReading reading;
        double number;
    } cases[] = {
        {gain, "-6", eParamTextValue, -6.0},
        {gain, "-6 dB", eParamTextValue, -6.0},
        {gain, "-6.0 dB", eParamTextValue, -6.0},
        {gain, "2,5 db", eParamTextValue, 2.5},
        {gain, "60", eParamTextValue, 60.0},
        // Held as the parameter holds it: within a float's rounding of the maximum is the maximum.
        {gain, "60.000000001", eParamTextValue, 60.000000001},
        {gain, "60.5", eParamTextOutOfRange, 60.5},
        {gain, "-61 dB", eParamTextOutOfRange, -61.0},
        {gain, "1e999", eParamTextOutOfRange, infinity},
        {gain, "-1e999", eParamTextOutOfRange, -infinity},
        {gain, "12 %", eParamTextNoValue, kUntouched},
        {gain, "0x10", eParamTextNoValue, kUntouched},
        {gain, "inf", eParamTextNoValue, kUntouched},
        {gain, "nan", eParamTextNoValue, kUntouched},
        {gain, "7abc", eParamTextNoValue, kUntouched},
        {gain, "", eParamTextNoValue, kUntouched},
        {pan, "+50 %", eParamTextValue, 50.0},
        {pan, "-25%", eParamTextValue, -25.0},
        {pan, "50 dB", eParamTextNoValue, kUntouched},
        {frequency, "1000 Hz", eParamTextValue, 1000.0},
        {frequency, "1000", eParamTextValue, 1000.0},
        {frequency, "10 Hz", eParamTextOutOfRange, 10.0},
        {frequency, "1 kHz", eParamTextNoValue, kUntouched},
        // Without a unit, a bare number only.
        {bands, "3", eParamTextValue, 3.0},
        {bands, "2.7", eParamTextValue, 2.7},
        {bands, "3 dB", eParamTextNoValue, kUntouched},
        {bands, "9", eParamTextOutOfRange, 9.0},
    };
    for (const auto& c : cases)
    {
        double number = kUntouched;
        EXPECT_EQ(c.reading, ReadParamText(c.text, c.info, number)) << c.info.GetName() << " " << c.text;
        // The number is also written when it is out of range, as with 60.5, and it is not rounded
        // to a step: "2.7" for the integer parameter stays 2.7.
        EXPECT_EQ(c.number, number) << c.info.GetName() << " " << c.text;
    }
    double number = kUntouched;
    EXPECT_EQ(eParamTextNoValue, ReadParamText(nullptr, gain, number));
}

} // namespace

} // namespace ParamTextToValueTests
