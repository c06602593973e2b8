// The 3D object elements of a skin: refused outside a 3D view, nested as the file nests them,
// with the attributes every 3D object shares, their own attributes and what they publish.

#include "Zelvo/DataModel/GUIWidgets/OpenGL/3DObjects.h"
#include "Zelvo/GUI/OpenGL/3DObject.h"

#include "GUI/GUITestSupport.h"
#include "SkinEngine/GUIBuilder/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace SkinUI3DElementsCocoaTests {

namespace {

using namespace SkinUITest;
using Containers::CNamedAttributes;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::I3DObject;
using SkinTest::Attributes;
// Plays 3D elements through the skin handler and checks where each created object goes, how its
// text attributes become settings, and which settings appear as parameters in the model. The
// fixture makes a scene root the handler's current 3D object. Open plays the start of an element
// and recognises the new object by the change of the current one; Close then steps back to the
// parent, so the order of these calls decides the nesting. Ids to be published are referenced
// before the element is opened, and Published looks them up afterwards.
typedef CSkinUIElementsHandler H;

// A handler whose 3D objects go into a scene root, as inside a 3D view.
class C3DFixture : public CDriverFixture
{
public:
    C3DFixture()
    {
        CSkinUIElementsHandler::CHandlerState state;
        // The handler gets a bare pointer to the root, which stays a member of the fixture.
        state.object3D = &root;
        Handler().SetState(state);
    }
    // This body runs before the root is destroyed, whereas the window of the base class goes after
    // it. Clearing here lets the skin's objects go while their parent still exists.
    ~C3DFixture() { window.skinData.Clear(); }

    // Opens the element (referring to the ids first); the object it pushed, or null. Close it
    // with Close.
    template <class Object>
    Object* Open(const char* name, H::OpenMember open, const CNamedAttributes& attributes,
                 std::initializer_list<const char*> referenced = {}, bool expected = true)
    {
        for (const char* id : referenced)
            Model().GetExposure()->AddReference(id);
        // Remembered because the open call returns just a bool: a refused element leaves the
        // current object as it was, and Open then returns null.
        I3DObject* before = Handler().GetCurrent3DObject();
        Handler().OpenElement(name);
        EXPECT_EQ(expected, (Handler().*open)(attributes)) << name;
        I3DObject* pushed = Handler().GetCurrent3DObject();
        // Null also when an object was pushed but has another type than the test asked for.
        return pushed != before ? dynamic_cast<Object*>(pushed) : nullptr;
    }
    void Close(const char* name) { Handler().CloseElement(name); }
    // Null when no parameter with this id is in the model.
    IParamObject* Published(const char* id) { return GetParameterObject(Model().GetObjects(), id, false); }

