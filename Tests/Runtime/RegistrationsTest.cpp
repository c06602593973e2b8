// Every creatable class of the framework core and the math function library
// is registered at load under its class identifier as itself and, where it
// has one, as its interface; the identifiers are the stored documents' texts,
// written out here rather than taken from the classes.

#include "Zelvo/Audio/DSP/TodBFunction.h"
#include "Zelvo/Math/Combinations.h"
#include "Zelvo/Math/Compositions.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/FunctionsAggregates.h"
#include "Zelvo/Math/LUTFunctions.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Math/Proxies.h"
#include "Zelvo/Math/SweptCurvesFunction.h"
#include "Zelvo/Math/SweptValues.h"
#include "Zelvo/Runtime/ObjectFactory.h"
#include "Zelvo/Serialization/DataBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace RegistrationsTests {

using namespace Zelvo::Math;
using Zelvo::Runtime::CreateRegisteredObject;

namespace {

const char* const ConstantID = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";
// The lower-case c in "421c" is part of the text; lookups compare exactly, so evening out the case
// would break them.
const char* const FunctionID = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
const char* const BinaryFunctionID = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
// ExpectRegistered goes through this list to find the interfaces a class must refuse; an interface
// left out would not be tried.
const char* const MathInterfaceIDs[] = {ConstantID, FunctionID, BinaryFunctionID};

// C is created from its class identifier alone and from "class - class";
// each call makes a new object reporting that identifier.
template <class C>
void ExpectCreatedAsItself(const char* classID)
{
    // The void* is cast straight to C, which holds only because a class filed as itself hands out
    // a C*. The pair and the lone identifier are two routes that must both reach the class.
    std::unique_ptr<C> first(static_cast<C*>(CreateRegisteredObject(classID, classID)));
    std::unique_ptr<C> second(static_cast<C*>(Zelvo::Runtime::CObjectsFactory::Instance().CreateObject(classID)));
    // The null checks come before GetTypeID is called through the pointer. A failed ASSERT leaves
    // this helper only; the caller goes on.
    ASSERT_NE(first, nullptr) << classID;
    ASSERT_NE(second, nullptr) << classID;
    // Both objects are alive here, so equal addresses would mean that one object was handed out
    // twice.
    EXPECT_NE(first, second) << classID;
    // A text swapped with another class's would still create something, and the object's own
    // identifier would give the swap away.
    EXPECT_STREQ(first->GetTypeID(), classID);
}

// C is also created as its interface I, and as no other math interface.
template <class C, class I>
void ExpectRegistered(const char* classID, const char* interfaceID)
{
    ExpectCreatedAsItself<C>(classID);
    // Ties the text written here to the interface's own identifier. A mismatch stops the helper
    // before the result is cast to I, a cast that nothing checks at run time.
    ASSERT_STREQ(I::InterfaceID(), interfaceID);
    std::unique_ptr<I> asInterface(static_cast<I*>(CreateRegisteredObject(classID, interfaceID)));
    ASSERT_NE(asInterface, nullptr) << classID;
    EXPECT_STREQ(asInterface->GetTypeID(), classID);
    // For a function of one variable the loop skips FunctionID and asks for ConstantID and
    // BinaryFunctionID; both must give null.
    for (const char* other : MathInterfaceIDs)
    {
        // std::string makes this a comparison of the texts; two const char* would compare
        // addresses.
        if (std::string(other) == interfaceID)
            continue;
        EXPECT_EQ(CreateRegisteredObject(classID, other), nullptr) << classID << " as " << other;
    }
}

// F is a template argument, so each library function makes a class of its own: TFunction<&Exp> and
// TFunction<&Log> share no identifier.
template <float (*F)(float)>
void ExpectFunction(const char* classID)
{
    ExpectRegistered<TFunction<F>, IFunction>(classID, FunctionID);
}

template <float (*F)(float, float)>
void ExpectBinaryFunction(const char* classID)
{
    ExpectRegistered<TBinaryFunction<F>, IBinaryFunction>(classID, BinaryFunctionID);
}

TEST(RegistrationsTest, FunctionsOfOneVariable)
{
    using namespace FunctionsLibrary;
    ExpectFunction<&Identity>("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}");
    ExpectFunction<&Negate>("{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}");
    ExpectFunction<&Square>("{F31A0DDB-1670-420a-AA0B-4AED41271DBC}");
    ExpectFunction<&SquareRoot>("{9BA5267D-D300-4315-8C25-BDF46423F139}");
    // One line stands for five requests: Exp is created twice as itself and once as a function,
    // then refused as a constant and as a binary function.
    ExpectFunction<&Exp>("{40211AEA-B310-4254-BE94-B7E5B99CE707}");
    ExpectFunction<&Log>("{7367BBAB-A156-48b9-A512-4F1912C56839}");
    ExpectFunction<&NormExp>("{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}");
    ExpectFunction<&NormLog>("{94E073D9-BACD-49be-B08C-A70980F5E84E}");
    // The numbered variants are separate classes; a document naming NormExp1 must not get
    // NormExp2.
    ExpectFunction<&NormExp1>("{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}");
    ExpectFunction<&NormLog1>("{10DF14BD-357A-4458-905B-369AD2FD8B21}");
    ExpectFunction<&NormExp2>("{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}");
    ExpectFunction<&NormLog2>("{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}");
    ExpectFunction<&NormExp3>("{F9CA1474-22AE-400b-AFC8-D9A077738A81}");
    ExpectFunction<&NormLog3>("{7F4CF089-3DF2-40e4-83F3-736603B40160}");
    // Not the same entry as CTodBFunction, checked further down under another identifier; a
    // document naming one does not get the other.
    ExpectFunction<&TodB>("{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}");
    ExpectFunction<&FromdB>("{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}");
    ExpectFunction<&Not>("{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}");
    ExpectFunction<&Cos>("{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}");
    ExpectFunction<&Sin>("{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}");
    ExpectFunction<&Tan>("{4E0F4888-B561-4e5a-9563-315B667D1E18}");
    ExpectFunction<&Cosh>("{83C7C189-D7BB-4b92-899F-892D82545E44}");
    ExpectFunction<&Sinh>("{07429AE8-D018-4df8-B2F3-C9534773818F}");
    ExpectFunction<&Tanh>("{37350F24-0D6A-43ac-BAF2-EC78838DA237}");
    ExpectFunction<&Floor>("{D40F8690-718C-4618-8C0F-0557C0DE4093}");
    ExpectFunction<&Ceil>("{BC7532AE-67AC-4498-9173-B49FBADBBCD8}");
    ExpectFunction<&Round>("{D5FB4F0A-614D-422e-877F-87FB9894ADCB}");
    ExpectFunction<&Abs>("{7D162F87-5903-4052-9DE6-1A40211A5812}");
}

TEST(RegistrationsTest, FunctionsOfTwoVariables)
{
    using namespace FunctionsLibrary;
    ExpectBinaryFunction<&Average>("{9038848C-7E52-4f6e-AE4A-ED90434DA85A}");
    ExpectBinaryFunction<&Max>("{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}");
    ExpectBinaryFunction<&Min>("{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}");
    ExpectBinaryFunction<&Sum>("{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}");
    ExpectBinaryFunction<&Difference>("{B32E9916-D75D-4a9f-B240-C07B49A87E16}");
    ExpectBinaryFunction<&Product>("{6CD1764A-CCA1-4872-B522-E5D286388A08}");
    ExpectBinaryFunction<&Power>("{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}");
    ExpectBinaryFunction<&Division>("{B5669294-5F80-4c67-B405-5D4B61363532}");
    ExpectBinaryFunction<&Module>("{5300A115-1DD0-4694-B21A-6D6E1232AF8A}");
    ExpectBinaryFunction<&Distance>("{9704DD1D-629D-45ea-AB62-D54657D47EC9}");
    // The comparisons and the logic functions return float like the arithmetic ones, which is what
    // lets them fit the same template.
    ExpectBinaryFunction<&Equality>("{63B8D979-D152-438a-87B6-B48231AA2B6E}");
    ExpectBinaryFunction<&NotEqual>("{BA4B3571-18B4-41af-90BE-C43889CFB186}");
    ExpectBinaryFunction<&LowerThan>("{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}");
    ExpectBinaryFunction<&LowerThanEqual>("{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}");
    ExpectBinaryFunction<&GreaterThan>("{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}");
    ExpectBinaryFunction<&GreaterThanEqual>("{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}");
    ExpectBinaryFunction<&And>("{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}");
    ExpectBinaryFunction<&Or>("{31547569-62DE-4f2d-817B-E272ACD7E188}");
    ExpectBinaryFunction<&X>("{665E9CCB-3130-40d1-A010-CF45501EF826}");
    ExpectBinaryFunction<&Y>("{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}");
}

TEST(RegistrationsTest, ConstantsProxiesCompositionsAndOperations)
{
    // The interface is given line by line because the class names can mislead: CConstantFunction
    // is created as a function, CConstantComposition as a constant.
    ExpectRegistered<CConstant, IConstant>("{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", ConstantID);
    ExpectRegistered<CConstantFunction, IFunction>("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", FunctionID);
    ExpectRegistered<CConstantBinaryFunction, IBinaryFunction>("{D21815E0-885C-4996-B493-90E08E953055}", BinaryFunctionID);
    ExpectRegistered<CFunctionProxy, IFunction>("{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", FunctionID);
    ExpectRegistered<CBinaryFunctionProxy, IBinaryFunction>("{3F409A8F-20F5-4531-80DA-99441215C125}", BinaryFunctionID);
    ExpectRegistered<CConstantComposition, IConstant>("{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", ConstantID);
    ExpectRegistered<CBinaryFunctionComposition, IBinaryFunction>("{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", BinaryFunctionID);
    ExpectRegistered<CConstantsCombination, IConstant>("{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", ConstantID);
    ExpectRegistered<CFunctionsCombination, IFunction>("{FA439331-DF20-4e00-8922-1FEEE83F9B39}", FunctionID);
    ExpectRegistered<CBinaryFunctionsCombination, IBinaryFunction>("{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", BinaryFunctionID);
    ExpectRegistered<CFunctionsComposition, IFunction>("{C6B18AB7-10C4-46c3-975E-91255060ECA9}", FunctionID);
    // Built from a function of two variables but created as a function of one. The plain Sum,
    // checked above, has another identifier and the other interface.
    ExpectRegistered<TFunctionsOperation<&FunctionsLibrary::Sum>, IFunction>("{B8280134-87FF-44ae-809E-1B645160B214}", FunctionID);
    ExpectRegistered<TFunctionsOperation<&FunctionsLibrary::Difference>, IFunction>("{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", FunctionID);
    ExpectRegistered<TFunctionsOperation<&FunctionsLibrary::Product>, IFunction>("{3D5E106B-C306-476c-8817-24E755168A5C}", FunctionID);
    ExpectRegistered<TFunctionsOperation<&FunctionsLibrary::Division>, IFunction>("{41B8F3B2-540C-4c85-B874-FFA435C71129}", FunctionID);
}

TEST(RegistrationsTest, TablesHistoriesAndTheDecibelFunction)
{
    ExpectRegistered<CNearestLUTFunction, IFunction>("{231C870E-FE12-41c6-8C0D-922CA68AD4F4}", FunctionID);
    ExpectRegistered<CLinearLUTFunction, IFunction>("{1AB22102-22F5-45b9-BDAF-54B85C61968F}", FunctionID);
    ExpectRegistered<CSplineLUTFunction, IFunction>("{CBE364D9-829B-4dd4-91B0-69DE39D28923}", FunctionID);
    ExpectRegistered<CCircularSplineLUTFunction, IFunction>("{AAC13163-0B6E-4a60-A1BE-257878A0B336}", FunctionID);
    // The deprecated table stays creatable under its own identifier, so documents that name it
    // still find a class.
    ExpectRegistered<CDeprecatedCircularSplineLUTFunction, IFunction>("{C2D27847-1FD3-461e-9E92-922EAE3D07E2}", FunctionID);
    ExpectRegistered<CSweptValues, IFunction>("{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}", FunctionID);
    // The one class in this test that takes two variables, hence the other interface and
    // identifier.
    ExpectRegistered<CSweptCurvesFunction, IBinaryFunction>("{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}", BinaryFunctionID);
    ExpectRegistered<Zelvo::Audio::DSP::Algorithm::CTodBFunction, IFunction>("{999F366A-274C-4bd8-9E5A-B14A2865C500}", FunctionID);
}

TEST(RegistrationsTest, TheDataBufferIsCreatedOnlyAsItself)
{
    const char* const classID = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
    // ExpectRegistered needs an interface to cast to and the buffer has none here, so the refusals
    // are checked by the loop below.
    ExpectCreatedAsItself<Zelvo::Serialization::CDataBuffer>(classID);
    for (const char* other : MathInterfaceIDs)
        EXPECT_EQ(CreateRegisteredObject(classID, other), nullptr) << other;
    EXPECT_EQ(CreateRegisteredObject(classID, ""), nullptr);
}

TEST(RegistrationsTest, IdentifiersAreComparedExactly)
{
    // The identifier of Exp with "AEA" in lower case. The upper-case text creates the function in
    // an earlier test, so the case alone causes the null.
    EXPECT_EQ(CreateRegisteredObject("{40211aea-B310-4254-BE94-B7E5B99CE707}", FunctionID), nullptr);
    // The class text is right this time; the interface differs from FunctionID in one letter,
    // "421C" for "421c".
    EXPECT_EQ(CreateRegisteredObject("{40211AEA-B310-4254-BE94-B7E5B99CE707}", "{EC7456EE-AA8C-421C-B49E-3E5CA6519665}"), nullptr);
    // Both texts are registered, but not as a pair: Exp is a function of one variable.
    EXPECT_EQ(CreateRegisteredObject("{40211AEA-B310-4254-BE94-B7E5B99CE707}", BinaryFunctionID), nullptr);
    EXPECT_EQ(CreateRegisteredObject(nullptr, FunctionID), nullptr);
}

} // namespace

} // namespace RegistrationsTests
