// The 3D view of a skin: an OpenGL view placed as a native widget, owning the scene its 3D object
// elements fill, with its viewpoint and scale ratios read from the element and published so that
// a skin can drive, show and save them. Registers the 3D elements with the skin GUI builder.

#include "Zelvo/DataModel/Objects/StringInfo.h"
#include "Zelvo/GUI/OpenGL/3DObject.h"
#include "Zelvo/GUI/OpenGL/OSX/GUI3DObjectViewer.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUIElementsHandler.h"
#include "Zelvo/SkinEngine/GUIBuilder/SkinUINumbers.h"
#include "Zelvo/SkinEngine/PublishedProperties.h"

#include <string>

namespace Zelvo {
namespace SkinEngine {

using Containers::IConstNamedAttributes;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::COpenGLWidgetBase;

namespace {

typedef DataModel::Objects::IConstParamInfo IConstParamInfo;
typedef DataModel::Objects::CParamInfo CParamInfo;
// A float that can be read and written through a pair of the view's accessors.
typedef DataModel::TCaptureValueWrapper<COpenGLWidget, IConstParamInfo, CParamInfo, float, float, Core::IEventProvider>
    CViewValue;
// A text that can only be read: its wrapper takes a getter and no setter.
typedef DataModel::TConstCaptureValueWrapper<COpenGLWidgetBase, DataModel::Objects::IConstStringInfo,
                                             DataModel::Objects::CStringInfo, const char*, Core::IEventProvider>
    CViewText;

// One published number of the view: its name after "<id>.", range, accessors and change event.
struct CViewNumber
{
    const char* suffix;
    float min;
    float max;
    float (COpenGLWidget::*get)() const;
    void (COpenGLWidget::*set)(float);
    // May be null, as it is for the ratios; the number is then published without a change event.
    Core::CEventProvider& (COpenGLWidget::*changed)();
};

// The bounds are those of the published parameter. No change event is given, so a change made
// directly on the view is not announced through these entries.
const CViewNumber kRatios[] = {
    {"x_ratio", 0.0f, 1.0f, &COpenGLWidget::GetScaleX, &COpenGLWidget::SetScaleX, nullptr},
    {"y_ratio", 0.0f, 1.0f, &COpenGLWidget::GetScaleY, &COpenGLWidget::SetScaleY, nullptr},
    {"z_ratio", 0.0f, 1.0f, &COpenGLWidget::GetScaleZ, &COpenGLWidget::SetScaleZ, nullptr},
};

// In the order they are published and noted persistent.
const CViewNumber kViewpoint[] = {
    {"transform.rx", -180.0f, 180.0f, &COpenGLWidget::GetRotationX, &COpenGLWidget::SetRotationX,
     &COpenGLWidget::GetRotationXEvent},
    {"transform.ry", -180.0f, 180.0f, &COpenGLWidget::GetRotationY, &COpenGLWidget::SetRotationY,
     &COpenGLWidget::GetRotationYEvent},
    {"transform.rz", -180.0f, 180.0f, &COpenGLWidget::GetRotationZ, &COpenGLWidget::SetRotationZ,
     &COpenGLWidget::GetRotationZEvent},
    {"transform.tx", -10.0f, 10.0f, &COpenGLWidget::GetPositionX, &COpenGLWidget::SetPositionX,
     &COpenGLWidget::GetPositionXEvent},
    {"transform.ty", -10.0f, 10.0f, &COpenGLWidget::GetPositionY, &COpenGLWidget::SetPositionY,
     &COpenGLWidget::GetPositionYEvent},
    {"transform.tz", -20.0f, 0.0f, &COpenGLWidget::GetPositionZ, &COpenGLWidget::SetPositionZ,
     &COpenGLWidget::GetPositionZEvent},
};

const struct
{
    const char* suffix;
    const char* (COpenGLWidgetBase::*get)() const;
} kTexts[] = {{"vendor", &COpenGLWidgetBase::GetVendor},
              {"renderer", &COpenGLWidgetBase::GetRenderer},
              {"version", &COpenGLWidgetBase::GetVersion}};

// Publishes the view's numbers, the viewpoint framed by the view's mouse gestures; notes as
// persistent the viewpoint numbers it publishes when asked to.
class CViewPublisher
{
public:
    // The model and the view are kept as plain pointers and must outlive this object. OnView3D
    // uses it as a local, after the view has been given its starting values.
    CViewPublisher(ISkinUIModelBuilder& model, const std::string& id, COpenGLWidget& view)
        : model(&model), publisher(model.GetModel(), model.GetExposure()), id(id), view(&view)
    {
    }

    // For an id "view" and the suffix "transform.rx" the published name is "view.transform.rx".
    // With gesture set, the begin and end events of the view's capture frame the changes, so one
    // drag can be taken as a single edit.
    bool Number(const CViewNumber& number, bool gesture, bool persistent)
    {
        const std::string name = id + "." + number.suffix;
        // Flags of 0 mean that the skin does not refer to the name, and such a name is not noted
        // as persistent even when the caller asks for it.
        const bool referenced = model->GetExposure().GetParamFlags(name.c_str()) != 0;
        Core::ICapture& capture = view->GetCapture();
        // The value the view has now becomes the description's default, which is why scale, home
        // viewpoint and ResetView must come before publishing.
        const CPropertyPublisher::CDescription description = {DataModel::Objects::eParamTypeFloat,
                                                              number.min,
                                                              number.max,
                                                              (view->*number.get)(),
                                                              nullptr,
                                                              nullptr};
        const bool result = publisher.Publish<CViewValue>(
            name.c_str(), description, 0, view, number.get, number.set, nullptr, nullptr,
            number.changed != nullptr ? &(view->*number.changed)() : nullptr,
            gesture ? &capture.GetBeginCaptureEvent() : nullptr, gesture ? &capture.GetEndCaptureEvent() : nullptr);
        if (referenced && persistent)
            model->AddPersistentId(name.c_str());
        return result;
    }

