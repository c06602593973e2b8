/*
 * Builds nested trees of functions, surfaces and constants, stores them as XML text and checks
 * that the rebuilt trees give the same numbers. The New functions return heap trees whose root
 * owns its nodes, so deleting the root frees the rest. RoundTrip takes a tree through writing,
 * printing, parsing and the factory, and the parameterised tests repeat this for three XML
 * layouts. A last test reads a handwritten document with gaps to see which defaults step in.
 * Results are compared exactly, so the sample points must not yield NaN, which never equals
 * itself.
 */
#include "MathTestHelpers.h"
#include "Zelvo/Audio/DSP/TodBFunction.h"
#include "Zelvo/Math/Combinations.h"
#include "Zelvo/Math/Compositions.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/FunctionsAggregates.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Math/Proxies.h"
#include "Zelvo/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace FunctionTreesTests {

// Whole function trees stored in XML documents and rebuilt through the object
// factory, as curves and surfaces travel in presets and the host's chunk.

using namespace Zelvo::Math;
using Zelvo::Serialization::CXmlDataObject;
using Zelvo::Serialization::EXmlLayout;

namespace {

namespace FL = FunctionsLibrary;
using CSum = TFunctionsOperation<&FL::Sum>;
using CProduct = TFunctionsOperation<&FL::Product>;

// (NormLog3(x) + 2 + dB(x)) * x, the sum with an empty slot, through a proxy.
IFunction* NewCurve()
{
    // Owns its elements. Slot 1 is left unset on purpose, so that an empty slot is stored and read
    // back too.
    auto* sum = new CSum(4, 1);
    sum->SetFunction(0, new TFunction<&FL::NormLog3>());
    sum->SetFunction(2, new CConstantFunction(2.0f));
    sum->SetFunction(3, new Zelvo::Audio::DSP::Algorithm::CTodBFunction());
    // Another gap, at slot 1, passes the value on unchanged. Since the absolute value comes first,
    // the sum receives |x|, while the factor joined to the chain below receives x itself.
    auto* chain = new CFunctionsComposition(3, 1);
    chain->SetFunction(0, new TFunction<&FL::Abs>());
    // The proxy takes ownership of the sum and is in turn owned by the chain, so each node has one
    // owner.
    chain->SetFunction(2, new CFunctionProxy(sum, 1));
    return new CFunctionsCombination(chain, new TFunction<&FL::Identity>(), new TBinaryFunction<&FL::Product>(), 1);
}

// max(x, y) squared, minus the constant (3 + 4) / 2.
IBinaryFunction* NewSurface()
{
    auto* squaredMax = new CBinaryFunctionComposition(new TFunction<&FL::Square>(), new TBinaryFunction<&FL::Max>(), 1);
    auto* average = new CConstantsCombination(new CConstant(3.0f), new CConstant(4.0f), new TBinaryFunction<&FL::Average>(), 1);
    // Takes the number 3.5 and not the object, so average is no part of the tree and has to be
    // deleted separately.
    auto* flat = new CBinaryFunctionProxy(new CConstantBinaryFunction(average->GetValue()), 1);
    delete average;
    // For x = 3 and y = 4 the tree gives 4 * 4 - 3.5 = 12.5.
    return new CBinaryFunctionsCombination(squaredMax, flat, new TBinaryFunction<&FL::Difference>(), 1);
}

// Evaluates to the square root of 3 + 4, about 2.6458; sum passes to the composition, which
// deletes it.
IConstant* NewConstant()
{
    auto* sum = new CConstantsCombination(new CConstant(3.0f), new CConstant(4.0f), new TBinaryFunction<&FL::Sum>(), 1);
    return new CConstantComposition(new TFunction<&FL::SquareRoot>(), sum, 1);
}

// Writes the object's content into a document, prints it, parses the text
// into a second document and reads a factory-made object of the same class
// from it.
template <class I>
std::unique_ptr<I> RoundTrip(const I& source, EXmlLayout layout)
{
    CXmlDataObject written("Preset", layout);
    EXPECT_TRUE(source.Serialize(written));
    char* text = nullptr;
    EXPECT_TRUE(written.GetText(text));
    // Copies the text so that the buffer can be released at once. The null check matters because a
    // std::string must not be built from a null pointer.
    std::string printed(text != nullptr ? text : "");
    delete[] text;

    // Uses the layout the text was written with, and a fresh document, so nothing can survive
    // except through the text.
    CXmlDataObject parsed("Preset", layout);
    EXPECT_TRUE(parsed.Parse(printed.c_str(), static_cast<int>(printed.size())));
    // Created from the ID the source reports, which is how a stored tree finds its classes again.
    std::unique_ptr<I> copy(static_cast<I*>(Zelvo::Runtime::CreateRegisteredObject(source.GetTypeID(), I::InterfaceID())));
    EXPECT_NE(nullptr, copy);
    // A function with a return value cannot use ASSERT, so a failed creation is recorded, skipped
    // here and returned as null; the callers stop on it.
    if (copy != nullptr)
    {
        EXPECT_TRUE(copy->DeSerialize(parsed)) << printed;
    }
    return copy;
}

// The parameter is the XML layout, which the tests hand to RoundTrip through GetParam().
class FunctionTreesTest : public ::testing::TestWithParam<EXmlLayout>
{
};

TEST_P(FunctionTreesTest, CurveTreeEvaluatesTheSameAfterReading)
{
    std::unique_ptr<IFunction> source(NewCurve());
    auto copy = RoundTrip(*source, GetParam());
    ASSERT_NE(nullptr, copy);
    // The points lie on both sides of 0, so the sign carried by the plain x factor is compared as
    // well.
    for (float x : {-2.0f, 0.0f, 0.1f, 0.5f, 1.0f, 3.0f})
        EXPECT_EQ(source->Evaluate(x), copy->Evaluate(x)) << x;
}

TEST_P(FunctionTreesTest, SurfaceTreeEvaluatesTheSameAfterReading)
{
    std::unique_ptr<IBinaryFunction> source(NewSurface());
    auto copy = RoundTrip(*source, GetParam());
    ASSERT_NE(nullptr, copy);
    for (float x : {-2.0f, 0.25f, 3.0f})
        for (float y : {-1.0f, 0.5f, 4.0f})
            EXPECT_EQ(source->Evaluate(x, y), copy->Evaluate(x, y)) << x << ", " << y;
}

TEST_P(FunctionTreesTest, ConstantTreeEvaluatesTheSameAfterReading)
{
    std::unique_ptr<IConstant> source(NewConstant());
    auto copy = RoundTrip(*source, GetParam());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(source->GetValue(), copy->GetValue());
}

TEST_P(FunctionTreesTest, ClonedTreeSurvivesItsSource)
{
    std::unique_ptr<IFunction> source(NewCurve());
    std::unique_ptr<IFunction> clone(source->Clone());
    // Has to be taken before the source is deleted in the next line.
    const float expected = source->Evaluate(0.5f);
    source.reset();
    // The source deleted its own nodes, so a clone that shared any of them would now read freed
    // memory.
    EXPECT_EQ(expected, clone->Evaluate(0.5f));
    auto copy = RoundTrip(*clone, GetParam());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(expected, copy->Evaluate(0.5f));
}

// Runs the four parameterised tests once for each of the three layouts, twelve runs in all.
INSTANTIATE_TEST_SUITE_P(Layouts, FunctionTreesTest,
                         ::testing::Values(Zelvo::Serialization::kXmlElements, Zelvo::Serialization::kXmlTypedElements,
                                           Zelvo::Serialization::kXmlAttributes));

// Members missing from a stored document take the defaults of their holder.
TEST(FunctionTreesMissingMembers, DefaultsStandIn)
{
    // Kept as std::string so that the + below joins text; two plain character pointers cannot be
    // added.
    const std::string sinID = TFunction<&FL::Sin>::ClassID();
    const std::string identityID = TFunction<&FL::Identity>::ClassID();
    const std::string text =
        "<Preset>"
        "<combination><func1><isNull>0</isNull><type>" + sinID + "</type><content/></func1></combination>"
        "<composition><function><isNull>0</isNull><type>" + sinID + "</type><content/></function></composition>"
        "<sum><functions><itemCount>3</itemCount>"
        "<item0><isNull>1</isNull></item0>"
        "<item1><isNull>0</isNull><type>" + identityID + "</type><content/></item1>"
        "<item2><isNull>1</isNull></item2>"
        "</functions></sum>"
        "</Preset>";
    CXmlDataObject document("Preset", Zelvo::Serialization::kXmlElements);
    ASSERT_TRUE(document.Parse(text.c_str(), static_cast<int>(text.size())));

    // sin(x) and the missing func2 (x) joined by the missing combineFunction (average).
    CFunctionsCombination combination;
    // A false result means something was missing, not that nothing was read: the stored sine is in
    // use afterwards.
    EXPECT_FALSE(document.ReadObject("combination", combination));
    // Works out to about (0.8415 + 1) * 0.5 = 0.9207. The sine is calculated separately here, so
    // the comparison allows for rounding.
    EXPECT_FLOAT_EQ((std::sin(1.0f) + 1.0f) * 0.5f, combination.Evaluate(1.0f));

    // sin of the missing constant (0).
    CConstantComposition composition;
    EXPECT_FALSE(document.ReadObject("composition", composition));
    EXPECT_EQ(0.0f, composition.GetValue());

    CSum sum;
    // Items marked as null are valid empty slots and no failure, so this read succeeds. They count
    // towards the 3 but add nothing to the identity's 5.
    EXPECT_TRUE(document.ReadObject("sum", sum));
    EXPECT_EQ(3, sum.GetCount());
    EXPECT_EQ(5.0f, sum.Evaluate(5.0f));

    CProduct product;
    // The whole entry is absent, and the product remains without elements. Its value is then 0,
    // not the 1 of an empty mathematical product.
    EXPECT_FALSE(document.ReadObject("missing", product));
    EXPECT_EQ(0.0f, product.Evaluate(5.0f));
}

} // namespace

} // namespace FunctionTreesTests
