// The graph elements of a skin: curve, XY-curve, grid and ruler graphs, the colour scale and the
// surface colour map. Each creates its widget on the model's placeholders, queues its connections,
// applies the axis attributes of its view models and its drawing attributes, publishes the few
// properties a skin may drive and places the widget. The curve and surface variants of the axis
// attributes live here as well: graphs and 3D objects are their only users.

#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/ColorScale.h"
#include "Zelvo/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/GUIGrid.h"
#include "Zelvo/DataModel/GUIWidgets/GUIRuler.h"
#include "Zelvo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Zelvo/DataModel/GUIWidgets/XYCurvesViewer.h"
#include "Zelvo/Graphics/Font.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIColors.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/GUIBuilder/WidgetProperties.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

using Containers::IConstNamedAttributes;
using SkinColors::ReadColor;
using SkinColors::Unpacked;
using Containers::IsAttributeEqual;
using namespace DataModel::GUIWidgets;
using DataModel::Objects::eParamTypeBoolean;
using DataModel::Objects::eParamTypeInteger;

namespace {

typedef DataModel::Objects::IConstParamInfo IConstParamInfo;
typedef DataModel::Objects::CParamInfo CParamInfo;
// Wraps a getter and a setter of Owner as a model parameter, so a skin can change the value. T
// stands twice because the wrapper takes two value types, which are the same here.
template <class Owner, class T>
using TWritable = DataModel::TCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, T, Core::IEventProvider>;
// The same for a getter alone: the parameter can be read and followed but not set.
template <class Owner, class T>
using TReadOnly = DataModel::TConstCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, Core::IEventProvider>;

// A count without bounds of its own: up to 2^31 as a float.
const float kLargestCount = 2147483648.0f;

// Puts an optional prefix before an attribute name: null and "x_" give "x_", while "x_curve." and
// "x_" give "x_curve.x_". Callers pass c_str() of the temporary straight into a call, which is
// valid because the string lives until that call has returned.
std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix != nullptr ? prefix : "") + name;
}

// "width" and "height" (within the builder's size bounds), -1 (the default) leaving the dimension
// to the layout.
struct CElementSize
{
    // Keeps both the raw readings and a usable size. With width="200" and no height, width is 200,
    // height is -1 and size is 200 by 0. The elements pass size to the layout and compare the raw
    // values with -1 to tell it which sides it may choose.
    explicit CElementSize(const IConstNamedAttributes& attributes)
        : width(SkinNumbers::ReadSize(attributes, "width", -1)),
          height(SkinNumbers::ReadSize(attributes, "height", -1)),
          size(width == -1 ? 0 : width, height == -1 ? 0 : height)
    {
    }

    // width and height must stay declared before size: members are initialised in the order of
    // declaration, and size is computed from the other two.
    int width;
    int height;
    Core::C2DPoint size;
};

// The element's own properties, published under its id when the skin refers to them.
class CGraphPublisher
{
public:
    // Looks the id up once for all the properties of the element. A missing id is accepted here
    // and dealt with in Publish.
    CGraphPublisher(ISkinModel& model, const ISkinModelExposure& exposure, const IConstNamedAttributes& attributes)
        : publisher(model, exposure), id(attributes.GetValue("id"))
    {
    }

    // <id>.x_extra_pixels and <id>.y_extra_pixels, read-only, following the notifier.
    template <class Graphics>
    bool ExtraPixels(Graphics& graphics, Core::CEventProvider& notifier)
    {
        // The notifier is a parameter because the graphics classes name theirs differently: curves
        // and grids pass their change notifier, the surface drawer an event of its own. The
        // getters return float although the parameter is described as an integer.
        bool result = Publish<TReadOnly<Graphics, float> >("x_extra_pixels", eParamTypeInteger, kLargestCount,
                                                           graphics.GetXExtraPixels(), nullptr, &graphics,
                                                           &Graphics::GetXExtraPixels, &notifier, nullptr, nullptr);
        // Publish stands before && result, so the second property is published even if the first
        // one failed.
        result = Publish<TReadOnly<Graphics, float> >("y_extra_pixels", eParamTypeInteger, kLargestCount,
                                                      graphics.GetYExtraPixels(), nullptr, &graphics,
                                                      &Graphics::GetYExtraPixels, &notifier, nullptr, nullptr) &&
                 result;
        return result;
    }

