/*
 * Publishes properties of widgets, controls and viewers as model parameters named after the skin
 * element's id. Each publishing method picks a catalogue row, which gives name, type and range,
 * and adds the current or starting value, the accessors and the change events of the object.
 * PublishRow joins these into a description and a wrapper and passes them to the property
 * publisher; the pushed state alone is registered with the model directly. An element without an
 * id publishes nothing, which counts as success. Wrappers are given the address of the object they
 * read, so that object has to stay alive for as long as they are used.
 */
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/Controls/ParamViewer.h"
#include "Zelvo/DataModel/GUIWidgets/ScratchPad.h"
#include "Zelvo/DataModel/GUIWidgets/WidgetStates.h"
#include "Zelvo/DataModel/Objects/EnumToText.h"
#include "Zelvo/GUI/GUIInterfaces.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

using DataModel::Controls::CParamControl;
using DataModel::Controls::ICurveViewer;
using DataModel::Controls::IParamViewer;
using DataModel::Controls::IParamViewerConfig;
using DataModel::Objects::eParamTypeBoolean;
using DataModel::Objects::eParamTypeFloat;
using DataModel::Objects::eParamTypeInteger;

namespace {

// Fixes the parameter info and event types, so that a caller names only the owner and the value
// type. The constructor arguments used below are the owner, getter, setter, begin and end capture
// methods, then the changed, begin capture and end capture events.
template <class Owner, class T>
using TWritable = DataModel::TCaptureValueWrapper<Owner, DataModel::Objects::IConstParamInfo,
                                                  DataModel::Objects::CParamInfo, T, T, Core::IEventProvider>;
// The variant without a setter or capture methods: owner, getter and the three events. The model
// can follow such a value but cannot change it through the wrapper.
template <class Owner, class T>
using TReadOnly = DataModel::TConstCaptureValueWrapper<Owner, DataModel::Objects::IConstParamInfo,
                                                       DataModel::Objects::CParamInfo, T, Core::IEventProvider>;

// One row of the catalogue: the property's name after the id and prefix, and its description
// but for the default. A display name of null is the published name itself.
struct CCatalogueRow
{
    // Joined directly to the prefix, so the prefix has to bring its own separator, as "x_" does.
    const char* suffix;
    // One of the eParamType values, held as an int.
    int type;
    float min;
    float max;
    // Texts for the values, separated by semicolons, or null for a property without named values.
    const char* valueNames;
};

// A count without bounds of its own: up to 2^31 as a float.
const float kLargestCount = 2147483648.0f;

const CCatalogueRow kFocus = {"focus", eParamTypeBoolean, 0.0f, 1.0f, nullptr};
const CCatalogueRow kOpacity = {"opacity", eParamTypeFloat, 0.0f, 1.0f, nullptr};
const CCatalogueRow kMouseOver = {"mouse_over", eParamTypeBoolean, 0.0f, 1.0f, nullptr};
// A control's position is continuous: an integer type would make every bound control a switch.
const CCatalogueRow kControlValue = {"value", eParamTypeFloat, 0.0f, 1.0f, nullptr};
const CCatalogueRow kMeterValue = {"value", eParamTypeFloat, 0.0f, 1.0f, nullptr};
const CCatalogueRow kPositionsCount = {"positions_count", eParamTypeInteger, 0.0f, kLargestCount, nullptr};
// The maximum comes from the element ("max_zoom").
const CCatalogueRow kZoom = {"zoom", eParamTypeFloat, 1.0f, 10.0f, nullptr};
const CCatalogueRow kOffset = {"offset", eParamTypeFloat, 0.0f, 1.0f, nullptr};
// The order of the names follows the value: 0 is horizontal and 1 is vertical, which agrees with
// the default worked out in PublishOrientation.
const CCatalogueRow kOrientation = {"orientation", eParamTypeBoolean, 0.0f, 1.0f, "horizontal;vertical"};
// Named "Pushed" rather than by its id.
const CCatalogueRow kPushed = {"pushed", eParamTypeBoolean, 0.0f, 2.0f, "up;down"};
const CCatalogueRow kPixelRange = {"pixel_range", eParamTypeInteger, 0.0f, kLargestCount, nullptr};

// "id" + "." + prefix + suffix; empty when the element has no id.
std::string PublishedName(const Containers::IConstNamedAttributes& attributes, const char* prefix,
                          const char* suffix)
{
    const char* id = attributes.GetValue("id");
    // The empty result is the sign by which the callers recognise an element that publishes
    // nothing.
    if (id == nullptr || *id == 0)
        return std::string();
    // With id "pad", prefix "x_" and suffix "value" the result is "pad.x_value"; with a null
    // prefix it is "pad.value".
    return std::string(id) + "." + (prefix != nullptr ? prefix : "") + suffix;
}

// The common path of the properties described by a row. The trailing arguments are forwarded to
// Publish for the Wrapper type, so their number and order must fit that wrapper and differ between
// TWritable and TReadOnly.
template <class Wrapper, class... Arguments>
bool PublishRow(CPropertyPublisher& publisher, const CCatalogueRow& row,
                const Containers::IConstNamedAttributes& attributes, const char* prefix, float defaultValue,
                Arguments&&... wrapperArguments)
{
    const std::string name = PublishedName(attributes, prefix, row.suffix);
    if (name.empty())
        return true;
    // The values are matched to the fields by position. The null stands for the display name,
    // which makes the published name serve as the display name too.
    const CPropertyPublisher::CDescription description = {row.type, row.min, row.max, defaultValue, nullptr,
                                                          row.valueNames};
    return publisher.Publish<Wrapper>(name.c_str(), description, 0, std::forward<Arguments>(wrapperArguments)...);
}

} // namespace

