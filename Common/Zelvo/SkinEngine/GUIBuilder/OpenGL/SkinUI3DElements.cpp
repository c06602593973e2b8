// The 3D objects of a skin: XY curves, colour surfaces and grids added to the scene of the
// enclosing 3D view (or of the enclosing 3D object), with the attributes every 3D object shares
// and the properties they publish. They live with the OpenGL view, apart from the pure C++ skin
// GUI builder, so that programs without OpenGL link that builder alone.

#include "Zelvo/DataModel/GUIWidgets/OpenGL/3DObjects.h"
#include "Zelvo/GUI/OpenGL/3DObject.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIColors.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

using Containers::IConstNamedAttributes;
using SkinColors::ReadColor;
using SkinColors::Unpacked;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using GUI::OpenGL::I3DObject;

namespace {

typedef DataModel::Objects::IConstParamInfo IConstParamInfo;
typedef DataModel::Objects::CParamInfo CParamInfo;
template <class Owner, class T>
using TWritable = DataModel::TCaptureValueWrapper<Owner, IConstParamInfo, CParamInfo, T, T, Core::IEventProvider>;

// A count without bounds of its own: up to 2^31 as a float.
const float kLargestCount = 2147483648.0f;

// A writable property <id>.<suffix> without change event, when the element has an id and the
// skin refers to the name.
template <class Owner, class T, class Get, class Set>
bool PublishWritable(CPropertyPublisher& publisher, const IConstNamedAttributes& attributes, const char* suffix,
                     const CPropertyPublisher::CDescription& description, Owner& owner, Get get, Set set)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr || *id == 0)
        return true;
    const std::string name = std::string(id) + "." + suffix;
    return publisher.Publish<TWritable<Owner, T> >(name.c_str(), description, 0, &owner, get, set, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
}

// A 3D object element needs a 3D view (or a 3D object) around it.
bool Has3DParent(CSkinUIElementsHandler& handler)
{
    if (handler.GetCurrent3DObject() != nullptr)
        return true;
    if (handler.GetMessageLog() != nullptr)
        handler.GetMessageLog()->AddMessage(Core::IMessageLog::eError, "Cannot create 3D Object outside of a 3D Viewer",
                                            0);
    return false;
}

// Adds the object to the current 3D parent, which owns it from then on, pushes it and gives it
// the attributes every 3D object shares.
bool Place3DObject(CSkinUIElementsHandler& handler, I3DObject* object, const IConstNamedAttributes& attributes)
{
    handler.GetCurrent3DObject()->AddChild(object);
    handler.Push3DObject(object);
    return handler.Apply3DObjectAttributes(*object, attributes);
}

} // namespace

int CSkinUIElementsHandler::ReadDrawStyle(const IConstNamedAttributes& attributes, const char* prefix)
{
    const std::string name = std::string(prefix != nullptr ? prefix : "") + "draw_style";
    if (Containers::IsAttributeEqual(attributes, name.c_str(), "points"))
        return C3DColorSurface::ePoints;
    if (Containers::IsAttributeEqual(attributes, name.c_str(), "wireframe"))
        return C3DColorSurface::eWireframe;
    return C3DColorSurface::eSolid;
}

bool CSkinUIElementsHandler::Apply3DObjectAttributes(I3DObject& object, const IConstNamedAttributes& attributes)
{
    // The opacity is the alpha of the object's colours.
    object.SetOpacity(
        SkinNumbers::Bounded(Containers::GetFloatAttribute(attributes, "opacity", 1.0f), 0.0f, 1.0f, 1.0f));
    object.SetVisible(!Containers::IsAttributeEqual(attributes, "visible", "false"));
    object.SetPosition(SkinNumbers::ReadFinite(attributes, "x_position", 0.0f),
                       SkinNumbers::ReadFinite(attributes, "y_position", 0.0f),
                       SkinNumbers::ReadFinite(attributes, "z_position", 0.0f));
    CPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    const CPropertyPublisher::CDescription opacity = {DataModel::Objects::eParamTypeFloat, 0.0f, 1.0f,
                                                      object.GetOpacity(), nullptr, nullptr};
    bool result = PublishWritable<I3DObject, float>(publisher, attributes, "opacity", opacity, object,
                                                    &I3DObject::GetOpacity, &I3DObject::SetOpacity);
    const CPropertyPublisher::CDescription visible = {DataModel::Objects::eParamTypeBoolean, 0.0f, 1.0f,
                                                      object.IsVisible() ? 1.0f : 0.0f, nullptr, "false;true"};
    result = PublishWritable<I3DObject, bool>(publisher, attributes, "visible", visible, object,
                                              &I3DObject::IsVisible, &I3DObject::SetVisible) &&
             result;
    return result;
}