    // The default is the setting the graphics has at this moment, so "anti_alias" must be applied
    // before this call. With anti_alias="false" the default is 0, shown as "Off".
    template <class Graphics>
    bool AntiAlias(Graphics& graphics)
    {
        return Publish<TWritable<Graphics, bool> >("anti_alias", eParamTypeBoolean, 1.0f,
                                                   graphics.GetAntiAlias() ? 1.0f : 0.0f, "Off;On", &graphics,
                                                   &Graphics::GetAntiAlias, &Graphics::SetAntiAlias, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
    }

    // The two names label the values 0 and 1, the whole range of the parameter. The default is
    // read from the graphics, so "graph_style" has to be applied first.
    bool GraphStyle(CXYCurvesGraphics& graphics)
    {
        return Publish<TWritable<CXYCurvesGraphics, int> >(
            "graph_style", eParamTypeInteger, 1.0f, static_cast<float>(graphics.GetGraphStyleNumber()), "Dots;Curve",
            &graphics, &CXYCurvesGraphics::GetGraphStyleNumber, &CXYCurvesGraphics::SetGraphStyleNumber, nullptr,
            nullptr, nullptr, nullptr, nullptr);
    }

    // The default is the count already set from "positions_count", or 1024 when the skin gives
    // none.
    bool PositionsCount(CXYCurvesGraphics& graphics)
    {
        return Publish<TWritable<CXYCurvesGraphics, int> >(
            "positions_count", eParamTypeInteger, kLargestCount, static_cast<float>(graphics.GetPositionsCount()),
            nullptr, &graphics, &CXYCurvesGraphics::GetPositionsCount, &CXYCurvesGraphics::SetPositionsCount, nullptr,
            nullptr, nullptr, nullptr, nullptr);
    }

private:
    // Builds the full name, such as "scope.anti_alias" for the id "scope", and describes a range
    // that starts at 0. The remaining arguments go unchanged to the constructor of Wrapper. Empty
    // slots must be passed as nullptr, since a plain 0 would be forwarded as an int and would not
    // convert to a pointer.
    template <class Wrapper, class... Arguments>
    bool Publish(const char* suffix, int type, float max, float defaultValue, const char* valueNames,
                 Arguments&&... wrapperArguments)
    {
        // An element without an id has no name to publish under. That is normal and not an error,
        // so it counts as success.
        if (id == nullptr || *id == 0)
            return true;
        const std::string name = std::string(id) + "." + suffix;
        const CPropertyPublisher::CDescription description = {type, 0.0f, max, defaultValue, nullptr, valueNames};
        return publisher.Publish<Wrapper>(name.c_str(), description, 0, std::forward<Arguments>(wrapperArguments)...);
    }

    CPropertyPublisher publisher;
    // Points at the text held by the attributes and is not a copy, so a publisher must not outlive
    // them. The handlers below keep it as a local variable for that reason.
    const char* id;
};

// The line attributes of both grids.
void ApplyGridAttributes(CGridGraphics& graphics, const IConstNamedAttributes& attributes,
                         const Graphics::CColor& textColor)
{
    // The colours fall back in steps. Origin lines and main lines take the text colour when they
    // have none of their own, and subdivision lines take the main colour.
    typedef CSkinUIElementsHandler H;
    graphics.SetOriginColor(ReadColor(attributes, "origin_color", textColor));
    graphics.SetOriginPenStyle(H::ParsePenStyle(attributes, "origin_pen_style"));
    const Graphics::CColor color = ReadColor(attributes, "color", textColor);
    graphics.SetColor(color);
    graphics.SetPenStyle(H::ParsePenStyle(attributes, "pen_style"));
    // Uses the colour just read as the default, so it has to follow it. With only color="red"
    // given, the main and the subdivision lines are red and the origin lines keep the text colour.
    graphics.SetSubdivColor(ReadColor(attributes, "subdiv_color", color));
    graphics.SetSubdivPenStyle(H::ParsePenStyle(attributes, "subdiv_pen_style"));
    graphics.SetXSubdivCount(Containers::GetIntAttribute(attributes, "x_subdiv_count", 0));
    graphics.SetYSubdivCount(Containers::GetIntAttribute(attributes, "y_subdiv_count", 0));
}

// "x_marks" and "y_marks": the values of the main lines of each axis.
bool ApplyGridMarks(CSkinUIElementsHandler& handler, CGridGraphics& graphics, const IConstNamedAttributes& attributes)
{
    std::vector<float> x;
    std::vector<float> y;
    // Both results are stored before they are combined. Joining the two calls with && would skip
    // the y marks whenever the x marks failed.
    const bool xRead = handler.ReadMarks(attributes, "x_marks", x);
    const bool yRead = handler.ReadMarks(attributes, "y_marks", y);
    graphics.SetXMarks(std::move(x));
    graphics.SetYMarks(std::move(y));
    return xRead && yRead;
}

// "marks": the values a ruler labels.
bool ApplyRulerMarks(CSkinUIElementsHandler& handler, CGUIRulerGraphics& graphics,
                     const IConstNamedAttributes& attributes)
{
    std::vector<float> marks;
    // The marks are handed over even after a failed read. The failure only shows in the result, so
    // the ruler is still built.
    const bool read = handler.ReadMarks(attributes, "marks", marks);
    graphics.SetMarks(std::move(marks));
    return read;
}

} // namespace

