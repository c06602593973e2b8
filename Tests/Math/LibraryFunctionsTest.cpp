/*
 * Checks the objects that wrap FunctionsLibrary functions as IFunction and IBinaryFunction. Two
 * tables pair each stored identifier with the function its object must evaluate, and the factory
 * tests walk them, creating objects by identifier and comparing results with direct calls. Other
 * tests cover exact matching of identifiers, the shared instances and their clones, argument
 * order, and serialization that leaves the stream untouched. Objects from the factory or from
 * Clone belong to the caller, while those from GetInstance do not.
 */
#include "Zelvo/Math/LibraryFunctions.h"

#include "Zelvo/Runtime/ObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace LibraryFunctionsTests {

using namespace Zelvo::Math;
using Zelvo::Runtime::CreateRegisteredObject;
namespace FL = Zelvo::Math::FunctionsLibrary;

namespace {

// A stream that holds nothing and counts every call made on it.
class CCountingStream : public Zelvo::Serialization::IReadWriteDataStream
{
public:
    // Mutable because the read methods are const and still have to be counted.
    mutable int calls = 0;

    // Reads leave their output arguments unchanged and report failure, as an entry that is absent
    // would.
    bool ReadBool(const char*, bool&) const override { return Count(); }
    bool ReadInt(const char*, int&) const override { return Count(); }
    bool ReadFloat(const char*, float&) const override { return Count(); }
    bool ReadDouble(const char*, double&) const override { return Count(); }
    bool ReadString(const char*, char*&) const override { return Count(); }
    bool ReadBinary(const char*, void*&, int&) const override { return Count(); }
    bool ReadObject(const char*, Zelvo::Serialization::IDeSerialize&) const override { return Count(); }
    // Writes fail too, so an object that passed on a write result would return false as well as
    // raise the count.
    bool WriteBool(const char*, const bool&) override { return Count(); }
    bool WriteInt(const char*, const int&) override { return Count(); }
    bool WriteFloat(const char*, const float&) override { return Count(); }
    bool WriteDouble(const char*, const double&) override { return Count(); }
    bool WriteString(const char*, const char*) override { return Count(); }
    bool WriteBinary(const char*, const void*, int) override { return Count(); }
    bool WriteObject(const char*, const Zelvo::Serialization::ISerialize&) override { return Count(); }

private:
    // Shared by the reads and writes, so a single number covers both directions. It is const so
    // that the const reads can call it.
    bool Count() const
    {
        ++calls;
        return false;
    }
};

// Ties an identifier to the function that the object created from it must reproduce.
struct UnaryEntry
{
    const char* id;
    float (*function)(float);
};

// The two-argument counterpart, kept as a separate type because the pointer types differ.
struct BinaryEntry
{
    const char* id;
    float (*function)(float, float);
};

// The identifiers are text keys compared exactly, mixed case included, so changing the case of one
// letter here makes the lookup return null. A new unary function needs a row to be covered by the
// factory test.
const UnaryEntry unaryEntries[] = {
    {"{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", FL::Identity},
    {"{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", FL::Negate},
    {"{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", FL::Square},
    {"{9BA5267D-D300-4315-8C25-BDF46423F139}", FL::SquareRoot},
    {"{40211AEA-B310-4254-BE94-B7E5B99CE707}", FL::Exp},
    {"{7367BBAB-A156-48b9-A512-4F1912C56839}", FL::Log},
    {"{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", FL::NormExp},
    {"{94E073D9-BACD-49be-B08C-A70980F5E84E}", FL::NormLog},
    {"{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", FL::NormExp1},
    {"{10DF14BD-357A-4458-905B-369AD2FD8B21}", FL::NormLog1},
    {"{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", FL::NormExp2},
    {"{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", FL::NormLog2},
    {"{F9CA1474-22AE-400b-AFC8-D9A077738A81}", FL::NormExp3},
    {"{7F4CF089-3DF2-40e4-83F3-736603B40160}", FL::NormLog3},
    {"{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", FL::TodB},
    {"{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", FL::FromdB},
    {"{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", FL::Not},
    {"{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", FL::Cos},
    {"{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", FL::Sin},
    {"{4E0F4888-B561-4e5a-9563-315B667D1E18}", FL::Tan},
    {"{83C7C189-D7BB-4b92-899F-892D82545E44}", FL::Cosh},
    {"{07429AE8-D018-4df8-B2F3-C9534773818F}", FL::Sinh},
    {"{37350F24-0D6A-43ac-BAF2-EC78838DA237}", FL::Tanh},
    {"{D40F8690-718C-4618-8C0F-0557C0DE4093}", FL::Floor},
    {"{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", FL::Ceil},
    {"{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", FL::Round},
    {"{7D162F87-5903-4052-9DE6-1A40211A5812}", FL::Abs},
};

// Identifiers in this table must be creatable as IBinaryFunction and not as IFunction. The unary
// table requires the reverse.
const BinaryEntry binaryEntries[] = {
    {"{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", FL::Average},
    {"{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", FL::Max},
    {"{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", FL::Min},
    {"{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", FL::Sum},
    {"{B32E9916-D75D-4a9f-B240-C07B49A87E16}", FL::Difference},
    {"{6CD1764A-CCA1-4872-B522-E5D286388A08}", FL::Product},
    {"{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", FL::Power},
    {"{B5669294-5F80-4c67-B405-5D4B61363532}", FL::Division},
    {"{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", FL::Module},
    {"{9704DD1D-629D-45ea-AB62-D54657D47EC9}", FL::Distance},
    {"{63B8D979-D152-438a-87B6-B48231AA2B6E}", FL::Equality},
    {"{BA4B3571-18B4-41af-90BE-C43889CFB186}", FL::NotEqual},
    {"{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", FL::LowerThan},
    {"{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", FL::LowerThanEqual},
    {"{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", FL::GreaterThan},
    {"{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", FL::GreaterThanEqual},
    {"{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", FL::And},
    {"{31547569-62DE-4f2d-817B-E272ACD7E188}", FL::Or},
    {"{665E9CCB-3130-40d1-A010-CF45501EF826}", FL::X},
    {"{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", FL::Y},
};

} // namespace

