// Widgets placed by the skin: light children of their light parent with their own cells, the
// attributes every widget accepts, cursors by name, and the properties they publish.

#include "Zelvo/GUI/LightWidgetLayoutCell.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"
#include "Zelvo/Layout/GroupLayoutCell.h"

#include "GUI/LightWidgetTestSupport.h"
#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace SkinUIPlacementTests {

namespace {

using namespace SkinUITest;
using Containers::CNamedAttributes;
using SkinTest::Attributes;
using LightWidgetTest::CBoxWidget;

// A skin whose root is a light widget in a root column.
class CPlacementFixture : public CLightRootFixture
{
public:
    CPlacementFixture() : CLightRootFixture(GUITest::C2DRectangle(0, 0, 200, 100)) {}

    CBoxWidget* Add(const CNamedAttributes& attributes, bool expected = true)
    {
        // The test never deletes the widget: it is handed to the handler, and the returned pointer
        // is only for looking at it while the fixture lives.
        auto* widget = new CBoxWidget(GUITest::C2DRectangle(0, 0, 20, 10));
        // The element's name only has to match the one in Close. Two calls of Add without a Close
        // between them nest the second widget in the first.
        Handler().OpenElement("IMAGE");
        EXPECT_EQ(expected, Handler().AddWidget(widget, attributes, true, Core::C2DPoint(20, 10), false, false, true));
        return widget;
    }
    void Close() { Handler().CloseElement("IMAGE"); }
};

TEST(CSkinUIPlacement, ALightWidgetBecomesALightChildWithItsOwnCell)
{
    CPlacementFixture fixture;
    // This element stays open until the second Close below, so the next Add finds the outer widget
    // as its parent.
    CBoxWidget* outer = fixture.Add(Attributes({{"mouse_sensitive", "false"}}));
    EXPECT_EQ(&fixture.root, outer->GetParent());
    EXPECT_EQ(outer, fixture.Handler().GetCurrentParent().light);
    // For a light child in light mode no native parent is involved; the wrapped widgets of the
    // next test have both.
    EXPECT_EQ(nullptr, fixture.Handler().GetCurrentParent().native);
    EXPECT_FALSE(outer->IsMouseSensitive());
    auto* outerCell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(fixture.Handler().GetCurrentCell());
    ASSERT_NE(nullptr, outerCell);
    EXPECT_TRUE(fixture.rootCell.HoldsInSubtree(*outerCell));

    CBoxWidget* inner = fixture.Add(Attributes({}));
    EXPECT_EQ(outer, inner->GetParent());
    // The outer widget's "mouse_sensitive" applies to that widget alone and is not inherited.
    EXPECT_TRUE(inner->IsMouseSensitive());
    EXPECT_TRUE(outerCell->HoldsInSubtree(*fixture.Handler().GetCurrentCell()));
    fixture.Close();
    fixture.Close();
    // Two closes undo the two levels, and the root widget is the parent again.
    EXPECT_EQ(&fixture.root, fixture.Handler().GetCurrentParent().light);
}

TEST(CSkinUIPlacement, SystemWidgetsAndWidgetsOutsideLightModeAreWrappedInANativeHost)
{
    struct CCase
    {
        const char* name;
        CNamedAttributes attributes;
        bool lightMode;
    };
    // Two separate ways lead to a native host: the attribute while light mode is on, or light mode
    // being off without the attribute.
    const CCase cases[] = {
        {"system widget", Attributes({{"system_widget", "true"}, {"mouse_sensitive", "false"}}), true},
        {"light mode off", Attributes({{"mouse_sensitive", "false"}}), false},
    };
    for (const CCase& test : cases)
    {
        CPlacementFixture fixture;
        // The state is copied, changed in one field and set again, which keeps the root cell and
        // the parent it already holds.
        CSkinUIElementsHandler::CHandlerState state = fixture.Handler().GetState();
        state.lightMode = test.lightMode;
        fixture.Handler().SetState(state);
        CBoxWidget* widget = fixture.Add(test.attributes);
        // A wrapped widget is the root of its host, so it has no light parent of its own.
        EXPECT_EQ(nullptr, widget->GetParent()) << test.name;
        // The common attributes still reach the widget itself, not only its host.
        EXPECT_FALSE(widget->IsMouseSensitive()) << test.name;
        // The parent is copied before the child is added below, because Add changes the current
        // parent.
        const CSkinUIElementsHandler::CParent parent = fixture.Handler().GetCurrentParent();
        auto* host = dynamic_cast<CTestLightWidgetHost*>(parent.native);
        ASSERT_NE(nullptr, host) << test.name;
        EXPECT_EQ(widget, parent.light) << test.name;
        EXPECT_EQ(static_cast<GUI::ILightWidget*>(widget), host->root.GetObject()) << test.name;
        // The layout places the host, so the cell is the one for native widgets instead of the
        // light widget cell seen in the test above.
        auto* cell = dynamic_cast<GUI::CWidgetLayoutCell*>(fixture.Handler().GetCurrentCell());
        ASSERT_NE(nullptr, cell) << test.name;
        EXPECT_TRUE(fixture.rootCell.HoldsInSubtree(*cell)) << test.name;

        // In light mode its children are light children of the wrapped widget (without, they are
        // wrapped too), and the host opens in the light parent when the skin is built.
        CBoxWidget* child = fixture.Add(Attributes({}));
        EXPECT_EQ(test.lightMode ? static_cast<GUI::ILightWidget*>(widget) : nullptr, child->GetParent()) << test.name;
        fixture.Close();
        fixture.Close();
        // Closing the elements does not create the native host; its parent stays null until
        // BuildWidgets runs.
        EXPECT_EQ(nullptr, host->createdIn) << test.name;
        fixture.Handler().BuildWidgets();
        EXPECT_EQ(static_cast<GUI::IWidgetBase*>(&fixture.root), host->createdIn) << test.name;
    }
}

TEST(CSkinUIPlacement, WithoutAPlatformLayerAWidgetThatNeedsAHostFailsAndStaysWithTheSkin)
{
    CPlacementFixture fixture;
    // Without a maker the handler cannot obtain a native host, so adding a system widget has to
    // fail.
    GUI::SetLightWidgetHostMaker(nullptr);
    fixture.Add(Attributes({{"system_widget", "true"}}), false);
    // The element was opened before AddWidget failed, so it still needs its Close.
    fixture.Close();
    EXPECT_EQ("E: Cannot place a widget that needs a native host: no platform layer.", fixture.Messages().back());
}

TEST(CSkinUIPlacement, CommonAttributes)
{
    struct CCase
    {
        CNamedAttributes attributes;
        float opacity;
        bool visible, enabled;
    };
    // Opacity is limited to the range 0 to 1, so "2" gives 1 and "-3" gives 0. An empty text or
    // "nan" leaves the value as it was. Only the word "false" switches "visible" and "enabled"
    // off; "no" changes nothing.
    const CCase cases[] = {
        {Attributes({{"opacity", "50%"}}), 0.5f, true, true},
        {Attributes({{"opacity", "2"}}), 1.0f, true, true},
        {Attributes({{"opacity", "-3"}}), 0.0f, true, true},
        {Attributes({{"opacity", ""}}), 0.25f, true, true},
        {Attributes({{"opacity", "nan"}}), 0.25f, true, true},
        {Attributes({{"visible", "false"}, {"enabled", "false"}}), 0.25f, false, false},
        {Attributes({{"visible", "no"}, {"enabled", "no"}}), 0.25f, true, true},
    };
    for (const CCase& test : cases)
    {
        CPlacementFixture fixture;
        CBoxWidget widget(GUITest::C2DRectangle(0, 0, 10, 10));
        // The starting value differs from the results of the valid cases, so 0.25 afterwards shows
        // that the attribute was ignored.
        widget.SetOpacity(0.25f);
        // Unusable values are skipped without failing the element, so the result is true for each
        // case.
        EXPECT_TRUE(fixture.Handler().ApplyLightWidgetAttributes(widget, test.attributes));
        EXPECT_FLOAT_EQ(test.opacity, widget.GetOpacity()) << SkinTest::FormatAttributes(test.attributes);
        EXPECT_EQ(test.visible, widget.IsVisible()) << SkinTest::FormatAttributes(test.attributes);
        EXPECT_EQ(test.enabled, widget.IsEnabled()) << SkinTest::FormatAttributes(test.attributes);
    }
}

TEST(CSkinUIPlacement, BufferedDrawingIsTurnedOnByBufferedElseAntiFlicker)
{
    struct CCase
    {
        CNamedAttributes attributes;
        bool cachedBefore;
        bool cached;
    };
    // "buffered" hides "anti_flicker" as soon as it is present, whatever its value. "yes" does not
    // count as true.
    const CCase cases[] = {
        {Attributes({}), false, false},
        {Attributes({{"buffered", "true"}}), false, true},
        {Attributes({{"anti_flicker", "true"}}), false, true},
        {Attributes({{"buffered", "false"}, {"anti_flicker", "true"}}), false, false}, // "buffered" decides
        {Attributes({{"buffered", "true"}, {"anti_flicker", "false"}}), false, true},
        {Attributes({{"buffered", "yes"}}), false, false},
        {Attributes({{"buffered", "false"}}), true, true}, // nothing turns it off
    };
    for (const CCase& test : cases)
    {
        CPlacementFixture fixture;
        CBoxWidget widget(GUITest::C2DRectangle(0, 0, 10, 10));
        // The last case starts with caching on, which is the only way to tell "left alone" from
        // "switched off".
        widget.SetCached(test.cachedBefore);
        EXPECT_TRUE(fixture.Handler().ApplyLightWidgetAttributes(widget, test.attributes));
        EXPECT_EQ(test.cached, widget.IsCached()) << SkinTest::FormatAttributes(test.attributes);
    }
}

TEST(CSkinUIPlacement, SystemCursorsByName)
{
    // Names are matched with their case: "Ibeam" is found as 12, but "ibeam" gives -1 like any
    // unknown name.
    const std::pair<const char*, int> cases[] = {{"normal", 0},   {"wait", 3},   {"up", 4},          {"size_h", 6},
                                                 {"no", 10},      {"Ibeam", 12}, {"open_hand", 13}, {"busy", -1},
                                                 {"ibeam", -1}};
    for (const auto& test : cases)
        EXPECT_EQ(test.second, CSkinUIElementsHandler::FindSystemCursor(test.first)) << test.first;

    CPlacementFixture fixture;
    // The name after "system::" is looked up; an unknown one gives null and a warning, not an
    // error.
    EXPECT_EQ(nullptr, fixture.Handler().LoadCursor(Attributes({{"cursor", "system::busy"}})));
    // An empty name also gives null but logs nothing, which is why the warning about "busy" is
    // still the last message below.
    EXPECT_EQ(nullptr, fixture.Handler().LoadCursor(Attributes({{"cursor", ""}})));
    const std::vector<std::string> messages = fixture.Messages();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("W: 'busy': unknown system cursor. Using default cursor instead.", messages.back());
}

TEST(CSkinUIPlacement, PublishesReferencedWidgetProperties)
{
    CPlacementFixture fixture;
    for (const char* name : {"knob.opacity", "knob.enabled", "knob.visible"})
        fixture.Model().GetExposure()->AddReference(name);
    CBoxWidget* knob = fixture.Add(Attributes({{"id", "knob"}, {"opacity", "50%"}}));
    // The parameters outlive the element: they are looked up and set after it has closed.
    fixture.Close();
    IParamObject* opacity = GetParameterObject(fixture.Model().GetObjects(), "knob.opacity", false);
    ASSERT_NE(nullptr, opacity);
    EXPECT_FLOAT_EQ(0.5f, opacity->GetValue());
    // Setting the parameter changes the placed widget directly, without another parse.
    opacity->SetValue(0.75f);
    EXPECT_FLOAT_EQ(0.75f, knob->GetOpacity());
    IParamObject* enabled = GetParameterObject(fixture.Model().GetObjects(), "knob.enabled", false);
    ASSERT_NE(nullptr, enabled);
    enabled->SetValue(0.0f);
    EXPECT_FALSE(knob->IsEnabled());
    EXPECT_NE(nullptr, GetParameterObject(fixture.Model().GetObjects(), "knob.visible", false));
    // "knob.focus" was never referenced, so it must be missing even though its siblings exist.
    EXPECT_EQ(nullptr, GetParameterObject(fixture.Model().GetObjects(), "knob.focus", false));
}

} // namespace

} // namespace SkinUIPlacementTests