// Sets up both axes of one curve view model. A null prefix serves elements with a single curve,
// whose attributes start with "x_" and "y_"; the XY graph passes a prefix for each of its two
// curves.
bool CSkinUIElementsHandler::ApplyCurveAxisAttributes(DataModel::Controls::ICurveViewer& viewer,
                                                      const IConstNamedAttributes& attributes, const char* prefix)
{
    bool result = ApplyAxisAttributes(viewer.GetXConfig(), attributes, Prefixed(prefix, "x_").c_str());
    result = ApplyAxisAttributes(viewer.GetYConfig(), attributes, Prefixed(prefix, "y_").c_str()) && result;
    // Any value other than "vertical", and a missing attribute, gives horizontal. The name is read
    // without the prefix, so both curves of an XY graph follow the same "orientation".
    viewer.SetVertical(IsAttributeEqual(attributes, "orientation", "vertical"));
    CWidgetPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    return publisher.PublishOrientation(viewer, attributes, prefix) && result;
}

// Covers three axes and no orientation. Each axis is applied even if the one before it failed, and
// one failure is enough to make the result false.
bool CSkinUIElementsHandler::ApplySurfaceAxisAttributes(DataModel::Controls::ISurfaceViewer& viewer,
                                                        const IConstNamedAttributes& attributes, const char* prefix)
{
    bool result = ApplyAxisAttributes(viewer.GetXConfig(), attributes, Prefixed(prefix, "x_").c_str());
    result = ApplyAxisAttributes(viewer.GetYConfig(), attributes, Prefixed(prefix, "y_").c_str()) && result;
    return ApplyAxisAttributes(viewer.GetZConfig(), attributes, Prefixed(prefix, "z_").c_str()) && result;
}

// Shows the order that the other elements follow too: push the text style, create the widget on a
// placeholder, connect it, apply the attributes, publish, set the size and add the widget. Nothing
// returns early between the creation and AddWidget, since the widget is held only by a raw pointer
// until then.
bool CSkinUIElementsHandler::OnCurveGraph(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new CGUICurveViewer(modelBuilder->GetModel().GetNotFoundCurve());
    ConnectPrefixedCurve(widget->GetViewModel(), attributes, nullptr);
    bool result = ApplyCurveAxisAttributes(widget->GetViewModel(), attributes, nullptr);
    CCurveGraphics& graphics = widget->GetCurveGraphics();
    // The text colour is the fallback, so PushTextStyle has to run before this line for the
    // element's own text attributes to count.
    graphics.SetColor(ReadColor(attributes, "color", Unpacked(GetCurrentTextColor())));
    graphics.SetPenStyle(ParsePenStyle(attributes, "pen_style"));
    graphics.SetBarGraph(IsAttributeEqual(attributes, "graph_style", "bargraph"));
    // Smoothing is on unless the skin turns it off with "false".
    graphics.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    graphics.SetSampleRate(Containers::GetFloatAttribute(attributes, "sample_rate", 1.0f));
    const CElementSize size(attributes);
    CGraphPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure(), attributes);
    // Publishing comes after the attributes are applied, because the defaults it reports are read
    // back from the graphics.
    result = publisher.ExtraPixels(graphics, graphics.GetChangeNotifier()) && result;
    result = publisher.AntiAlias(graphics) && result;
    graphics.SetSize(size.size);
    // AddWidget stands to the left of && so that the widget is placed even if an attribute failed.
    // The other way round, a failure would skip the call and lose the pointer to the widget.
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && result;
}