bool CSkinUIElementsHandler::OnXyCurves3D(const IConstNamedAttributes& attributes)
{
    if (!Has3DParent(*this))
        return false;
    ISkinModel& model = modelBuilder->GetModel();
    auto* object = new C3DXYZCurves(model.GetNotFoundCurve(), model.GetNotFoundCurve());
    bool result = Place3DObject(*this, object, attributes);
    ConnectPrefixedCurve(object->GetXCurveViewer(), attributes, "x_");
    ConnectPrefixedCurve(object->GetYCurveViewer(), attributes, "y_");
    result = ApplyCurveAxisAttributes(object->GetXCurveViewer(), attributes, "x_curve.") && result;
    result = ApplyCurveAxisAttributes(object->GetYCurveViewer(), attributes, "y_curve.") && result;
    object->SetColor(ReadColor(attributes, "color", Unpacked(GetCurrentTextColor())));
    object->SetPositionsCount(Containers::GetIntAttribute(attributes, "positions_count", 1024));
    CPropertyPublisher publisher(model, modelBuilder->GetExposure());
    const CPropertyPublisher::CDescription count = {DataModel::Objects::eParamTypeInteger, 0.0f, kLargestCount,
                                                    static_cast<float>(object->GetPositionsCount()), nullptr, nullptr};
    return PublishWritable<C3DXYZCurves, int>(publisher, attributes, "positions_count", count, *object,
                                              &C3DXYZCurves::GetPositionsCount, &C3DXYZCurves::SetPositionsCount) &&
           result;
}

bool CSkinUIElementsHandler::OnColorSurface3D(const IConstNamedAttributes& attributes)
{
    if (!Has3DParent(*this))
        return false;
    auto* object = new C3DColorSurface(modelBuilder->GetModel().GetNotFoundSurface());
    bool result = Place3DObject(*this, object, attributes);
    ConnectSurface(object->GetSurfaceViewer(), attributes);
    result = ApplySurfaceAxisAttributes(object->GetSurfaceViewer(), attributes, nullptr) && result;
    object->SetLowColor(ReadColor(attributes, "low_color", Graphics::CColor(0, 0, 0)));
    object->SetHighColor(ReadColor(attributes, "high_color", Graphics::CColor(255, 255, 255)));
    object->SetDrawStyle(ReadDrawStyle(attributes, nullptr));
    CPropertyPublisher publisher(modelBuilder->GetModel(), modelBuilder->GetExposure());
    // Published as the skin's names: "points" cannot be chosen here.
    const CPropertyPublisher::CDescription style = {DataModel::Objects::eParamTypeInteger, 1.0f, 2.0f,
                                                    static_cast<float>(object->GetDrawStyle()), nullptr,
                                                    "wireframe;solid"};
    return PublishWritable<C3DColorSurface, int>(publisher, attributes, "draw_style", style, *object,
                                                 &C3DColorSurface::GetDrawStyle, &C3DColorSurface::SetDrawStyle) &&
           result;
}

bool CSkinUIElementsHandler::OnGrid3D(const IConstNamedAttributes& attributes)
{
    if (!Has3DParent(*this))
        return false;
    IConstParamInfo& info = modelBuilder->GetModel().GetNotFoundParam().GetInfo();
    auto* object = new C3DGrid(info, info, info);
    bool result = Place3DObject(*this, object, attributes);
    DataModel::Controls::CParamViewerConfig* const axes[] = {&object->GetXConfig(), &object->GetYConfig(),
                                                             &object->GetZConfig()};
    const char* const prefixes[] = {"x_", "y_", "z_"};
    for (int axis = 0; axis < 3; ++axis)
    {
        result = ApplyAxisAttributes(*axes[axis], attributes, prefixes[axis]) && result;
        ConnectParamInfo(*axes[axis], attributes, prefixes[axis]);
    }
    return result;
}

} // namespace SkinEngine
} // namespace Zelvo