// Each identifier creates, as its interface and as itself, an object that
// reports that identifier and evaluates the library function it names.
TEST(LibraryFunctions, FactoryCreatesEveryUnaryInstance)
{
    for (const UnaryEntry& entry : unaryEntries) {
        // CreateRegisteredObject returns an untyped pointer that is valid only as the interface
        // requested, so the cast and the InterfaceID must name the same type.
        std::unique_ptr<IFunction> function(static_cast<IFunction*>(CreateRegisteredObject(entry.id, IFunction::InterfaceID())));
        ASSERT_NE(nullptr, function) << entry.id;
        EXPECT_STREQ(entry.id, function->GetTypeID());
        // The points are positive, which keeps the logarithms and the square root inside their
        // domain. A NaN would fail EXPECT_EQ even if both sides agreed. Exact equality is fair,
        // since both sides should run the same function.
        for (float x : {0.3f, 2.5f, 0.75f})
            EXPECT_EQ(entry.function(x), function->Evaluate(x)) << entry.id << " at " << x;
        // A clone must report the same identifier, otherwise a stored clone would be read back as
        // another class.
        std::unique_ptr<IFunction> copy(function->Clone());
        EXPECT_STREQ(entry.id, copy->GetTypeID());
        // Asking for an interface the class does not offer must give null, not a pointer of the
        // wrong type that a caller would then cast.
        EXPECT_EQ(nullptr, CreateRegisteredObject(entry.id, IBinaryFunction::InterfaceID())) << entry.id;
    }
}

TEST(LibraryFunctions, FactoryCreatesEveryBinaryInstance)
{
    for (const BinaryEntry& entry : binaryEntries) {
        std::unique_ptr<IBinaryFunction> function(
            static_cast<IBinaryFunction*>(CreateRegisteredObject(entry.id, IBinaryFunction::InterfaceID())));
        ASSERT_NE(nullptr, function) << entry.id;
        EXPECT_STREQ(entry.id, function->GetTypeID());
        // The two arguments differ, so swapping them would show in functions such as Difference,
        // Division and Power.
        EXPECT_EQ(entry.function(5.0f, 3.0f), function->Evaluate(5.0f, 3.0f)) << entry.id;
        // A second pair with a fraction: Power gives the square root of 2 here, and no divisor is
        // 0.
        EXPECT_EQ(entry.function(2.0f, 0.5f), function->Evaluate(2.0f, 0.5f)) << entry.id;
        EXPECT_EQ(nullptr, CreateRegisteredObject(entry.id, IFunction::InterfaceID())) << entry.id;
    }
}