// Works with two view models, one for each curve. Four properties of the graphics can be published
// here: the extra pixels, the smoothing, the graph style and the number of positions.
bool CSkinUIElementsHandler::OnXyCurvesGraph(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    ISkinModel& model = modelBuilder->GetModel();
    auto* widget = new CXYCurvesViewer(model.GetNotFoundCurve(), model.GetNotFoundCurve());
    ConnectPrefixedCurve(widget->GetXViewModel(), attributes, "x_");
    ConnectPrefixedCurve(widget->GetYViewModel(), attributes, "y_");
    // The connections use the short prefixes "x_" and "y_", the axes the long ones. The x axis of
    // the x curve therefore reads names starting with "x_curve.x_", and its y axis names starting
    // with "x_curve.y_", so the two curves do not share axis attributes.
    bool result = ApplyCurveAxisAttributes(widget->GetXViewModel(), attributes, "x_curve.");
    result = ApplyCurveAxisAttributes(widget->GetYViewModel(), attributes, "y_curve.") && result;
    CXYCurvesGraphics& graphics = widget->GetXYCurvesGraphics();
    graphics.SetColor(ReadColor(attributes, "color", Unpacked(GetCurrentTextColor())));
    graphics.SetPenStyle(ParsePenStyle(attributes, "pen_style"));
    // Dots are the default: any value other than "curve" selects them.
    graphics.SetGraphStyle(IsAttributeEqual(attributes, "graph_style", "curve") ? CXYCurvesGraphics::eCurve
                                                                                : CXYCurvesGraphics::eDots);
    graphics.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    graphics.SetPositionsCount(Containers::GetIntAttribute(attributes, "positions_count", 1024));
    const CElementSize size(attributes);
    CGraphPublisher publisher(model, modelBuilder->GetExposure(), attributes);
    result = publisher.ExtraPixels(graphics, graphics.GetChangeNotifier()) && result;
    result = publisher.AntiAlias(graphics) && result;
    result = publisher.GraphStyle(graphics) && result;
    result = publisher.PositionsCount(graphics) && result;
    graphics.SetSize(size.size);
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && result;
}

// Draws the grid of a curve, so its axes come from the curve's view model and not from parameter
// information as in OnGrid. Only the extra pixels are published.
bool CSkinUIElementsHandler::OnCurveGrid(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new CGUICurveGridViewer(modelBuilder->GetModel().GetNotFoundCurve());
    ConnectPrefixedCurve(widget->GetViewModel(), attributes, nullptr);
    bool result = ApplyCurveAxisAttributes(widget->GetViewModel(), attributes, nullptr);
    CGridGraphics& graphics = widget->GetGridGraphics();
    ApplyGridAttributes(graphics, attributes, Unpacked(GetCurrentTextColor()));
    result = ApplyGridMarks(*this, graphics, attributes) && result;
    const CElementSize size(attributes);
    CGraphPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure(), attributes);
    result = publisher.ExtraPixels(graphics, graphics.GetChangeNotifier()) && result;
    graphics.SetSize(size.size);
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && result;
}

