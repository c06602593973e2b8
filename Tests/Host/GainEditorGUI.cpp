#include "GainEditorGUI.h"

#include "Zelvo/GUI/LightWidgets/GraphicsLightWidget.h"
#include "Zelvo/GUI/OSX/IsolationWidget.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/Graphics/ColorDrawer.h"

namespace TesselTest {

using Zelvo::Core::C2DPoint;
using Zelvo::GUI::LightWidgets::CGraphicsLightWidget;

namespace {

CGraphicsLightWidget* Patch(const Zelvo::Graphics::CColor& color, int x, int width)
{
    auto* drawing = new Zelvo::Graphics::CColorDrawer(color, true);
    auto* patch = new CGraphicsLightWidget(drawing, true);
    patch->SetPosition(C2DPoint(x, 0));
    patch->SetSize(C2DPoint(width, kGainEditorHeight));
    return patch;
}

} // namespace

struct CGainEditorGUI::CViews
{
    Zelvo::GUI::CIsolationWidget isolation;
    std::unique_ptr<Zelvo::GUI::CLightWidgetAdapter> host;
};

CGainEditorGUI::CGainEditorGUI() = default;

CGainEditorGUI::~CGainEditorGUI()
{
    Close();
}

bool CGainEditorGUI::Open(void* parentView)
{
    if (parentView == nullptr)
        return false;
    Close();
    views.reset(new CViews);
    views->isolation.SetSize(C2DPoint(kGainEditorWidth, kGainEditorHeight));
    if (!views->isolation.CreateInNative(parentView))
        return true;
    CGraphicsLightWidget* root = Patch(Zelvo::Graphics::CColor(220, 30, 30), 0, kGainEditorWidth);
    root->AddChild(Patch(Zelvo::Graphics::CColor(30, 30, 220), kGainEditorWidth / 2, kGainEditorWidth / 2), true);
    views->host.reset(new Zelvo::GUI::CLightWidgetAdapter(root, true));
    views->host->CreateInNativeView(views->isolation);
    return true;
}

void CGainEditorGUI::Close()
{
    views.reset();
}

void CGainEditorGUI::SetVisible(bool visible)
{
    if (views != nullptr)
        views->isolation.SetVisible(visible);
}

C2DPoint CGainEditorGUI::GetSize()
{
    return C2DPoint(kGainEditorWidth, kGainEditorHeight);
}

void* CGainEditorGUI::GetNativeHandle()
{
    return views != nullptr ? views->isolation.GetNativeHandle() : nullptr;
}

} // namespace TesselTest