TEST(LibraryFunctions, FactoryKeysAreExact)
{
    // Differs from the registered key only in the lower-case "aea", which is enough for the lookup
    // to find nothing.
    EXPECT_EQ(nullptr, CreateRegisteredObject("{40211aea-B310-4254-BE94-B7E5B99CE707}", IFunction::InterfaceID()));
    // Kept as raw pointers so that the addresses can be compared. They are deleted below through
    // IFunction, the type they were created as, because deleting through void* is undefined
    // behaviour.
    void* first = CreateRegisteredObject("{40211AEA-B310-4254-BE94-B7E5B99CE707}", IFunction::InterfaceID());
    void* second = CreateRegisteredObject("{40211AEA-B310-4254-BE94-B7E5B99CE707}", IFunction::InterfaceID());
    ASSERT_NE(nullptr, first);
    // Each request makes a new object. Were they one shared object, the two deletes below would
    // free it twice.
    EXPECT_NE(first, second);
    // Exp(0) = 1 shows that the untyped pointer really leads to a usable IFunction.
    EXPECT_EQ(1.0f, static_cast<IFunction*>(first)->Evaluate(0.0f));
    delete static_cast<IFunction*>(first);
    delete static_cast<IFunction*>(second);

    // With the class identifier alone the object comes as the class itself.
    using CExp = TFunction<&FL::Exp>;
    // No interface is named here, so the pointer must be cast to CExp itself and not to IFunction.
    std::unique_ptr<CExp> itself(static_cast<CExp*>(Zelvo::Runtime::CObjectsFactory::Instance().CreateObject(CExp::ClassID())));
    ASSERT_NE(nullptr, itself);
    EXPECT_EQ(1.0f, itself->Evaluate(0.0f));
}

TEST(LibraryFunctions, SharedInstancesAreBorrowedAndClonedApart)
{
    // GetInstance returns a reference to one lasting object, the same on each call. It must not be
    // deleted by whoever uses it.
    const auto& identity = TFunction<&FL::Identity>::GetInstance();
    EXPECT_EQ(&identity, &TFunction<&FL::Identity>::GetInstance());
    IFunction* clone = identity.Clone();
    // Clone has to allocate even though the object has no state, because its caller will delete
    // the result.
    EXPECT_NE(static_cast<const IFunction*>(&identity), clone);
    EXPECT_STREQ(identity.GetTypeID(), clone->GetTypeID());
    // The clone is deleted before the shared instance is used again, which shows that the two do
    // not depend on each other.
    delete clone;
    EXPECT_EQ(4.0f, identity.Evaluate(4.0f));

    // The same contract for the binary template, which is separate code from the unary one.
    const auto& average = TBinaryFunction<&FL::Average>::GetInstance();
    EXPECT_EQ(&average, &TBinaryFunction<&FL::Average>::GetInstance());
    IBinaryFunction* binaryClone = average.Clone();
    EXPECT_NE(static_cast<const IBinaryFunction*>(&average), binaryClone);
    EXPECT_STREQ(average.GetTypeID(), binaryClone->GetTypeID());
    delete binaryClone;
    EXPECT_EQ(3.0f, average.Evaluate(2.0f, 4.0f));
}

TEST(LibraryFunctions, ArgumentOrderIsXThenY)
{
    // 5 - 3 = 2, whereas swapped arguments would give -2. Likewise 1 / 4 is 0.25 and would turn
    // into 4.
    EXPECT_EQ(2.0f, TBinaryFunction<&FL::Difference>::GetInstance().Evaluate(5.0f, 3.0f));
    EXPECT_EQ(0.25f, TBinaryFunction<&FL::Division>::GetInstance().Evaluate(1.0f, 4.0f));
    // X and Y each return one argument untouched, so they show directly which position is which.
    EXPECT_EQ(7.0f, TBinaryFunction<&FL::X>::GetInstance().Evaluate(7.0f, -1.0f));
    EXPECT_EQ(-1.0f, TBinaryFunction<&FL::Y>::GetInstance().Evaluate(7.0f, -1.0f));
}

TEST(LibraryFunctions, StoreNoContent)
{
    // One unary and one binary object stand for the two templates. Because this stream fails every
    // call, a result of true already suggests it was not consulted, and the count of 0 confirms
    // it.
    CCountingStream stream;
    TFunction<&FL::TodB> todB;
    TBinaryFunction<&FL::Module> module;
    // Having nothing to store counts as success. Returning false would make an enclosing object
    // treat a valid member as failed.
    EXPECT_TRUE(todB.Serialize(stream));
    EXPECT_TRUE(todB.DeSerialize(stream));
    EXPECT_TRUE(module.Serialize(stream));
    EXPECT_TRUE(module.DeSerialize(stream));
    EXPECT_EQ(0, stream.calls);
}

} // namespace LibraryFunctionsTests
