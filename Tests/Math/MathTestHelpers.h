#pragma once

#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Runtime/ObjectFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A curve f(x) = factor * x that counts its live instances, so tests can see
// which members a holder deletes and that none is deleted twice.
class CTrackedFunction : public Zelvo::Math::IFunction
{
public:
    static int& LiveCount()
    {
        static int count = 0;
        return count;
    }

    static const char* ClassID() { return "{7E57F00D-0000-4000-8000-00000000F001}"; }

    explicit CTrackedFunction(float factor = 1.0f) : factor(factor) { ++LiveCount(); }
    CTrackedFunction(const CTrackedFunction& other) : factor(other.factor) { ++LiveCount(); }
    ~CTrackedFunction() override { --LiveCount(); }

    bool Serialize(Zelvo::Serialization::IWriteDataStream& stream) const override { return stream.WriteFloat("factor", factor); }
    const char* GetTypeID() const override { return ClassID(); }
    float Evaluate(float x) const override { return factor * x; }
    IFunction* Clone() const override { return new CTrackedFunction(*this); }
    bool DeSerialize(const Zelvo::Serialization::IReadDataStream& stream) override { return stream.ReadFloat("factor", factor); }

private:
    float factor;
};

// Makes the tracked curve creatable from stored records.
inline void RegisterTrackedFunction()
{
    Zelvo::Runtime::RegisterClassFactories<CTrackedFunction, Zelvo::Math::IFunction>();
}

// A child object whose entries a test writes by hand, for stored documents
// that the objects themselves would never produce.
class CEntriesWriter : public Zelvo::Serialization::ISerialize
{
public:
    explicit CEntriesWriter(std::function<bool(Zelvo::Serialization::IWriteDataStream&)> write) : write(std::move(write)) {}
    bool Serialize(Zelvo::Serialization::IWriteDataStream& stream) const override { return write(stream); }

private:
    std::function<bool(Zelvo::Serialization::IWriteDataStream&)> write;
};

// A stored member record naming a class nobody registered.
inline CEntriesWriter UnknownClassRecord()
{
    return CEntriesWriter([](Zelvo::Serialization::IWriteDataStream& stream) {
        return stream.WriteBool("isNull", false) && stream.WriteString("type", "{00000000-0000-0000-0000-000000000000}");
    });
}

// A stored member record that says it holds no object.
inline CEntriesWriter NullRecord()
{
    return CEntriesWriter([](Zelvo::Serialization::IWriteDataStream& stream) { return stream.WriteBool("isNull", true); });
}

// Checks that a test leaves as many tracked curves alive as it found.
class CTrackedFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTrackedFunction();
        liveAtStart = CTrackedFunction::LiveCount();
    }
    void TearDown() override { EXPECT_EQ(liveAtStart, CTrackedFunction::LiveCount()); }

    // Tracked curves alive beyond those the test found.
    int Live() const { return CTrackedFunction::LiveCount() - liveAtStart; }

private:
    int liveAtStart = 0;
};

// A new object of the class, made by the factory as the interface I.
template <class I>
std::unique_ptr<I> CreateAs(const char* classID)
{
    return std::unique_ptr<I>(static_cast<I*>(Zelvo::Runtime::CreateRegisteredObject(classID, I::InterfaceID())));
}
