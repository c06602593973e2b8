// How a skin element sets the way its widget maps values to positions: the axis attributes of a
// view configuration, and the value format of the texts that show its values.

#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix != nullptr ? prefix : "") + name;
}

} // namespace

bool CSkinUIElementsHandler::ApplyAxisAttributes(DataModel::Controls::IParamViewerConfig& configuration,
                                                 const Containers::IConstNamedAttributes& attributes,
                                                 const char* prefix)
{
    const int positions = Containers::GetIntAttribute(attributes, Prefixed(prefix, "positions_count").c_str(), -1);
    if (positions != -1)
        configuration.SetPositionCount(positions);
    configuration.SetValueCurve(DataModel::Objects::ParamValueCurveFromName(
        attributes.GetValue(Prefixed(prefix, "response_curve").c_str())));
    CPropertyPublisher properties(modelBuilder->GetModel(), modelBuilder->GetExposure());
    bool result = properties.ExposeReverseParam(configuration, attributes, prefix);
    configuration.SetZoom(Containers::GetFloatAttribute(attributes, Prefixed(prefix, "zoom").c_str(), 1.0f));
    configuration.SetOffset(Containers::GetFloatAttribute(attributes, Prefixed(prefix, "offset").c_str(), 0.0f));
    configuration.SetZoomPositions(
        !Containers::IsAttributeEqual(attributes, Prefixed(prefix, "zoom_positions").c_str(), "false"));
    configuration.SetLogScale(Containers::IsAttributeEqual(attributes, Prefixed(prefix, "scale").c_str(), "log"));
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    return publisher.PublishViewConfiguration(configuration, attributes, prefix) && result;
}

bool CSkinUIElementsHandler::ReadValueFormat(DataModel::Objects::CParamValueToText& formatter,
                                             const Containers::IConstNamedAttributes& attributes)
{
    return modelBuilder->ReadValueFormat(formatter, attributes);
}

} // namespace SkinEngine
} // namespace Zelvo
