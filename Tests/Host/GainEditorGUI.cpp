/*
 * Builds a two-colour picture in a native parent view and turns a vertical drag on its right half
 * into edits of a gain parameter. Open sets up an isolation view, then a tree of light widgets
 * inside it; the drag area hands mouse events to its target, which writes to the parameter. The
 * parameter is passed on while the widgets are built, so one set after Open has no effect until
 * the next Open.
 */
#include "GainEditorGUI.h"

#include "AAX/Parameter.h"
#include "Zelvo/GUI/EventInterfaces.h"
#include "Zelvo/GUI/InputTargets.h"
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

class CGainEditorGUI::CDragArea : public CGraphicsLightWidget
{
public:
    CDragArea(AAX_CParameter<float>* gain, int x, int width)
        : CGraphicsLightWidget(new Zelvo::Graphics::CColorDrawer(Zelvo::Graphics::CColor(30, 30, 220), true), true),
          target(gain)
    {
        SetPosition(C2DPoint(x, 0));
        SetSize(C2DPoint(width, kGainEditorHeight));
    }

    Zelvo::GUI::IMouseTarget& GetMouseHandler() override { return target; }

private:
    class CTarget : public Zelvo::GUI::CMouseTarget
    {
    public:
        explicit CTarget(AAX_CParameter<float>* gain) : CMouseTarget(nullptr), gain(gain) {}

        // Touch and Release are paired through dragging: a second press during a drag is ignored,
        // and without a parameter no gesture starts.
        void OnLeftButtonDown(const Zelvo::GUI::IMouseEvent& event) override
        {
            if (gain == nullptr || dragging)
                return;
            dragging = true;
            startY = event.GetPosition().y;
            startValue = gain->GetValue();
            gain->Touch();
        }
        void OnMouseDrag(const Zelvo::GUI::IMouseEvent& event) override
        {
            // Worked out from the start of the gesture, not from the last move, so rounding can't
            // add up: from 0 dB at y 60, moving to y 54 asks for 6 dB.
            if (dragging)
                gain->SetValue(startValue + static_cast<float>(startY - event.GetPosition().y));
        }
        void OnLeftButtonUp(const Zelvo::GUI::IMouseEvent&) override
        {
            if (!dragging)
                return;
            dragging = false;
            gain->Release();
        }

    private:
        AAX_CParameter<float>* gain;
        bool dragging = false;
        int startY = 0;
        float startValue = 0.0f;
    };

    CTarget target;
};

struct CGainEditorGUI::CViews
{
    // Members are destroyed in reverse order, so the widget host goes before the isolation view it
    // was created in. Keep the two in this order.
    Zelvo::GUI::CIsolationWidget isolation;
    std::unique_ptr<Zelvo::GUI::CLightWidgetAdapter> host;
};

// Defined here, where CViews is complete, as the unique_ptr in the header needs.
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
    root->AddChild(new CDragArea(gain, kGainEditorWidth / 2, kGainEditorWidth / 2), true);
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
