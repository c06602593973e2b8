/*
 * Checks that a connect command finds an object by id when Execute runs and hands it to a setter
 * on a receiver, which here is a parameter link, a connectable pointer or a for-each collection. A
 * command is built from the model's objects, the receiver, a pointer to the setter and the id, and
 * Execute returns whether the connection was made. The first two tests pair a source and a target
 * command on one link; the last two use the by-reference forms. Failure texts are read back from a
 * memory log handed to the model.
 */
#include "Zelvo/SkinEngine/ConnectCommands.h"

#include "Zelvo/Core/ConnectablePointer.h"
#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/Objects/CaptureParamLink.h"
#include "Zelvo/DataModel/Objects/CaptureObjectLinks.h"
#include "Zelvo/SkinEngine/SkinCollection.h"
#include "Zelvo/SkinEngine/SkinModel.h"

#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"

#include <gtest/gtest.h>

namespace ConnectCommandsTests {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using namespace SkinTest;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CCaptureString;

namespace {

typedef DataModel::TBaseCaptureObjectLink<IConstParamObject, IParamObject> CParamLinkBase;
// The second argument is the interface the object must answer: a link's source only needs to be
// readable, while its target must be writable.
typedef TConnectCommand<CCaptureParamLink, IConstParamObject> CSourceCommand;
typedef TConnectCommand<CCaptureParamLink, IParamObject> CTargetCommand;

// A model with a writable parameter "gain", a read-only one "meter" and a string "title".
class CCommandFixture
{
public:
    CCommandFixture() : model(nullptr, nullptr, &log)
    {
        Describe(gain, "Gain", 0.0f, 10.0f, 0.0f);
        Describe(meter, "Meter", 0.0f, 10.0f, 0.0f);
        EXPECT_TRUE(model.RegisterParam("gain", &gain, 1, 0));
        // The cast registers the parameter through its read-only interface, so a source lookup of
        // "meter" succeeds and a target lookup fails with the wrong object type.
        EXPECT_TRUE(model.RegisterParam("meter", static_cast<IConstParamObject*>(&meter), 1, 0));
        EXPECT_TRUE(model.RegisterString("title", static_cast<IStringObject*>(&title), 1, 0));
    }

