/*
 * Checks the registry that creates an object from a pair of identifier texts, one for the class
 * and one for the interface. The suite setup files three factories, and the fixture's tests look
 * up or challenge those keys. A creation returns void*, which the tests cast to the type named by
 * the key and give to a unique_ptr, since the caller owns the new object. The last test goes to
 * the template factories directly.
 */
#include "Zelvo/Runtime/ObjectFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace ObjectFactoryTests {

using namespace Zelvo::Runtime;

namespace {

// Identifiers private to this test, so that the registrations the framework
// makes at load time cannot collide with them.
class IShape
{
public:
    static const char* InterfaceID() { return "{0A11C0DE-0000-4000-8000-000000000001}"; }
    virtual int Corners() const = 0;
    // Needed because the tests delete the created objects through this interface.
    virtual ~IShape() {}
};

// No factory is registered for this interface, so a triangle can be cast to it in C++ yet cannot
// be created as it.
class IColored
{
public:
    static const char* InterfaceID() { return "{0A11C0DE-0000-4000-8000-000000000002}"; }
    virtual int Color() const = 0;
    virtual ~IColored() {}
};

// IShape is deliberately not the first base, so the interface sub-object has
// an address of its own.
class CTriangle : public IColored, public IShape
{
public:
    static const char* ClassID() { return "{0A11C0DE-0000-4000-8000-0000000000A1}"; }
    int Corners() const override { return 3; }
    int Color() const override { return 7; }
};

class CSquare : public IShape
{
public:
    static const char* ClassID() { return "{0A11C0DE-0000-4000-8000-0000000000A2}"; }
    int Corners() const override { return 4; }
};

// Registers the test classes once per process, as the load-time
// initialisation would.
class ObjectFactoryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // A key can be registered once, so doing this before each test would fail from the second
        // test on. Using the class identifier in both places files the class as itself.
        ASSERT_TRUE(RegisterObjectFactory(CTriangle::ClassID(), CTriangle::ClassID(), &TObjectFactory<CTriangle, CTriangle>::Instance()));
        ASSERT_TRUE(RegisterObjectFactory(CTriangle::ClassID(), IShape::InterfaceID(), &TObjectFactory<CTriangle, IShape>::Instance()));
        ASSERT_TRUE(RegisterObjectFactory(CSquare::ClassID(), IShape::InterfaceID(), &TObjectFactory<CSquare, IShape>::Instance()));
    }
};

TEST_F(ObjectFactoryTest, CreatesByClassAndInterfaceSeenAsTheInterface)
{
    // The cast from void* is unchecked. It is right only because the factory hands out the address
    // of the IShape part, which in a triangle differs from that of the IColored part.
    std::unique_ptr<IShape> triangle(static_cast<IShape*>(CreateRegisteredObject(CTriangle::ClassID(), IShape::InterfaceID())));
    ASSERT_NE(nullptr, triangle);
    EXPECT_EQ(3, triangle->Corners());
    EXPECT_NE(nullptr, dynamic_cast<CTriangle*>(triangle.get()));

    std::unique_ptr<IShape> square(static_cast<IShape*>(CreateRegisteredObject(CSquare::ClassID(), IShape::InterfaceID())));
    ASSERT_NE(nullptr, square);
    EXPECT_EQ(4, square->Corners());
}

TEST_F(ObjectFactoryTest, CreatesTheClassItselfFromItsIdentifierAlone)
{
    // A lone class identifier finds the factory filed under the class twice, whose pointer is a
    // CTriangle*, not an IShape*.
    std::unique_ptr<CTriangle> triangle(static_cast<CTriangle*>(CObjectsFactory::Instance().CreateObject(CTriangle::ClassID())));
    ASSERT_NE(nullptr, triangle);
    EXPECT_EQ(7, triangle->Color());
    EXPECT_EQ(3, triangle->Corners());
}

TEST_F(ObjectFactoryTest, EveryCallCreatesANewObject)
{
    std::unique_ptr<IShape> a(static_cast<IShape*>(CreateRegisteredObject(CSquare::ClassID(), IShape::InterfaceID())));
    std::unique_ptr<IShape> b(static_cast<IShape*>(CreateRegisteredObject(CSquare::ClassID(), IShape::InterfaceID())));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // Both objects are still alive, so equal addresses could only mean one shared object.
    EXPECT_NE(a.get(), b.get());
}

