// Widget properties published in the skin model: only names the skin refers to, with the usage
// the exposure gives, described from the catalogue, and nothing left listening when refused.

#include "Zelvo/CoreUtilities/MemMessageLog.h"
#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/Controls/ParamViewer.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include "GUI/GUITestSupport.h"
#include "SkinEngine/SkinModelTestSupport.h"
#include "SkinEngine/SkinTestSupport.h"
#include "Support/EventRecorder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace WidgetPropertiesTests {

namespace {

using namespace Zelvo;
using namespace Zelvo::SkinEngine;
using DataModel::Objects::CCaptureParam;
using SkinTest::Attributes;

// Holds a skin model whose exposure already knows the names a skin would refer to. The log comes
// before the model because the model is built with its address; members are destroyed in reverse
// order, so the log also outlives the model.
class CPublishFixture
{
public:
    explicit CPublishFixture(std::initializer_list<const char*> references) : model(nullptr, nullptr, &log)
    {
        // References must be in place before a Publish call, since they decide which objects get
        // built.
        for (const char* name : references)
            model.GetExposure()->AddReference(name);
    }

    // Each call makes a fresh publisher over the same model and exposure. The tests drop it at
    // once and look in the model, so the published objects must not depend on the publisher
    // staying alive.
    CWidgetPropertyPublisher Publisher() { return CWidgetPropertyPublisher(model, *model.GetExposure()); }
    // A null result here together with a non-null ReadOnly() for the same id is how the tests
    // recognise a read-only object.
    IParamObject* Writable(const char* id) { return GetParameterObject(model.GetObjects(), id, false); }
    IConstParamObject* ReadOnly(const char* id) { return GetConstParameterObject(model.GetObjects(), id, false); }