// Takes each axis from parameter information of its own, and either may be missing. Both start on
// the same placeholder.
bool CSkinUIElementsHandler::OnGrid(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    IConstParamInfo& info = modelBuilder->GetModel().GetNotFoundParam().GetInfo();
    auto* widget = new CGUIGrid(info, info);
    CGridGraphics& graphics = widget->GetGridGraphics();
    // Only the presence of the attribute counts, so an empty id still makes its axis connected and
    // keeps its lines enabled.
    const bool hasX = attributes.GetValue("x_param_info_id") != nullptr;
    const bool hasY = attributes.GetValue("y_param_info_id") != nullptr;
    // The axes' own results do not decide the element's.
    if (hasX)
    {
        ConnectParamInfo(widget->GetXConfig(), attributes, "x_");
        ApplyAxisAttributes(widget->GetXConfig(), attributes, "x_");
    }
    else
        graphics.SetXLinesEnabled(false);
    // Handled apart from x, so a grid with only "y_param_info_id" has its x lines switched off and
    // its y lines set up as usual.
    if (hasY)
    {
        ConnectParamInfo(widget->GetYConfig(), attributes, "y_");
        ApplyAxisAttributes(widget->GetYConfig(), attributes, "y_");
    }
    else
        graphics.SetYLinesEnabled(false);
    // A grid without either axis is reported as a warning only. It is still added to the layout,
    // and the element does not fail because of it.
    if (!hasX && !hasY && messageLog != nullptr)
        messageLog->AddMessage(Core::IMessageLog::eWarning,
                               (std::string(parser->GetCurrentElementName()) +
                                ", not connected to any parameter information (x or y)")
                                   .c_str(),
                               0);
    ApplyGridAttributes(graphics, attributes, Unpacked(GetCurrentTextColor()));
    const bool marked = ApplyGridMarks(*this, graphics, attributes);
    const CElementSize size(attributes);
    CGraphPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure(), attributes);
    const bool published = publisher.ExtraPixels(graphics, graphics.GetChangeNotifier());
    graphics.SetSize(size.size);
    // AddWidget comes first so that it runs whatever the two stored results are.
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && published &&
           marked;
}

// Labels the x axis of a curve. The curve's attributes are applied first, then the value format,
// the marks and the look of the text; no properties are published under the element's id.
bool CSkinUIElementsHandler::OnCurveXscale(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new CGUIXCurveRuler(modelBuilder->GetModel().GetNotFoundCurve());
    ConnectPrefixedCurve(widget->GetViewModel(), attributes, nullptr);
    bool result = ApplyCurveAxisAttributes(widget->GetViewModel(), attributes, nullptr);
    CGUIRulerGraphics& graphics = widget->GetRulerGraphics();
    result = ReadValueFormat(graphics.GetLabelText().GetValueToText(), attributes) && result;
    result = ApplyRulerMarks(*this, graphics, attributes) && result;
    graphics.SetColor(ReadColor(attributes, "color", Unpacked(GetCurrentTextColor())));
    graphics.SetMargin(SkinNumbers::ReadOffset(attributes, "h_margin", 0));
    graphics.SetTextCentered(IsAttributeEqual(attributes, "text_h_align", "center"));
    // The font belongs to the text style pushed at the top of this method. The pointer is
    // dereferenced unchecked, so a current font has to exist by now.
    graphics.SetFont(*GetCurrentFont());
    const CElementSize size(attributes);
    graphics.SetSize(size.size);
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && result;
}

// The counterpart of OnCurveXscale for the y axis: the margin and the text alignment are read from
// the attributes of the vertical direction, "v_margin" and "text_v_align".
bool CSkinUIElementsHandler::OnCurveYscale(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new CGUIYCurveRuler(modelBuilder->GetModel().GetNotFoundCurve());
    ConnectPrefixedCurve(widget->GetViewModel(), attributes, nullptr);
    bool result = ApplyCurveAxisAttributes(widget->GetViewModel(), attributes, nullptr);
    CGUIRulerGraphics& graphics = widget->GetRulerGraphics();
    ReadValueFormat(graphics.GetLabelText().GetValueToText(), attributes);
    result = ApplyRulerMarks(*this, graphics, attributes) && result;
    graphics.SetColor(ReadColor(attributes, "color", Unpacked(GetCurrentTextColor())));
    graphics.SetMargin(SkinNumbers::ReadOffset(attributes, "v_margin", 0));
    graphics.SetTextCentered(IsAttributeEqual(attributes, "text_v_align", "center"));
    graphics.SetFont(*GetCurrentFont());
    const CElementSize size(attributes);
    graphics.SetSize(size.size);
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && result;
}

