// COLLECTION and FOREACH in a skin: items built by replaying the recorded content where the
// element stands, each item continuing where the previous one ended, the items' ids in the skin's
// model, and the handler's list of item factories across malformed skins.

#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUICollectionItemFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkinUICollectionTests {

namespace {

using namespace SkinUITest;

// A skin in system mode, whose window takes the size of its content.
std::string Skin(const std::string& content)
{
    return "<SKIN light_mode=\"false\">" + content + "</SKIN>";
}

TEST(CSkinUICollection, ItemsContinueWhereThePreviousOneEnded)
{
    struct CCase
    {
        const char* name;
        std::string content;
        Core::C2DPoint windowSize;
    };
    const CCase cases[] = {
        {"three items in a row",
         "<ROW><COLLECTION id=\"bands\" count=\"3\"><CELL width=\"30\" height=\"10\"/></COLLECTION></ROW>",
         Core::C2DPoint(90, 10)},
        {"after a cell of the row",
         "<ROW><CELL width=\"5\" height=\"40\"/><COLLECTION id=\"bands\" count=\"2\"><CELL width=\"30\" height=\"10\"/>"
         "</COLLECTION></ROW>",
         Core::C2DPoint(65, 40)},
        {"a column of rows", "<COLLECTION id=\"bands\" count=\"2\"><ROW><CELL width=\"30\" height=\"10\"/></ROW>"
                             "</COLLECTION>",
         Core::C2DPoint(30, 20)},
        {"an empty collection", "<COLLECTION id=\"bands\" count=\"2\"></COLLECTION>", Core::C2DPoint()},
    };
    for (const CCase& test : cases)
    {
        CDriverFixture fixture;
        ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin(Skin(test.content)).c_str())) << test.name;
        EXPECT_EQ(test.windowSize, fixture.window.GetSize()) << test.name;
        DataModel::ICollection* bands = GetCollectionObject(fixture.Model().GetObjects(), "bands", false);
        ASSERT_NE(nullptr, bands) << test.name;
        EXPECT_EQ(test.content.find("count=\"3\"") != std::string::npos ? 3 : 2, bands->GetCount()) << test.name;
    }
}

TEST(CSkinUICollection, ItemIdsLiveInTheSkinsModelWhileTheItemsExist)
{
    CDriverFixture fixture;
    ASSERT_TRUE(fixture.factory.Parse(
        fixture
            .WriteSkin(Skin("<COLLECTION id=\"bands\" count=\"2\"><PARAM id=\"$item_id$.gain\" max=\"4\" persistent=\"true\"/></COLLECTION>"
                            "<FOREACH id=\"rows\" collection_id=\"bands\"><STRING id=\"$bands_item_id$.label\" persistent=\"true\"/></FOREACH>"))
            .c_str()));
    const ISkinDynamicObjectsDictionary& objects = fixture.Model().GetObjects();
    DataModel::ICollection* bands = GetCollectionObject(objects, "bands", false);
    ASSERT_NE(nullptr, bands);
    ASSERT_EQ(2, bands->GetCount());
    const std::string first = "bands[0]", last = "bands[1]";
    for (const std::string& item : {first, last})
        EXPECT_NE(nullptr, GetParameterObject(objects, (item + ".gain").c_str(), false)) << item;
    EXPECT_EQ(0, fixture.log.GetCount(Core::IMessageLog::eError));
    for (const std::string& item : {first, last})
        EXPECT_NE(nullptr, GetConstStringObject(objects, (item + ".label").c_str(), false)) << item;

    bands->SetCount(1);
    EXPECT_NE(nullptr, GetParameterObject(objects, (first + ".gain").c_str(), false));
    EXPECT_EQ(nullptr, GetParameterObject(objects, (last + ".gain").c_str(), false));
}

// Where a widget after the collection stood when each item's parameter reached the skin's model.
class CPositionsAtItems : public Core::TIArgCommand<ISkinDynamicObjectsDictionary::Entry&>
{
public:
    explicit CPositionsAtItems(GUI::CLightWidget& widget) : widget(widget) {}
    void Execute(ISkinDynamicObjectsDictionary::Entry& entry) override
    {
        const std::string id = entry.id;
        if (id.size() > 2 && id.compare(id.size() - 2, 2, ".p") == 0)
            positions.push_back(widget.GetPosition().x);
    }

    GUI::CLightWidget& widget;
    std::vector<int> positions;
};

// A change of count lays the collection's parent out once, when every item of the change is
// built: a widget after the collection in the same row stays where it was while the items are
// built, and moves once.
TEST(CSkinUICollection, AChangeOfCountLaysTheParentOutOnce)
{
    CDriverFixture fixture;
    ASSERT_TRUE(fixture.factory.Parse(
        fixture
            .WriteSkin("<SKIN width=\"400\" height=\"100\"><ROW h_align=\"left\"><COLLECTION id=\"bands\" count=\"1\">"
                       "<CELL width=\"30\" height=\"10\"/><PARAM id=\"$item_id$.p\" persistent=\"true\"/></COLLECTION>"
                       "<IMAGE width=\"10\" height=\"10\"/></ROW></SKIN>")
            .c_str()))
        << testing::PrintToString(fixture.Messages());
    const std::vector<GUI::CLightWidget*>& widgets = fixture.window.skinData.GetLightWidgets();
    ASSERT_FALSE(widgets.empty());
    GUI::CLightWidget& after = *widgets.back();
    EXPECT_EQ(30, after.GetPosition().x);
    DataModel::ICollection* bands = GetCollectionObject(fixture.Model().GetObjects(), "bands", false);
    ASSERT_NE(nullptr, bands);

    CPositionsAtItems positions(after);
    fixture.Model().GetObjects().GetAddedEvent().AddListener(&positions);
    bands->SetCount(4);
    EXPECT_EQ((std::vector<int>{30, 30, 30}), positions.positions) << "no layout while the items are built";
    EXPECT_EQ(120, after.GetPosition().x);
    bands->SetCount(2);
    EXPECT_EQ(60, after.GetPosition().x);
    fixture.Model().GetObjects().GetAddedEvent().RemoveListener(&positions);
    fixture.window.skinData.Clear();
}

