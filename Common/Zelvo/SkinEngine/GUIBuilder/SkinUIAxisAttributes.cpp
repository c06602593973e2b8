// How a skin element sets the way its widget maps values to positions: the axis attributes of a
// view configuration, and the value format of the texts that show its values.

#include "Zelvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zelvo/DataModel/Objects/ParamValueCurve.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Zelvo {
namespace SkinEngine {

namespace {

// A null prefix counts as none, since a std::string must not be built from null. "x_" and "zoom"
// give "x_zoom".
std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix != nullptr ? prefix : "") + name;
}

} // namespace

// The prefix lets one element describe several axes, as the 3D grid does with "x_", "y_" and "z_".
// The configuration is filled first and published last, so that publishing finds the values the
// skin asked for.
bool CSkinUIElementsHandler::ApplyAxisAttributes(DataModel::Controls::IParamViewerConfig& configuration,
                                                 const Containers::IConstNamedAttributes& attributes,
                                                 const char* prefix)
{
    // -1 stands for a missing attribute and leaves the configuration's own position count alone.
    const int positions = Containers::GetIntAttribute(attributes, Prefixed(prefix, "positions_count").c_str(), -1);
    if (positions != -1)
        configuration.SetPositionCount(positions);
    configuration.SetValueCurve(DataModel::Objects::ParamValueCurveFromName(
        attributes.GetValue(Prefixed(prefix, "response_curve").c_str())));
    CPropertyPublisher properties(modelBuilder->GetModel(), modelBuilder->GetExposure());
    bool result = properties.ExposeReverseParam(configuration, attributes, prefix);
    configuration.SetZoom(Containers::GetFloatAttribute(attributes, Prefixed(prefix, "zoom").c_str(), 1.0f));
    configuration.SetOffset(Containers::GetFloatAttribute(attributes, Prefixed(prefix, "offset").c_str(), 0.0f));
    // Zooming positions is on unless the skin says "false", while the log scale is off unless it
    // says "log".
    configuration.SetZoomPositions(
        !Containers::IsAttributeEqual(attributes, Prefixed(prefix, "zoom_positions").c_str(), "false"));
    configuration.SetLogScale(Containers::IsAttributeEqual(attributes, Prefixed(prefix, "scale").c_str(), "log"));
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    return publisher.PublishViewConfiguration(configuration, attributes, prefix) && result;
}

// Reads numbers separated by ";", with blanks allowed around them: "0; 5.5 ;10" gives 0, 5.5 and
// 10. A missing attribute is a valid empty list. An empty item is an error, so "1;;2" and "1;2;"
// are both refused.
bool CSkinUIElementsHandler::ReadMarks(const Containers::IConstNamedAttributes& attributes, const char* name,
                                       std::vector<float>& marks)
{
    const std::size_t kMaxMarks = 256;
    marks.clear();
    const char* text = attributes.GetValue(name);
    if (text == nullptr)
        return true;
    const char* item = text;
    bool valid = true;
    // The limit is tested with <= so that a 257th number can still be stored; that surplus one is
    // how a list that is too long is recognised after the loop.
    while (valid && marks.size() <= kMaxMarks)
    {
        char* end = nullptr;
        const float value = std::strtof(item, &end);
        while (end != item && (*end == ' ' || *end == '\t'))
            ++end;
        // When strtof converts nothing, end stays at item. The finite test refuses "inf", "nan"
        // and numbers too large for a float.
        valid = end != item && std::isfinite(value) && (*end == ';' || *end == 0);
        if (valid)
            marks.push_back(value);
        if (!valid || *end == 0)
            break;
        item = end + 1;
    }
    if (valid && marks.size() <= kMaxMarks)
        return true;
    // Drops the numbers read before the error, so a caller never gets part of a list.
    marks.clear();
    if (messageLog != nullptr)
    {
        // Reading up to 41 characters is enough to tell that a text exceeds 40. A longer one is
        // cut to 37 plus "...", again 40 in all.
        std::string shown(text, strnlen(text, 41));
        if (shown.size() > 40)
            shown = shown.substr(0, 37) + "...";
        const std::string message = std::string(parser->GetCurrentElementName()) + " " + name + ": \"" + shown
            + "\" is not a list of at most " + std::to_string(kMaxMarks) + " numbers separated by \";\"";
        messageLog->AddMessage(Core::IMessageLog::eError, message.c_str(), 0);
    }
    return false;
}

bool CSkinUIElementsHandler::ReadValueFormat(DataModel::Objects::CParamValueToText& formatter,
                                             const Containers::IConstNamedAttributes& attributes)
{
    return modelBuilder->ReadValueFormat(formatter, attributes);
}

} // namespace SkinEngine
} // namespace Zelvo
