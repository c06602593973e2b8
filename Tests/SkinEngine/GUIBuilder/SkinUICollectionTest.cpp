// COLLECTION and FOREACH in a skin: items built by replaying the recorded content where the
// element stands, each item continuing where the previous one ended, the items' ids in the skin's
// model, and the handler's list of item factories across malformed skins.

#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUICollectionItemFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// A widget outside a collection shows an item's parameter; when the item goes, the widget lets go
// of the parameter before it is destroyed and shows the placeholder, also when the item comes back.
TEST(CSkinUICollection, AWidgetLetsGoOfTheParameterOfAnItemThatGoes)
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
    for (int count : {1, 2})
    {
        bands->SetCount(count);
        const IConstParamObject* placeholder = &fixture.Model().GetNotFoundParam();
        EXPECT_EQ(placeholder, text->GetViewer().GetParam()) << count;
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