    // Registers a read-only text under the id and suffix. A name without flags counts as success
    // and creates no wrapper, so a skin that ignores these texts pays nothing for them.
    bool Text(const char* suffix, const char* (COpenGLWidgetBase::*get)() const)
    {
        const std::string name = id + "." + suffix;
        const int flags = model->GetExposure().GetStringFlags(name.c_str());
        if (flags == 0)
            return true;
        auto* wrapper = new CViewText(view, get, nullptr, nullptr, nullptr);
        wrapper->GetEditableInfo().SetName(name.c_str());
        return model->GetModel().RegisterString(name.c_str(), wrapper, flags, 1);
    }

private:
    ISkinUIModelBuilder* model;
    CPropertyPublisher publisher;
    std::string id;
    COpenGLWidget* view;
};

// The constructor of the static object below does the registration during static initialisation,
// with no call from elsewhere. RegisterOptionalElement must therefore work before the statics of
// other source files are sure to be constructed.
struct COptionalElements
{
    COptionalElements()
    {
        typedef CSkinUIElementsHandler H;
        H::RegisterOptionalElement("VIEW_3D", &H::OnView3D);
        H::RegisterOptionalElement("XY_CURVES_3D", &H::OnXyCurves3D);
        H::RegisterOptionalElement("COLOR_SURFACE_3D", &H::OnColorSurface3D);
        H::RegisterOptionalElement("GRID_3D", &H::OnGrid3D);
    }
} kOptionalElements;

} // namespace

// Builds the view in a fixed order: scene root, viewer, starting viewpoint, size, published
// properties, then placement as a native widget. A failure to publish or to apply an attribute
// makes the result false but does not stop the later steps.
bool CSkinUIElementsHandler::OnView3D(const IConstNamedAttributes& attributes)
{
    // Done before the nesting check, so the text style is pushed even when the element is refused.
    PushTextStyle(attributes);
    if (GetCurrent3DObject() != nullptr)
    {
        if (messageLog != nullptr)
            messageLog->AddMessage(Core::IMessageLog::eError, "Cannot instantiate a 3D viewer within another", 0);
        return false;
    }
    // Once pushed, the root is what GetCurrent3DObject returns: the 3D elements inside the view
    // add themselves to it, and a second view inside this one is refused by the check above.
    auto* root = new C3DCompositeObject;
    Push3DObject(root);
    auto* viewer = new CGUI3DObjectViewer(root);
    viewer->SetScaleX(SkinNumbers::ReadFinite(attributes, "x_ratio", 1.0f));
    viewer->SetScaleY(SkinNumbers::ReadFinite(attributes, "y_ratio", 1.0f));
    viewer->SetScaleZ(SkinNumbers::ReadFinite(attributes, "z_ratio", 1.0f));
    // These calls only set the home viewpoint; ResetView then brings the view to it. Without that
    // call the values read from the skin would not be the ones published below. By default the
    // scene is moved by -2 along z, within the published range of -20 to 0.
    viewer->SetHomePositionX(SkinNumbers::ReadFinite(attributes, "transform.tx", 0.0f));
    viewer->SetHomePositionY(SkinNumbers::ReadFinite(attributes, "transform.ty", 0.0f));
    viewer->SetHomePositionZ(SkinNumbers::ReadFinite(attributes, "transform.tz", -2.0f));
    viewer->SetHomeRotationX(SkinNumbers::ReadFinite(attributes, "transform.rx", 0.0f));
    viewer->SetHomeRotationY(SkinNumbers::ReadFinite(attributes, "transform.ry", 0.0f));
    viewer->SetHomeRotationZ(SkinNumbers::ReadFinite(attributes, "transform.rz", 0.0f));
    viewer->ResetView();
    // -1 marks a missing dimension. It becomes 0 in the size, and the matching flag tells
    // AddNativeWidget about it: a width of 300 without a height gives the size (300, 0) with the
    // flags false and true.
    const int width = SkinNumbers::ReadSize(attributes, "width", -1);
    const int height = SkinNumbers::ReadSize(attributes, "height", -1);
    const Core::C2DPoint size(width == -1 ? 0 : width, height == -1 ? 0 : height);
    viewer->SetSize(size);
    const bool persistent = Containers::IsAttributeEqual(attributes, "persistent_viewpoint", "true");

    bool result = true;
    const char* id = attributes.GetValue("id");
    // Without an id there is no name to publish under, so the view is still built but the skin
    // cannot drive or save it.
    if (id != nullptr && *id != 0)
    {
        CViewPublisher publisher(*modelBuilder, id, *viewer);
        // The ratios are neither framed by mouse gestures nor persistent, whatever
        // persistent_viewpoint says.
        for (const CViewNumber& ratio : kRatios)
            result = publisher.Number(ratio, false, false) && result;
        // Makes the skin aware of the same capture whose begin and end events are attached to the
        // viewpoint numbers below.
        skinUI->AddCaptureObject(&viewer->GetCapture());
        // The call stands to the left of &&, so one number that fails does not keep the following
        // ones from being published.
        for (const CViewNumber& number : kViewpoint)
            result = publisher.Number(number, true, persistent) && result;
        for (const auto& text : kTexts)
            result = publisher.Text(text.suffix, text.get) && result;
    }
    result = ApplyNativeWidgetAttributes(*viewer, attributes) && result;
    return AddNativeWidget(viewer, attributes, size, width == -1, height == -1, true) && result;
}

} // namespace SkinEngine
} // namespace Zelvo