TEST_F(ObjectFactoryTest, UnknownKeysCreateNothing)
{
    struct Case
    {
        const char* classID;
        const char* interfaceID;
    };
    // Keys that miss a registered one by a single part, then null and empty texts.
    const Case cases[] = {
        {"{0A11C0DE-0000-4000-8000-0000000000FF}", "{0A11C0DE-0000-4000-8000-000000000001}"}, // unknown class
        {"{0A11C0DE-0000-4000-8000-0000000000A1}", "{0A11C0DE-0000-4000-8000-000000000002}"}, // not registered as IColored
        {"{0A11C0DE-0000-4000-8000-0000000000a1}", "{0A11C0DE-0000-4000-8000-000000000001}"}, // case of one letter changed
        {"{0A11C0DE-0000-4000-8000-0000000000A2}", "{0A11C0DE-0000-4000-8000-0000000000A2}"}, // square only as IShape
        {nullptr, "{0A11C0DE-0000-4000-8000-000000000001}"},
        {"{0A11C0DE-0000-4000-8000-0000000000A1}", nullptr},
        {nullptr, nullptr},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nullptr, CreateRegisteredObject(c.classID, c.interfaceID))
            << (c.classID ? c.classID : "null") << " / " << (c.interfaceID ? c.interfaceID : "null");
}

TEST_F(ObjectFactoryTest, DuplicateKeyIsRefusedAndTheFirstFactoryStays)
{
    // A second factory for an existing key; it only counts its calls.
    class CImpostor : public IObjectFactory
    {
    public:
        // Answers null, so the creation below would fail if this factory had replaced the first.
        void* CreateObject(const char*, const char*) override { ++calls; return nullptr; }
        void* CreateObject(const char*) override { ++calls; return nullptr; }
        int calls = 0;
    } impostor;

    EXPECT_FALSE(RegisterObjectFactory(CTriangle::ClassID(), IShape::InterfaceID(), &impostor));
    // Even the factory already on file is refused, so the key decides and not the factory.
    EXPECT_FALSE(RegisterObjectFactory(CTriangle::ClassID(), IShape::InterfaceID(), &TObjectFactory<CTriangle, IShape>::Instance()));

    std::unique_ptr<IShape> shape(static_cast<IShape*>(CreateRegisteredObject(CTriangle::ClassID(), IShape::InterfaceID())));
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(3, shape->Corners());
    EXPECT_EQ(0, impostor.calls);
}

TEST_F(ObjectFactoryTest, NullFactoryIsNotRegistered)
{
    // An identifier of its own, so the refusal comes from the null factory and not from a taken
    // key.
    const char* id = "{0A11C0DE-0000-4000-8000-0000000000B0}";
    EXPECT_FALSE(RegisterObjectFactory(id, id, nullptr));
    EXPECT_EQ(nullptr, CreateRegisteredObject(id, id));
}

TEST(TObjectFactory, ChecksBothIdentifiersWhenCalledDirectly)
{
    // The factory compares the identifiers itself, so a wrong request gets null even without the
    // registry's lookup.
    TObjectFactory<CTriangle, IShape>& asShape = TObjectFactory<CTriangle, IShape>::Instance();
    EXPECT_EQ(nullptr, asShape.CreateObject(CTriangle::ClassID()));                           // one identifier: asks for the class
    EXPECT_EQ(nullptr, asShape.CreateObject(CSquare::ClassID(), IShape::InterfaceID()));      // another class
    EXPECT_EQ(nullptr, asShape.CreateObject(CTriangle::ClassID(), IColored::InterfaceID()));  // another interface

    std::unique_ptr<IShape> shape(static_cast<IShape*>(asShape.CreateObject(CTriangle::ClassID(), IShape::InterfaceID())));
    ASSERT_NE(nullptr, shape);
    EXPECT_EQ(3, shape->Corners());

    TObjectFactory<CTriangle, CTriangle>& asItself = TObjectFactory<CTriangle, CTriangle>::Instance();
    // For this factory class and interface are the same, so the single identifier is enough; the
    // one above refuses the same call.
    std::unique_ptr<CTriangle> triangle(static_cast<CTriangle*>(asItself.CreateObject(CTriangle::ClassID())));
    ASSERT_NE(nullptr, triangle);
    EXPECT_EQ(7, triangle->Color());
}

} // namespace

} // namespace ObjectFactoryTests
