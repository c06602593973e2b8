/*
 * Turns a function pointer given as a template argument into a stateless class behind IFunction or
 * IBinaryFunction. The pointer is part of the type, so Evaluate calls it directly, and the
 * identifier from the ClassID specialisations at the end is what tells one function from another
 * in a document. Serialize and DeSerialize therefore only report success. Clone makes a heap
 * object that the caller owns, whereas GetInstance lends a static one.
 */
#pragma once

#include "Zelvo/Math/FunctionsLibrary.h"
#include "Zelvo/Math/MathInterfaces.h"

#include <type_traits>

// Function objects over the functions library: TFunction binds one library
// function of one variable, TBinaryFunction one of two variables. Each bound
// function is a class of its own with its own class identifier, so stored
// curves and formula trees can name it. The objects hold nothing and store
// nothing.
//
// Most instances also have a shared, process-wide object (GetInstance) that
// callers borrow: they may evaluate it, keep its address while the module is
// loaded and clone it, but never delete it. TodB, FromdB, Module and Distance
// exist only as classes.

namespace Zelvo {
namespace Math {

// IFunction is a virtual base here but a plain base in TBinaryFunction. A derived class that also
// inherits IFunction virtually shares one IFunction part, and an IFunction pointer cannot be
// static_cast down to TFunction; that takes dynamic_cast.
template <float (*F)(float)>
class TFunction : public virtual IFunction
{
public:
    // Declared without a general body: each bound function supplies its own specialisation below.
    // The virtual GetTypeID calls it, so creating objects for a function that has none fails at
    // link time.
    static const char* ClassID();

    // The object is built on the first call and later calls return the same one; C++ makes that
    // first construction thread-safe.
    static const TFunction& GetInstance()
    {
        // The check sits in the member body, so it fires only when GetInstance is instantiated for
        // one of these two functions; registering, cloning and evaluating their classes still
        // compiles.
        static_assert(!std::is_same<TFunction, TFunction<&FunctionsLibrary::TodB>>::value
                          && !std::is_same<TFunction, TFunction<&FunctionsLibrary::FromdB>>::value,
                      "this library function has no shared instance");
        static const TFunction instance;
        return instance;
    }

    // True with nothing written: success means there was no state to store, not that a record was
    // made.
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x) const override { return F(x); }
    // A fresh object even when called on the shared instance, so a holder that must delete its
    // function can clone the borrowed one first.
    IFunction* Clone() const override { return new TFunction(); }
    // The stream is not looked at, so reading succeeds whatever it holds.
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

template <float (*F)(float, float)>
class TBinaryFunction : public IBinaryFunction
{
public:
    static const char* ClassID();

    static const TBinaryFunction& GetInstance()
    {
        static_assert(!std::is_same<TBinaryFunction, TBinaryFunction<&FunctionsLibrary::Module>>::value
                          && !std::is_same<TBinaryFunction, TBinaryFunction<&FunctionsLibrary::Distance>>::value,
                      "this library function has no shared instance");
        static const TBinaryFunction instance;
        return instance;
    }

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    const char* GetTypeID() const override { return ClassID(); }
    // The arguments keep their order: Evaluate(2, 3) on the class bound to Power calls Power(2,
    // 3).
    float Evaluate(float x, float y) const override { return F(x, y); }
    IBinaryFunction* Clone() const override { return new TBinaryFunction(); }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// Full specialisations are ordinary functions, so inline is needed to let several source files
// include this header without duplicate definitions. Given TFunction and Identity, the macro
// defines ClassID for the class bound to FunctionsLibrary::Identity.
#define ZELVO_FUNCTION_CLASS_ID(Template, Function, Identifier) \
    template <> inline const char* Template<&FunctionsLibrary::Function>::ClassID() { return Identifier; }

// Stored documents name functions by these strings, so a changed one no longer matches what was
// written before. A new function needs its own distinct identifier here, and an entry in the
// registration list of LibraryFunctions.cpp to be recreated from a document.
ZELVO_FUNCTION_CLASS_ID(TFunction, Identity, "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}")
ZELVO_FUNCTION_CLASS_ID(TFunction, SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}")
ZELVO_FUNCTION_CLASS_ID(TFunction, NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}")
ZELVO_FUNCTION_CLASS_ID(TFunction, TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}")
ZELVO_FUNCTION_CLASS_ID(TFunction, FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Floor, "{D40F8690-718C-4618-8C0F-0557C0DE4093}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Ceil, "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Round, "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}")
ZELVO_FUNCTION_CLASS_ID(TFunction, Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}")

ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Division, "{B5669294-5F80-4c67-B405-5D4B61363532}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, X, "{665E9CCB-3130-40d1-A010-CF45501EF826}")
ZELVO_FUNCTION_CLASS_ID(TBinaryFunction, Y, "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}")

#undef ZELVO_FUNCTION_CLASS_ID

} // namespace Math
} // namespace Zelvo
