/*
 * Checks a capture-object factory assembled from separate parts through its read-only interface.
 * Gestures and writes go in through the factory itself, while events, the copy, the capture state
 * and the description are read through a const-interface reference to the same object.
 */
#include "Zelvo/Core/Capture.h"
#include "Zelvo/Core/Value.h"
#include "Zelvo/DataModel/CaptureInterfaces.h"
#include "Zelvo/DataModel/Objects/StringInfo.h"

#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace CaptureInterfacesTests {

using namespace Zelvo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstStringInfo;

namespace {

// A capture-object factory put together from the framework's parts, as the plug-in layer builds
// its output factories: the value factory, the capture state and a borrowed description.
class CTextFactory : public virtual DataModel::TICaptureObjectFactory<const char*, IConstStringInfo>,
                     public Core::TValueFactory<const char*>,
                     public Core::CCapture
{
public:
    explicit CTextFactory(CStringInfo& info) : info(info) {}

    const IConstStringInfo& GetInfo() const override { return info; }
    IConstStringInfo& GetInfo() override { return info; }

private:
    // Borrowed, not owned: the description must outlive the factory, so the test declares it
    // first.
    CStringInfo& info;
};

TEST(CaptureInterfaces, AFactoryHandsReadersCopiesThroughItsReadOnlyFace)
{
    CStringInfo info("Band name", nullptr, nullptr);
    CTextFactory factory(info);
    DataModel::TIConstCaptureObjectFactory<const char*, IConstStringInfo>& reader = factory;
    CEventRecorder events;
    events.Listen(reader.GetValueChangedEvent(), "changed");
    events.Listen(reader.GetBeginCaptureEvent(), "begin");

    factory.BeginCapture();
    factory.SetValue("Low");
    // The caller owns the returned array and frees it with delete[]. It is taken while the value
    // is Low, so the later write of High must leave it unchanged.
    std::unique_ptr<char[]> copy(reader.CreateValue());
    factory.SetValue("High");

    EXPECT_STREQ("Low", copy.get());
    EXPECT_EQ("begin changed changed ", events.Take());
    EXPECT_TRUE(reader.IsCaptured());
    EXPECT_STREQ("Band name", reader.GetObjectInfo().GetName());
}

} // namespace

} // namespace CaptureInterfacesTests