// Labels parameter information instead of a curve. It differs from the curve rulers in two ways:
// the orientation selects which margin and alignment attributes are read, and the height comes
// from the label when the skin gives none.
bool CSkinUIElementsHandler::OnRuler(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    IConstParamInfo& info = modelBuilder->GetModel().GetNotFoundParam().GetInfo();
    auto* widget = new CGUIRuler(info);
    ConnectParamInfo(widget->GetConfig(), attributes, nullptr);
    bool result = ApplyAxisAttributes(widget->GetConfig(), attributes, nullptr);
    CGUIRulerGraphics& graphics = widget->GetRulerGraphics();
    ReadValueFormat(graphics.GetLabelText().GetValueToText(), attributes);
    result = ApplyRulerMarks(*this, graphics, attributes) && result;
    graphics.SetColor(ReadColor(attributes, "color", Unpacked(GetCurrentTextColor())));
    const int margin = SkinNumbers::ReadOffset(attributes, "margin", 0);
    const bool vertical = IsAttributeEqual(attributes, "orientation", "vertical");
    if (vertical)
        graphics.SetVertical(true);
    // "margin" serves as the default for the attribute of the chosen direction. With margin="4"
    // and h_margin="10", a horizontal ruler gets 10 and a vertical one, which looks for
    // "v_margin", gets 4.
    graphics.SetMargin(SkinNumbers::ReadOffset(attributes, vertical ? "v_margin" : "h_margin", margin));
    graphics.SetTextCentered(IsAttributeEqual(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
    graphics.SetFont(*GetCurrentFont());
    // Runs once the format, marks, orientation and font are set, and before GetSize, which picks
    // up the fitted height.
    graphics.FitHeightToLabel();
    const CElementSize given(attributes);
    Core::C2DPoint size = graphics.GetSize();
    // Only the given sides replace the fitted ones. With height="20" and no width, the height
    // becomes 20 and the width stays as the graphics reported it.
    if (given.width != -1)
        size.x = given.width;
    if (given.height != -1)
        size.y = given.height;
    graphics.SetSize(size);
    // The height is never left to the layout, because it is known by now, either from the skin or
    // from the label. The width is left to it when the skin gives none.
    return AddWidget(widget, attributes, false, size, given.width == -1, false, true) && result;
}

// Shows the range of one parameter as a blend between two colours, black to white unless the skin
// says otherwise. Nothing is published under the element's id.
bool CSkinUIElementsHandler::OnColorScale(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    IConstParamInfo& info = modelBuilder->GetModel().GetNotFoundParam().GetInfo();
    auto* widget = new CGUIColorScaleViewer(info);
    ConnectParamInfo(widget->GetConfig(), attributes, nullptr);
    const bool result = ApplyAxisAttributes(widget->GetConfig(), attributes, nullptr);
    CColorScaleGraphics& graphics = widget->GetColorScaleGraphics();
    graphics.SetLowColor(ReadColor(attributes, "low_color", Graphics::CColor(0, 0, 0)));
    graphics.SetHighColor(ReadColor(attributes, "high_color", Graphics::CColor(255, 255, 255)));
    // Only "vertical" changes the orientation; otherwise the graphics keeps the one it was created
    // with.
    if (IsAttributeEqual(attributes, "orientation", "vertical"))
        graphics.SetOrientation(1);
    const CElementSize size(attributes);
    graphics.SetSize(size.size);
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && result;
}

// Follows the same order as the curve graph but works on a surface, with z as a third axis, and
// draws through a drawer object. Smoothing can be set by attribute here but is not published as a
// property.
bool CSkinUIElementsHandler::OnSurfaceColormap2DPlot(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    auto* widget = new CGUISurfaceColorMap(modelBuilder->GetModel().GetNotFoundSurface());
    ConnectSurface(widget->GetSurfaceViewer(), attributes);
    bool result = ApplySurfaceAxisAttributes(widget->GetSurfaceViewer(), attributes, nullptr);
    CGUISurfaceColorMapDrawer& drawer = widget->GetDrawer();
    drawer.SetLowColor(ReadColor(attributes, "low_color", Graphics::CColor(0, 0, 0)));
    drawer.SetHighColor(ReadColor(attributes, "high_color", Graphics::CColor(255, 255, 255)));
    drawer.SetAntiAlias(!IsAttributeEqual(attributes, "anti_alias", "false"));
    drawer.SetSampleRate(Containers::GetFloatAttribute(attributes, "sample_rate", 1.0f));
    const CElementSize size(attributes);
    CGraphPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure(), attributes);
    // The drawer has a separate event for its extra pixels, and the two published values follow
    // that one.
    result = publisher.ExtraPixels(drawer, drawer.GetExtraPixelsChangedEvent()) && result;
    drawer.SetSize(size.size);
    return AddWidget(widget, attributes, false, size.size, size.width == -1, size.height == -1, true) && result;
}

} // namespace SkinEngine
} // namespace Zelvo
