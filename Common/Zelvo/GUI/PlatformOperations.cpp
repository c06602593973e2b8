/*
 * Keeps the one registered set of platform operations and the free functions that reach it. The
 * set is looked up afresh on every call, so a newly registered one takes effect at once. The
 * opacity and parenting functions first ask it for the toolkit object attached to a handle and
 * work through that object; if there is none, the raw handle goes to the set.
 */
#include "Zelvo/GUI/PlatformOperations.h"

#include "Zelvo/GUI/GUIInterfaces.h"

namespace Zelvo {
namespace GUI {

namespace {

CNullGUIPlatformOperations& NullOperations()
{
    static CNullGUIPlatformOperations operations;
    return operations;
}

// A function-local static, so that a platform layer registering from its own static initialiser
// finds it constructed whatever the order of initialisation.
IGUIPlatformOperations*& RegisteredOperations()
{
    static IGUIPlatformOperations* operations = nullptr;
    return operations;
}

} // namespace

void SetGUIPlatformOperations(IGUIPlatformOperations* operations)
{
    RegisteredOperations() = operations;
}

IGUIPlatformOperations& GetGUIPlatformOperations()
{
    IGUIPlatformOperations* operations = RegisteredOperations();
    // A null pointer stands for "nothing registered", so registering null is enough to bring the
    // null set back.
    return operations != nullptr ? *operations : NullOperations();
}

IWidget* WidgetOfView(void* view)
{
    return view != nullptr ? GetGUIPlatformOperations().GetWidgetFromView(view) : nullptr;
}

IWindow* WindowOfHandle(void* window)
{
    return window != nullptr ? GetGUIPlatformOperations().GetWindowFromHandle(window) : nullptr;
}

bool IsWindowOpaque(void* window)
{
    // For a toolkit window the alpha value is not consulted. A null handle finds no toolkit window
    // and falls through to the platform query.
    if (IWindow* toolkitWindow = WindowOfHandle(window))
        return !toolkitWindow->IsTransparent();
    return GetGUIPlatformOperations().IsWindowFullyOpaque(window);
}

void SetWindowOpacity(void* window, float opacity)
{
    if (IWindow* toolkitWindow = WindowOfHandle(window))
        toolkitWindow->SetOpacity(opacity);
    else
        GetGUIPlatformOperations().SetWindowAlpha(window, opacity);
}

void AttachView(void* view, void* parent)
{
    IWidget* widget = WidgetOfView(view);
    IWidget* parentWidget = WidgetOfView(parent);
    // SetParent needs a widget reference, so one toolkit widget of the two is not enough. A null
    // parent also takes the platform path, which then only removes the view.
    if (widget != nullptr && parentWidget != nullptr)
        widget->SetParent(*parentWidget);
    else
        GetGUIPlatformOperations().SetViewParent(view, parent);
}

void* GetCurrentCursor()
{
    return GetGUIPlatformOperations().GetCurrentCursor();
}

void SetCurrentCursor(void* cursor)
{
    GetGUIPlatformOperations().SetCurrentCursor(cursor);
}

} // namespace GUI
} // namespace Zelvo

namespace Zelvo {
namespace GUI {

unsigned GetSystemColor(int index)
{
    return GetGUIPlatformOperations().GetSystemTextColor(index) & 0xFFFFFFu;
}

Graphics::CColor ColorOfSystemColor(unsigned color)
{
    // Red sits in the low byte: 0x00336699 passes 0x99, 0x66 and 0x33, in that order.
    return Graphics::CColor(static_cast<unsigned char>(color & 0xFF), static_cast<unsigned char>(color >> 8 & 0xFF),
                            static_cast<unsigned char>(color >> 16 & 0xFF));
}

Core::C2DPoint GetMouseScreenPosition()
{
    return GetGUIPlatformOperations().GetMouseScreenPosition();
}

void ScreenToClient(void* view, Core::C2DPoint& point)
{
    GetGUIPlatformOperations().ScreenToView(view, point);
}

} // namespace GUI
} // namespace Zelvo