// Items built long after the parse that declared their collection, by a parser of their own, read
// the files their content names as that parse did: relative to the folder of the skin's root file.
TEST(CSkinUICollection, ItemsResolveFilesAsTheParseThatDeclaredTheirCollection)
{
    CDriverFixture fixture;
    fixture.WriteSkin("<ROW><COLLECTION id=\"bands\" count=\"0\"><INCLUDE file=\"parts/band.xml\"/></COLLECTION></ROW>",
                      "parts/strip.xml");
    fixture.WriteSkin("<CELL width=\"30\" height=\"10\"/>", "parts/band.xml");
    ASSERT_TRUE(fixture.factory.Parse(fixture.WriteSkin(Skin("<INCLUDE file=\"parts/strip.xml\"/>")).c_str()))
        << testing::PrintToString(fixture.Messages());
    DataModel::ICollection* bands = GetCollectionObject(fixture.Model().GetObjects(), "bands", false);
    ASSERT_NE(nullptr, bands);
    bands->SetCount(3);
    EXPECT_EQ(Core::C2DPoint(90, 10), fixture.window.GetSize());
    fixture.window.skinData.Clear();
}

// A widget outside a collection shows an item's parameter; when the item goes, the widget lets go
// of the parameter before it is destroyed and shows the placeholder, and when the item comes back
// the widget shows the new item's parameter, each time.
TEST(CSkinUICollection, AWidgetLetsGoOfTheParameterOfAnItemThatGoesAndShowsItsSuccessor)
{
    CDriverFixture fixture;
    ASSERT_TRUE(fixture.factory.Parse(
        fixture
            .WriteSkin("<SKIN width=\"200\" height=\"100\"><COLLECTION id=\"bands\" count=\"2\">"
                       "<PARAM id=\"$item_id$.gain\" max=\"4\" default=\"2\"/></COLLECTION>"
                       "<PARAM_TEXT param_id=\"bands[1].gain\" value_format=\".1\" content=\"{value} dB\"/></SKIN>")
            .c_str()))
        << testing::PrintToString(fixture.Messages());
    ASSERT_NE(nullptr, CTestHostMaker::made);
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(
        CTestHostMaker::made->root.GetObject()->CreateChildrenIterator());
    DataModel::GUIWidgets::CGUIParamTextWidget* text = nullptr;
    for (children->GoToFirst(); !children->IsEnd() && text == nullptr; children->GoToNext())
        text = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextWidget*>(&children->GetCurrent());
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("2.0 dB", text->GetViewer().GetValue());

    DataModel::ICollection* bands = GetCollectionObject(fixture.Model().GetObjects(), "bands", false);
    ASSERT_NE(nullptr, bands);
    const IConstParamObject* placeholder = &fixture.Model().GetNotFoundParam();
    const struct
    {
        float value;
        const char* text;
    } rounds[] = {{1.5f, "1.5 dB"}, {3.5f, "3.5 dB"}};
    for (const auto& round : rounds)
    {
        bands->SetCount(1);
        EXPECT_EQ(placeholder, text->GetViewer().GetParam()) << round.text;
        bands->SetCount(2);
        const IConstParamObject* gain = GetConstParameterObject(fixture.Model().GetObjects(), "bands[1].gain", false);
        ASSERT_NE(nullptr, gain);
        EXPECT_EQ(gain, text->GetViewer().GetParam()) << round.text;
        GetParameterObject(fixture.Model().GetObjects(), "bands[1].gain", false)->SetValue(round.value);
        EXPECT_STREQ(round.text, text->GetViewer().GetValue());
    }
    fixture.window.skinData.Clear();
}

// A malformed skin whose COLLECTION closed before the error leaves the factory in the handler's
// list, and the skin goes with its factories: the next skin builds without touching them.
TEST(CSkinUICollection, AFactoryOfAMalformedSkinLeavesTheHandlersListWhenItGoes)
{
    CDriverFixture fixture;
    EXPECT_FALSE(fixture.factory.Parse(
        fixture.WriteSkin(Skin("<COLLECTION id=\"bands\" count=\"2\"><CELL/></COLLECTION><ROW>"), "bad.xml").c_str()));
    fixture.window.skinData.Clear();
    fixture.factory.ResetState();
    EXPECT_TRUE(fixture.factory.Parse(fixture.WriteSkin(Skin("<ROW/>")).c_str()));

    // Also without the reset between the two.
    EXPECT_FALSE(fixture.factory.Parse(
        fixture.WriteSkin(Skin("<COLLECTION id=\"bands\" count=\"2\"><CELL/></COLLECTION><ROW>"), "bad.xml").c_str()));
    fixture.window.skinData.Clear();
    EXPECT_TRUE(fixture.factory.Parse(fixture.WriteSkin(Skin("<ROW/>")).c_str()));
}

} // namespace

} // namespace SkinUICollectionTests