    CoreUtilities::CMemMessageLog log;
    CSkinModel model;
};

TEST(CWidgetPropertyPublisher, PublishesOnlyWhatTheSkinRefersTo)
{
    GUITest::CTestWidget widget;
    widget.SetOpacity(0.25f);
    {
        // Nobody refers to anything, or the element has no id: nothing is built.
        CPublishFixture fixture({"knob.opacity", "knob.focus", "knob.mouse_over"});
        // The id is the prefix of the published names: "other" leads to "other.opacity", which is
        // not among the references. Having nothing to publish still counts as success.
        EXPECT_TRUE(fixture.Publisher().PublishOpacity(widget, Attributes({{"id", "other"}})));
        EXPECT_TRUE(fixture.Publisher().PublishFocus(widget, Attributes({{"id", ""}})));
        EXPECT_TRUE(fixture.Publisher().PublishMouseOver(widget, Attributes({})));
        EXPECT_TRUE(SkinTest::Ids(fixture.model.GetObjects()).empty());
    }
    {
        // Only a derived name is used: the property is registered with that usage alone.
        CPublishFixture fixture({"knob.opacity.min"});
        ASSERT_TRUE(fixture.Publisher().PublishOpacity(widget, Attributes({{"id", "knob"}})));
        EXPECT_EQ(nullptr, fixture.ReadOnly("knob.opacity"));
        IConstParamObject* minimum = fixture.ReadOnly("knob.opacity.min");
        ASSERT_NE(nullptr, minimum);
        // The widget's opacity is 0.25, so 0 shows that the derived object gives the lower end of
        // the range and not the current value.
        EXPECT_EQ(0.0f, minimum->GetValue());
        EXPECT_EQ(nullptr, fixture.ReadOnly("knob.opacity.max"));
    }
    {
        CPublishFixture fixture({"knob.opacity", "knob.mouse_over"});
        const Containers::CNamedAttributes attributes = Attributes({{"id", "knob"}});
        ASSERT_TRUE(fixture.Publisher().PublishOpacity(widget, attributes));
        ASSERT_TRUE(fixture.Publisher().PublishMouseOver(widget, attributes));
        IParamObject* opacity = fixture.Writable("knob.opacity");
        ASSERT_NE(nullptr, opacity);
        EXPECT_STREQ("knob.opacity", opacity->GetInfo().GetName());
        // The default is the opacity the widget had when it was published, set to 0.25 at the top
        // of the test.
        EXPECT_EQ(0.25f, opacity->GetInfo().GetDefault());
        EXPECT_EQ(DataModel::Objects::eParamTypeFloat, opacity->GetInfo().GetType());
        CEventRecorder events;
        events.Listen(opacity->GetValueChangedEvent(), "changed");
        // A write to the published object must reach the widget and raise the changed event
        // exactly once.
        opacity->SetValue(0.5f);
        EXPECT_EQ(0.5f, widget.GetOpacity());
        EXPECT_EQ("changed ", events.Take());
        // The mouse-over state is read-only.
        EXPECT_EQ(nullptr, fixture.Writable("knob.mouse_over"));
        ASSERT_NE(nullptr, fixture.ReadOnly("knob.mouse_over"));
        EXPECT_EQ(DataModel::Objects::eParamTypeBoolean, fixture.ReadOnly("knob.mouse_over")->GetInfo().GetType());
    }
}

TEST(CWidgetPropertyPublisher, ARefusedNameFailsAndLeavesNothingListening)
{
    CPublishFixture fixture({"knob.opacity", "knob.focus"});
    // Takes the name before the publisher asks for it, so that PublishOpacity() runs into a
    // duplicate.
    ASSERT_TRUE(fixture.model.RegisterParam("knob.opacity", new CCaptureParam, eExposeObject, 1));
    {
        // The widget goes before the model: a wrapper still listening to it would be caught by
        // the address sanitizer when the model lets go of it.
        GUITest::CTestWidget widget;
        const Containers::CNamedAttributes attributes = Attributes({{"id", "knob"}});
        EXPECT_FALSE(fixture.Publisher().PublishOpacity(widget, attributes));
        // The refusal concerns one name only: "knob.focus" is still free and can be published
        // under the same id.
        EXPECT_TRUE(fixture.Publisher().PublishFocus(widget, attributes));
        // The published focus goes with the skin, before its widget.
        fixture.model.DisconnectAll();
    }
    // Runs after the widget's scope has ended, so the objects destroyed here must no longer hold
    // on to it.
    fixture.model.DestroyAll();
}

TEST(CWidgetPropertyPublisher, ControlValuesAreFloatsAndCountsReachTwoToThe31)
{
    // The parameter and the control are declared before the fixture and therefore outlive its
    // model.
    CCaptureParam parameter;
    parameter.GetParamInfo().SetType(DataModel::Objects::eParamTypeFloat);
    parameter.GetParamInfo().SetMax(1.0f);
    DataModel::Controls::CParamControl control(parameter);
    control.SetPosition(0.25f);
    CPublishFixture fixture({"pad.x_value", "pad.x_positions_count", "pad.x_zoom", "pad.x_offset", "meter.value"});
    // The "x_" prefix applies to attributes as well as names: "x_max_zoom" of 4 becomes the
    // maximum of "pad.x_zoom".
    const Containers::CNamedAttributes attributes = Attributes({{"id", "pad"}, {"x_max_zoom", "4"}});
    ASSERT_TRUE(fixture.Publisher().PublishControlValue(control, attributes, "x_"));
    ASSERT_TRUE(fixture.Publisher().PublishViewConfiguration(control, attributes, "x_"));
    // Publishes the same control a second time, under another id and as a meter.
    ASSERT_TRUE(fixture.Publisher().PublishMeterValue(control, Attributes({{"id", "meter"}})));

    IParamObject* value = fixture.Writable("pad.x_value");
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(DataModel::Objects::eParamTypeFloat, value->GetInfo().GetType());
    EXPECT_EQ(0.25f, value->GetInfo().GetDefault());
    CEventRecorder events;
    events.Listen(value->GetBeginCaptureEvent(), "begin");
    events.Listen(value->GetEndCaptureEvent(), "end");
    value->BeginCapture();
    // The recorder listens only to the capture events, so this write adds nothing between "begin"
    // and "end". 0.625 is exact in binary, which allows the equality checks below.
    value->SetValue(0.625f);
    value->EndCapture();
    EXPECT_EQ("begin end ", events.Take());
    EXPECT_EQ(0.625f, control.GetPosition());
    EXPECT_EQ(0.625f, value->GetValue());

    IParamObject* count = fixture.Writable("pad.x_positions_count");
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(DataModel::Objects::eParamTypeInteger, count->GetInfo().GetType());
    // 2147483648 is 2^31, a power of two that a float holds exactly; 2^31 - 1 would round up to
    // it.
    EXPECT_EQ(2147483648.0f, count->GetInfo().GetMax());
    EXPECT_EQ(4.0f, fixture.Writable("pad.x_zoom")->GetInfo().GetMax());
    EXPECT_EQ(1.0f, fixture.Writable("pad.x_zoom")->GetInfo().GetMin());
    EXPECT_EQ(1.0f, fixture.Writable("pad.x_offset")->GetInfo().GetMax());
    EXPECT_EQ(nullptr, fixture.Writable("meter.value"));
    ASSERT_NE(nullptr, fixture.ReadOnly("meter.value"));
    // The meter was published while the position was 0.25. Reading 0.625 shows that it follows the
    // control and keeps no copy.
    EXPECT_EQ(0.625f, fixture.ReadOnly("meter.value")->GetValue());
    fixture.model.DisconnectAll();
}

} // namespace

} // namespace WidgetPropertiesTests