// Does not go through PublishRow, because it gives the parameter a display name of its own and
// attaches the text converter by hand. It therefore has to check the name and the exposure flags
// itself.
bool CWidgetPropertyPublisher::PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state,
                                             const Containers::IConstNamedAttributes& attributes)
{
    typedef DataModel::GUIWidgets::CPushableWidgetState CState;
    const std::string name = PublishedName(attributes, nullptr, kPushed.suffix);
    // An element without an id is given 0 at once, so the exposure is not asked about an empty
    // name. Flags of 0 end the method before a wrapper is allocated.
    const int flags = name.empty() ? 0 : exposure->GetParamFlags(name.c_str());
    if (flags == 0)
        return true;
    // Read-only for the model: only the widget's mouse and keys push it.
    auto* wrapper = new TReadOnly<CState, bool>(&state, &CState::IsPushed, &state.GetValueChangedEvent(), nullptr,
                                                 nullptr);
    DataModel::Objects::CParamInfo& info = wrapper->GetEditableInfo();
    info.SetName("Pushed");
    info.SetMin(kPushed.min);
    info.SetMax(kPushed.max);
    info.SetValueToText(new DataModel::Objects::CEnumToText(kPushed.valueNames, 0), 1);
    // The default is the state at the moment of publishing, so a widget that is already pushed
    // gets 1.
    info.SetDefault(state.IsPushed() ? 1.0f : 0.0f);
    info.SetType(kPushed.type);
    return model->RegisterParam(name.c_str(), static_cast<ModelTypes::IConstParamWrapper*>(wrapper), flags, 1);
}

