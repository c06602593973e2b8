/*
 * Checks the proxies that forward Evaluate to a function they either own or borrow. A proxy with
 * no function of its own falls back to a shared default, identity for one argument and the average
 * for two. The tests count live tracked curves to see what a proxy deletes when its function is
 * replaced, when it is destroyed and when a read fails. They also check that clones and proxies
 * read from a stream own their copies.
 */
#include "Zelvo/Math/Proxies.h"

#include "MathTestHelpers.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/LibraryFunctions.h"
#include "Zelvo/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace ProxiesTests {

using namespace Zelvo::Math;
using Zelvo::Runtime::CreateRegisteredObject;
using Zelvo::Serialization::CMemDataObject;

namespace {

// Gives these tests their suite name and, through the base class, registers the tracked curve and
// checks for leaks after each test.
class ProxiesTest : public CTrackedFunctionsTest
{
};

// The shared object the unary proxy falls back to. It is borrowed, so callers must not delete it.
const IFunction& Identity()
{
    return TFunction<&FunctionsLibrary::Identity>::GetInstance();
}

TEST_F(ProxiesTest, FactoryCreatedProxiesForwardToDefaults)
{
    std::unique_ptr<IFunction> proxy(static_cast<IFunction*>(CreateRegisteredObject(CFunctionProxy::ClassID(), IFunction::InterfaceID())));
    std::unique_ptr<IBinaryFunction> binaryProxy(static_cast<IBinaryFunction*>(
        CreateRegisteredObject(CBinaryFunctionProxy::ClassID(), IBinaryFunction::InterfaceID())));
    ASSERT_TRUE(proxy && binaryProxy);
    for (float x : {-3.0f, 0.0f, 2.5f}) {
        EXPECT_EQ(x, proxy->Evaluate(x));
        // The binary default is the average, for example (2.5 + 4) * 0.5 = 3.25.
        EXPECT_EQ((x + 4.0f) * 0.5f, binaryProxy->Evaluate(x, 4.0f));
    }
    EXPECT_STREQ(CFunctionProxy::ClassID(), proxy->GetTypeID());
    EXPECT_STREQ(CBinaryFunctionProxy::ClassID(), binaryProxy->GetTypeID());
}

// Deleting a proxy that borrows the shared default must not delete it: the
// sanitizer reports a free of a static object otherwise.
TEST_F(ProxiesTest, NullFunctionBorrowsTheDefault)
{
    // The second argument says whether the proxy owns the function. With null it is 1 here, yet
    // the default taken instead must still be treated as borrowed.
    auto proxy = std::make_unique<CFunctionProxy>(nullptr, 1);
    EXPECT_EQ(7.0f, proxy->Evaluate(7.0f));
    proxy.reset();
    auto binaryProxy = std::make_unique<CBinaryFunctionProxy>(nullptr, 1);
    EXPECT_EQ(2.0f, binaryProxy->Evaluate(1.0f, 3.0f));
    binaryProxy.reset();
    // Uses the shared default once more after the proxy that borrowed it is gone.
    EXPECT_EQ(5.0f, Identity().Evaluate(5.0f));
}

TEST_F(ProxiesTest, SetFunctionOwnsOrBorrows)
{
    CTrackedFunction borrowed(2.0f);
    {
        CFunctionProxy proxy(new CTrackedFunction(3.0f), 1);
        EXPECT_EQ(6.0f, proxy.Evaluate(2.0f));
        // With 0 the proxy only borrows, so the stack object must outlive it. The inner scope ends
        // the proxy first.
        proxy.SetFunction(&borrowed, 0);  // deletes the owned one
        // Only the stack object remains: the owned curve went at the moment of replacement, not
        // with the proxy.
        EXPECT_EQ(1, Live());
        EXPECT_EQ(4.0f, proxy.Evaluate(2.0f));
    }
    EXPECT_EQ(4.0f, borrowed.Evaluate(2.0f));
}

TEST_F(ProxiesTest, EmptyReaderFallsBackToIdentity)
{
    CFunctionProxy proxy(new CTrackedFunction(3.0f), 1);
    CMemDataObject empty;
    EXPECT_FALSE(proxy.DeSerialize(empty));
    // The owned curve is deleted even though the read failed, so a failed read does not keep the
    // previous function.
    EXPECT_EQ(0, Live());
    EXPECT_EQ(9.0f, proxy.Evaluate(9.0f));

    CBinaryFunctionProxy binaryProxy(new CConstantBinaryFunction(1.0f), 1);
    EXPECT_FALSE(binaryProxy.DeSerialize(empty));
    // (2 + 4) / 2 = 3, where the constant held before would have given 1.
    EXPECT_EQ(3.0f, binaryProxy.Evaluate(2.0f, 4.0f));
}

TEST_F(ProxiesTest, CloneOwnsItsOwnCopy)
{
    CFunctionProxy proxy;
    std::unique_ptr<IFunction> clone(proxy.Clone());
    EXPECT_EQ(1.5f, clone->Evaluate(1.5f));
    // The clone goes first, and the proxy must still work afterwards.
    clone.reset();
    EXPECT_EQ(1.5f, proxy.Evaluate(1.5f));

    CTrackedFunction borrowed(2.0f);
    CFunctionProxy borrowing(&borrowed, 0);
    std::unique_ptr<IFunction> trackedClone(borrowing.Clone());
    // The borrowed curve and the clone's copy: cloning copies the function even when the proxy
    // does not own it.
    EXPECT_EQ(2, Live());
    EXPECT_EQ(8.0f, trackedClone->Evaluate(4.0f));
}

TEST_F(ProxiesTest, StoredProxyReadsBackThroughTheFactory)
{
    CFunctionProxy source(new CTrackedFunction(-2.0f), 1);
    CMemDataObject stream;
    ASSERT_TRUE(source.Serialize(stream));

    std::unique_ptr<IFunction> copy(static_cast<IFunction*>(CreateRegisteredObject(source.GetTypeID(), IFunction::InterfaceID())));
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->DeSerialize(stream));
    // One curve belongs to the source and one to the proxy that was read back.
    EXPECT_EQ(2, Live());
    EXPECT_EQ(-6.0f, copy->Evaluate(3.0f));
    copy.reset();  // owns what it read
    EXPECT_EQ(1, Live());
}

TEST_F(ProxiesTest, UnknownOrNullMemberFallsBack)
{
    CMemDataObject unknown;
    ASSERT_TRUE(unknown.WriteObject("value", UnknownClassRecord()));
    CFunctionProxy proxy(new CTrackedFunction(3.0f), 1);
    EXPECT_FALSE(proxy.DeSerialize(unknown));
    // Identity gives 4, while the curve held before would have given 12.
    EXPECT_EQ(4.0f, proxy.Evaluate(4.0f));

    // The failed read left the proxy on its default, so a new owned curve is set to repeat the
    // check from the same start.
    proxy.SetFunction(new CTrackedFunction(3.0f), 1);
    CMemDataObject nullRecord;
    ASSERT_TRUE(nullRecord.WriteObject("value", NullRecord()));
    EXPECT_FALSE(proxy.DeSerialize(nullRecord));
    EXPECT_EQ(4.0f, proxy.Evaluate(4.0f));
}

} // namespace

} // namespace ProxiesTests