    // Order matters: the model is declared last, so it is built after the log whose address it
    // takes, and is destroyed before the objects registered in it.
    CCaptureParam gain;
    CCaptureParam meter;
    CCaptureString title;
    CoreUtilities::CMemMessageLog log;
    CSkinModel model;
};

} // namespace

TEST(ConnectCommands, LookupsReportUnknownIdsAndWrongKinds)
{
    // Each flag is checked twice, as the result of Execute and as a non-null end of the link.
    struct CCase
    {
        const char* source;
        const char* target;
        bool sourceConnected;
        bool targetConnected;
        std::vector<std::string> messages;
    };
    const CCase cases[] = {
        {"meter", "gain", true, true, {}},
        // A writable parameter also answers the read-only interface.
        {"gain", "gain", true, true, {}},
        {"title", "gain", false, true, {"E: title: Unknown read only parameter identifier (wrong object type)."}},
        {"meter", "meter", true, false, {"E: meter: Unknown parameter identifier (wrong object type)."}},
        {"nothing", "gain", false, true, {"E: nothing: Unknown identifier (object does not exist)."}},
        {"", "gain", false, true, {"E: : Unknown identifier (object does not exist)."}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        // A fresh fixture and link per case keep one case's messages and connections out of the
        // next.
        CCommandFixture fixture;
        CCaptureParamLink link;
        CSourceCommand source(fixture.model.GetObjects(), link, &CParamLinkBase::SetSource, c.source);
        CTargetCommand target(fixture.model.GetObjects(), link, &CParamLinkBase::SetTarget, c.target);
        // The two ends are independent: for "title" to "gain" the source fails with one message
        // and the target still connects.
        EXPECT_EQ(c.sourceConnected, source.Execute());
        EXPECT_EQ(c.targetConnected, target.Execute());
        EXPECT_EQ(c.sourceConnected, link.GetSource() != nullptr);
        EXPECT_EQ(c.targetConnected, link.GetTarget() != nullptr);
        EXPECT_EQ(c.messages, Messages(fixture.log));
    }
}

TEST(ConnectCommands, AnObjectRegisteredAfterTheCommandWasQueuedConnectsAndFailuresAreSilentWithoutALog)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CCaptureParam source;
    CCaptureParam target;
    Describe(source, "Source", 0.0f, 1.0f, 0.0f);
    Describe(target, "Target", 0.0f, 1.0f, 0.0f);
    CCaptureParamLink link;
    // The id's text is the command's own copy.
    std::string id = "late";
    CSourceCommand command(model.GetObjects(), link, &CParamLinkBase::SetSource, id.c_str());
    id = "changed";
    // Nothing is registered yet, so this lookup fails; the same command succeeds below, which
    // shows that a failed try does not use it up.
    EXPECT_FALSE(command.Execute());
    ASSERT_TRUE(model.RegisterParam("late", &source, 1, 0));
    ASSERT_TRUE(model.RegisterParam("target", &target, 1, 0));
    CTargetCommand targetCommand(model.GetObjects(), link, &CParamLinkBase::SetTarget, "target");
    EXPECT_TRUE(command.Execute());
    EXPECT_TRUE(targetCommand.Execute());
    link.SetEnabled(true);
    source.SetValue(0.5f);
    EXPECT_EQ(0.5f, target.GetValue());
    // The parameters and the link are declared after the model and so die before it; the model is
    // emptied while they still exist.
    model.DestroyAll();
}

TEST(ConnectCommands, ByReferenceCommandsReachVirtualMembersOfVirtualBases)
{
    CCommandFixture fixture;
    Core::TConnectablePointer<IConstStringObject> pointer;
    // The receiver is given as the interface that declares Connect, and the call must still reach
    // the pointer's own implementation.
    TConnectByRefCommand<Core::TIConnect<IConstStringObject>, IConstStringObject> command(
        fixture.model.GetObjects(), pointer, &Core::TIConnect<IConstStringObject>::Connect, "title");
    EXPECT_TRUE(command.Execute());
    EXPECT_EQ(&fixture.title, pointer.GetPointer());
}

TEST(ConnectCommands, ForEachSourcesArriveWithTheirIds)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    CSkinCollection* bands = NewCollection("bands");
    ASSERT_TRUE(model.RegisterCollection("bands", static_cast<DataModel::ICollection*>(bands), 1));
    bands->SetCount(3);
    CForEachSkinCollection* each = new CForEachSkinCollection("each");
    ASSERT_TRUE(model.RegisterCollection("each", each, 1));
    std::string log;
    struct CItems : public CPlainItemFactory
    {
        std::string* log;
        // The parameter's name starts with the source's id, so finding a value under
        // "bands_item_id" shows that the id reached the collection.
        void CreateItem(int index, Containers::CNamedAttributes& parameters) override
        {
            *log += std::string(parameters.GetValue("bands_item_id")) + " ";
            CPlainItemFactory::CreateItem(index, parameters);
        }
    };
    CItems* items = new CItems;
    // Set before the factory is handed over, because CreateItem writes through this pointer
    // without checking it.
    items->log = &log;
    each->SetItemFactory(items);
    TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection> command(
        model.GetObjects(), *each, &CForEachSkinCollection::AddSourceCollection, "bands");
    EXPECT_TRUE(command.Execute());
    // The for-each collection takes its count from its source, which was set to three.
    EXPECT_EQ(3, each->GetCount());
    EXPECT_EQ("bands[0] bands[1] bands[2] ", log);
}

} // namespace ConnectCommandsTests