    C3DCompositeObject root;
};

TEST(CSkinUI3DElements, AnObjectOutsideA3DViewIsRefused)
{
    C3DFixture fixture;
    // Replaces the fixture's state with a default one, which has no scene to put objects into.
    fixture.Handler().SetState(CSkinUIElementsHandler::CHandlerState());
    const std::pair<const char*, H::OpenMember> elements[] = {
        {"GRID_3D", &H::OnGrid3D}, {"XY_CURVES_3D", &H::OnXyCurves3D}, {"COLOR_SURFACE_3D", &H::OnColorSurface3D}};
    for (const auto& element : elements)
    {
        EXPECT_EQ(nullptr, fixture.Open<I3DObject>(element.first, element.second, Attributes({}), {}, false));
        // A refused element is still closed, since Open has already called OpenElement for it.
        fixture.Close(element.first);
    }
    const std::vector<std::string> messages = fixture.Messages();
    EXPECT_EQ(3, std::count(messages.begin(), messages.end(), "E: Cannot create 3D Object outside of a 3D Viewer"));
}

TEST(CSkinUI3DElements, ObjectsNestAsTheFileNestsThem)
{
    C3DFixture fixture;
    GUITest::CCounter changes(fixture.root.GetChangedEvent());
    auto* curves = fixture.Open<C3DXYZCurves>("XY_CURVES_3D", &H::OnXyCurves3D, Attributes({}));
    ASSERT_NE(nullptr, curves);
    // Opened while the curves are still open, so they are the current object and become its
    // parent.
    auto* surface = fixture.Open<C3DColorSurface>("COLOR_SURFACE_3D", &H::OnColorSurface3D, Attributes({}));
    ASSERT_NE(nullptr, surface);
    fixture.Close("COLOR_SURFACE_3D");
    EXPECT_EQ(curves, fixture.Handler().GetCurrent3DObject());
    fixture.Close("XY_CURVES_3D");
    EXPECT_EQ(&fixture.root, fixture.Handler().GetCurrent3DObject());
    // Both elements are closed by now, so the grid goes straight into the root.
    auto* grid = fixture.Open<C3DGrid>("GRID_3D", &H::OnGrid3D, Attributes({}));
    ASSERT_NE(nullptr, grid);
    fixture.Close("GRID_3D");

    // The surface is the curves' child: hidden with them.
    const int before = changes.count;
    surface->SetOpacity(0.5f);
    // The change climbs from the surface through the curves to the root and is counted there once.
    EXPECT_EQ(before + 1, changes.count);
    curves->SetVisible(false);
    // Read after hiding, so that a notification from SetVisible itself does not disturb the
    // comparison.
    const int hidden = changes.count;
    surface->SetOpacity(0.25f);
    EXPECT_EQ(hidden, changes.count);
}

TEST(CSkinUI3DElements, SharedAttributesAndTheirPublications)
{
    C3DFixture fixture;
    // The prefix picks the axis: "z_zoom" sets the zoom of the Z configuration and
    // "y_positions_count" the count of the Y one. A published id is the element's id, a dot and
    // the attribute's name, as in "g.z_zoom".
    auto* grid = fixture.Open<C3DGrid>(
        "GRID_3D", &H::OnGrid3D,
        Attributes({{"id", "g"}, {"opacity", "0.5"}, {"visible", "false"}, {"x_position", "0.25"},
                    {"z_zoom", "3"}, {"y_positions_count", "5"}}),
        {"g.opacity", "g.visible", "g.z_zoom"});
    ASSERT_NE(nullptr, grid);
    fixture.Close("GRID_3D");
    EXPECT_FLOAT_EQ(0.5f, grid->GetOpacity());
    EXPECT_FALSE(grid->IsVisible());
    EXPECT_FLOAT_EQ(3.0f, grid->GetZConfig().GetZoom());
    EXPECT_EQ(5, grid->GetYConfig().GetPositionCount());
    IParamObject* visible = fixture.Published("g.visible");
    ASSERT_NE(nullptr, visible);
    EXPECT_EQ(0.0f, visible->GetValue());
    // The publication works both ways: it showed the parsed false as 0, and writing 1 makes the
    // grid visible.
    visible->SetValue(1.0f);
    EXPECT_TRUE(grid->IsVisible());
    IParamObject* opacity = fixture.Published("g.opacity");
    ASSERT_NE(nullptr, opacity);
    EXPECT_FLOAT_EQ(0.5f, opacity->GetValue());
    ASSERT_NE(nullptr, fixture.Published("g.z_zoom"));

    // "visible" is false only when exactly "false".
    auto* shown = fixture.Open<C3DGrid>("GRID_3D", &H::OnGrid3D, Attributes({{"visible", "FALSE"}}));
    ASSERT_NE(nullptr, shown);
    fixture.Close("GRID_3D");
    EXPECT_TRUE(shown->IsVisible());
    // No opacity was given, so this is the default.
    EXPECT_FLOAT_EQ(1.0f, shown->GetOpacity());
}

TEST(CSkinUI3DElements, OpacitiesOutsideTheirRangeAreBroughtIntoIt)
{
    // 7 is cut to 1 and -2 to 0, 0.25 stays, and "nan", which no range check can place, gives the
    // default 1. The positions are there to show that the grid is still built from infinite,
    // undefined or, with "1e39", too large a value for a float; their result is not checked.
    const struct
    {
        const char* opacity;
        const char* position;
        float expectedOpacity;
    } cases[] = {{"nan", "inf", 1.0f}, {"7", "-inf", 1.0f}, {"-2", "nan", 0.0f}, {"0.25", "1e39", 0.25f}};
    C3DFixture fixture;
    for (const auto& c : cases)
    {
        auto* grid = fixture.Open<C3DGrid>("GRID_3D", &H::OnGrid3D,
                                           Attributes({{"opacity", c.opacity}, {"x_position", c.position}}));
        ASSERT_NE(nullptr, grid);
        fixture.Close("GRID_3D");
        EXPECT_EQ(c.expectedOpacity, grid->GetOpacity()) << c.opacity;
    }
}

TEST(CSkinUI3DElements, DrawStylesAndTheirPublication)
{
    // Matching is exact: "Points" with a capital, an empty value and an absent attribute all fall
    // back to 2, the number of "solid".
    const std::pair<const char*, int> styles[] = {{"points", 0}, {"wireframe", 1}, {"solid", 2},
                                                  {"Points", 2}, {"", 2},          {nullptr, 2}};
    for (const auto& style : styles)
    {
        CNamedAttributes attributes;
        // A null style leaves the attribute out altogether, which is a different case from the
        // empty string.
        if (style.first != nullptr)
            attributes.SetValue("draw_style", style.first);
        EXPECT_EQ(style.second, H::ReadDrawStyle(attributes, nullptr)) << (style.first ? style.first : "absent");
    }
    // The prefix goes in front of the name, so "top_" makes it read "top_draw_style"; null reads
    // the plain name.
    EXPECT_EQ(1, H::ReadDrawStyle(Attributes({{"top_draw_style", "wireframe"}}), "top_"));

    C3DFixture fixture;
    auto* surface = fixture.Open<C3DColorSurface>("COLOR_SURFACE_3D", &H::OnColorSurface3D,
                                                  Attributes({{"id", "s"}, {"draw_style", "points"}}), {"s.draw_style"});
    ASSERT_NE(nullptr, surface);
    fixture.Close("COLOR_SURFACE_3D");
    EXPECT_EQ(C3DColorSurface::ePoints, surface->GetDrawStyle());
    IParamObject* style = fixture.Published("s.draw_style");
    ASSERT_NE(nullptr, style);
    EXPECT_EQ(1.0f, style->GetInfo().GetMin());
    EXPECT_EQ(2.0f, style->GetInfo().GetMax());
    // The parameter takes the same number that ReadDrawStyle gives for "wireframe".
    style->SetValue(1.0f);
    EXPECT_EQ(C3DColorSurface::eWireframe, surface->GetDrawStyle());

    // A dotted name reaches into a part of the object, here the Y axis of the X curve viewer, and
    // the published id repeats that path after "c.".
    auto* curves = fixture.Open<C3DXYZCurves>("XY_CURVES_3D", &H::OnXyCurves3D,
                                              Attributes({{"id", "c"}, {"x_curve.y_zoom", "2"}}),
                                              {"c.positions_count", "c.x_curve.y_zoom"});
    ASSERT_NE(nullptr, curves);
    fixture.Close("XY_CURVES_3D");
    EXPECT_EQ(1024, curves->GetPositionsCount());
    EXPECT_FLOAT_EQ(2.0f, curves->GetXCurveViewer().GetYConfig().GetZoom());
    ASSERT_NE(nullptr, fixture.Published("c.positions_count"));
    // The default count is published as well, though the element never set it.
    EXPECT_EQ(1024.0f, fixture.Published("c.positions_count")->GetValue());
    ASSERT_NE(nullptr, fixture.Published("c.x_curve.y_zoom"));
}

} // namespace

} // namespace SkinUI3DElementsCocoaTests
