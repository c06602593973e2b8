#pragma once

// Properties of the things a skin builds, published as parameters of the skin model so that
// the skin can link, show and drive them by name: a widget's focus, opacity and mouse-over state,
// the value of a parameter control or meter, the zoom, offset and position count of a view
// configuration, the orientation of a curve view. A property is published under the element's
// "id", ".", the prefix of the axis or control (empty for single ones) and the property's name,
// and only when the skin refers to that name or to one of its derived names (".info", ".default",
// ".min", ".max"); an element without an id publishes nothing. Publication follows the skin
// model's procedure (CPropertyPublisher::Publish): a value wrapper over the owner's getter,
// setter and events, described from the catalogue below ("current" defaults read through the
// getter at that moment), registered with the exposure's usage flags and owned by the model. A
// registration the model refuses (a name taken) makes the result false and leaves nothing
// listening to the owner.
//
// Each element's publications call these with the owner object; rows are added here as the
// elements that own them are written.

#include "Zelvo/Containers/NamedAttributes.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"

namespace Zelvo {
namespace DataModel {
namespace Controls {
class CParamControl;
class ICurveViewer;
class IParamViewer;
class IParamViewerConfig;
} // namespace Controls
namespace GUIWidgets {
class CParamScratchPad;
class CPushableWidgetState;
} // namespace GUIWidgets
} // namespace DataModel
namespace GUI {
class IObject;
class IWidgetBase;
} // namespace GUI

namespace SkinEngine {

class CWidgetPropertyPublisher
{
public:
    // Publishes in model the names that exposure refers to.
    CWidgetPropertyPublisher(ISkinModel& model, const ISkinModelExposure& exposure)
        : publisher(model, exposure), model(&model), exposure(&exposure)
    {
    }

    // <id>.focus (writable boolean, default 0) and <id>.opacity (writable float, 0 to 1).
    bool PublishFocus(GUI::IObject& object, const Containers::IConstNamedAttributes& attributes);
    bool PublishOpacity(GUI::IObject& object, const Containers::IConstNamedAttributes& attributes);
    // <id>.mouse_over, read-only boolean.
    bool PublishMouseOver(GUI::IWidgetBase& widget, const Containers::IConstNamedAttributes& attributes);
    // <id>.<prefix>value of a parameter control: its position 0 to 1 as a float, written through
    // the control within its own edit gestures.
    bool PublishControlValue(DataModel::Controls::CParamControl& control,
                             const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // <id>.value of a meter, read-only, following the viewer's position and gestures.
    bool PublishMeterValue(DataModel::Controls::IParamViewer& viewer,
                           const Containers::IConstNamedAttributes& attributes);
    // <id>.<prefix>positions_count (integer, 0 to 2^31), <id>.<prefix>zoom (1 to prefix +
    // "max_zoom", 10 without it) and <id>.<prefix>offset (0 to 1), in this order.
    bool PublishViewConfiguration(DataModel::Controls::IParamViewerConfig& configuration,
                                  const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // <id>.<prefix>orientation ("horizontal;vertical").
    bool PublishOrientation(DataModel::Controls::ICurveViewer& viewer,
                            const Containers::IConstNamedAttributes& attributes, const char* prefix);
    // <id>.pushed of a pushable widget, read-only, named "Pushed", 0 to 2 ("up;down").
    bool PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state,
                       const Containers::IConstNamedAttributes& attributes);
    // <id>.x_pixel_range, <id>.y_pixel_range and <id>.z_pixel_range of a scratch pad (integers, 0
    // to 2^31).
    bool PublishPixelRanges(DataModel::GUIWidgets::CParamScratchPad& pad,
                            const Containers::IConstNamedAttributes& attributes);

private:
    CPropertyPublisher publisher;
    ISkinModel* model;
    const ISkinModelExposure* exposure;
};

} // namespace SkinEngine
} // namespace Zelvo