// Publishes the three axes one after another and reports success only if all of them succeed. A
// failure on one axis does not keep the others from being published.
bool CWidgetPropertyPublisher::PublishPixelRanges(DataModel::GUIWidgets::CParamScratchPad& pad,
                                                  const Containers::IConstNamedAttributes& attributes)
{
    typedef DataModel::GUIWidgets::CParamScratchPad CPad;
    typedef TWritable<CPad, int> CRange;
    // The five nulls are the two capture methods and the three events, none of which is supplied
    // for a pixel range. The default is the range the pad has now.
    bool result = PublishRow<CRange>(publisher, kPixelRange, attributes, "x_", static_cast<float>(pad.GetXPixelRange()),
                                     &pad, &CPad::GetXPixelRange, &CPad::SetXPixelRange, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    // The call stands to the left of "&& result" on purpose: the other way round, a failed x axis
    // would short-circuit the expression and y would not be published. If x fails and y succeeds,
    // result stays false.
    result = PublishRow<CRange>(publisher, kPixelRange, attributes, "y_", static_cast<float>(pad.GetYPixelRange()),
                                &pad, &CPad::GetYPixelRange, &CPad::SetYPixelRange, nullptr, nullptr, nullptr,
                                nullptr, nullptr) &&
             result;
    // Same order as for y, so z is also attempted after an earlier failure, and the returned value
    // covers all three axes.
    return PublishRow<CRange>(publisher, kPixelRange, attributes, "z_", static_cast<float>(pad.GetZPixelRange()),
                              &pad, &CPad::GetZPixelRange, &CPad::SetZPixelRange, nullptr, nullptr, nullptr, nullptr,
                              nullptr) &&
           result;
}

// Writable, so the model can move the focus as well as follow it through the changed event. The
// default is a fixed 0, not the object's focus at this moment.
bool CWidgetPropertyPublisher::PublishFocus(GUI::IObject& object, const Containers::IConstNamedAttributes& attributes)
{
    return PublishRow<TWritable<GUI::IObject, bool> >(publisher, kFocus, attributes, nullptr, 0.0f, &object,
                                                      &GUI::IObject::HasFocus, &GUI::IObject::SetFocus, nullptr,
                                                      nullptr, &object.GetFocusChangedEvent(), nullptr, nullptr);
}

// The default is the opacity the object has when this runs, so an opacity set from the skin must
// be applied beforehand to become the default.
bool CWidgetPropertyPublisher::PublishOpacity(GUI::IObject& object,
                                              const Containers::IConstNamedAttributes& attributes)
{
    return PublishRow<TWritable<GUI::IObject, float> >(publisher, kOpacity, attributes, nullptr, object.GetOpacity(),
                                                       &object, &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity,
                                                       nullptr, nullptr, &object.GetOpacityChangedEvent(), nullptr,
                                                       nullptr);
}

// Read-only, since the value follows the mouse. The changed event is passed on; there is no
// capture to report, hence the two nulls.
bool CWidgetPropertyPublisher::PublishMouseOver(GUI::IWidgetBase& widget,
                                                const Containers::IConstNamedAttributes& attributes)
{
    return PublishRow<TReadOnly<GUI::IWidgetBase, bool> >(publisher, kMouseOver, attributes, nullptr, 0.0f, &widget,
                                                          &GUI::IWidgetBase::IsMouseOver,
                                                          &widget.GetMouseOverChangedEvent(), nullptr, nullptr);
}

// Supplies the full set of wrapper arguments. The capture methods and events let a change be
// bracketed from either side, by the model or by the control. The prefix keeps several controls
// under one id apart: "x_" and "y_" on id "pad" give "pad.x_value" and "pad.y_value".
bool CWidgetPropertyPublisher::PublishControlValue(CParamControl& control,
                                                   const Containers::IConstNamedAttributes& attributes,
                                                   const char* prefix)
{
    return PublishRow<TWritable<CParamControl, float> >(
        publisher, kControlValue, attributes, prefix, control.GetPosition(), &control, &CParamControl::GetPosition,
        &CParamControl::SetPosition, &CParamControl::BeginCapture, &CParamControl::EndCapture,
        &control.GetPositionChangedEvent(), &control.GetBeginCaptureEvent(), &control.GetEndCaptureEvent());
}

// Shares the suffix "value" with PublishControlValue but is read-only, so the model can watch the
// position without moving it. The capture events are still forwarded, which lets a listener see
// when a change begins and ends.
bool CWidgetPropertyPublisher::PublishMeterValue(IParamViewer& viewer,
                                                 const Containers::IConstNamedAttributes& attributes)
{
    return PublishRow<TReadOnly<IParamViewer, float> >(publisher, kMeterValue, attributes, nullptr,
                                                       viewer.GetPosition(), &viewer, &IParamViewer::GetPosition,
                                                       &viewer.GetPositionChangedEvent(),
                                                       &viewer.GetBeginCaptureEvent(), &viewer.GetEndCaptureEvent());
}

// Publishes position count, zoom and offset of one view axis. As with the pixel ranges, each is
// attempted even after an earlier failure, and the result is true only if all three succeed.
bool CWidgetPropertyPublisher::PublishViewConfiguration(IParamViewerConfig& configuration,
                                                        const Containers::IConstNamedAttributes& attributes,
                                                        const char* prefix)
{
    // No changed event is supplied for the count, unlike for zoom and offset below.
    bool result = PublishRow<TWritable<IParamViewerConfig, int> >(
        publisher, kPositionsCount, attributes, prefix, static_cast<float>(configuration.GetPositionCount()),
        &configuration, &IParamViewerConfig::GetPositionCount, &IParamViewerConfig::SetPositionCount, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    // Works on a copy, because the maximum differs from element to element while kZoom is constant
    // and shared by all.
    CCatalogueRow zoom = kZoom;
    // The attribute carries the same prefix as the property: "x_" reads "x_max_zoom", and a null
    // prefix reads "max_zoom". The catalogue's 10 is passed as the default.
    const std::string maxZoom = std::string(prefix != nullptr ? prefix : "") + "max_zoom";
    zoom.max = Containers::GetFloatAttribute(attributes, maxZoom.c_str(), kZoom.max);
    // Uses the adjusted copy rather than kZoom, so the published range ends at the element's own
    // maximum. The minimum of 1 stays as in the catalogue.
    result = PublishRow<TWritable<IParamViewerConfig, float> >(
                 publisher, zoom, attributes, prefix, configuration.GetZoom(), &configuration,
                 &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom, nullptr, nullptr,
                 &configuration.GetZoomChangedEvent(), nullptr, nullptr) &&
             result;
    // Offset takes its range of 0 to 1 unchanged from the catalogue; only zoom has a limit read
    // from the element.
    result = PublishRow<TWritable<IParamViewerConfig, float> >(
                 publisher, kOffset, attributes, prefix, configuration.GetOffset(), &configuration,
                 &IParamViewerConfig::GetOffset, &IParamViewerConfig::SetOffset, nullptr, nullptr,
                 &configuration.GetOffsetChangedEvent(), nullptr, nullptr) &&
             result;
    return result;
}

// The viewer's flag becomes the default as a number, 1 for vertical and 0 for horizontal. The
// property is writable, but neither capture methods nor events are supplied with it.
bool CWidgetPropertyPublisher::PublishOrientation(ICurveViewer& viewer,
                                                  const Containers::IConstNamedAttributes& attributes,
                                                  const char* prefix)
{
    return PublishRow<TWritable<ICurveViewer, bool> >(publisher, kOrientation, attributes, prefix,
                                                      viewer.IsVertical() ? 1.0f : 0.0f, &viewer,
                                                      &ICurveViewer::IsVertical, &ICurveViewer::SetVertical, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr);
}

} // namespace SkinEngine
} // namespace Zelvo
