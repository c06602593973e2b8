// The toolkit's platform operations answered by Cocoa, registered while the module loads.

#include "Zelvo/GUI/PlatformOperations.h"

#include "Zelvo/GUI/OSX/OSXGUIUtils.h"
#include "Zelvo/GUI/OSX/WidgetAdapter.h"

#import <AppKit/NSCursor.h>

namespace Zelvo {
namespace GUI {

namespace {

namespace Utils = OSXGUIUtils;

class COSXGUIPlatformOperations : public CNullGUIPlatformOperations
{
public:
    void* GetViewWindow(void* view) override { return Utils::GetViewWindow(view); }
    void* GetParentView(void* view) override { return Utils::GetParentView(view); }
    int GetChildViewCount(void* view) override { return Utils::GetChildViewCount(view); }
    void* GetChildView(void* view, int index) override { return Utils::GetChildView(view, index); }
    bool IsViewOpaque(void* view) override { return Utils::IsViewOpaque(view); }
    bool IsViewVisible(void* view) override { return Utils::IsViewVisible(view); }
    void SetViewVisible(void* view, bool visible) override { Utils::SetViewVisible(view, visible); }
    void SetViewEnabled(void* view, bool enabled) override { Utils::SetViewEnabled(view, enabled); }
    bool ViewHasFocus(void* view) override { return Utils::ViewHasFocus(view); }
    void SetViewFocus(void* view) override { Utils::SetViewFocus(view); }
    void ResignViewFocus(void* view) override { Utils::ResignViewFocus(view); }
    void BringViewToFront(void* view) override { Utils::BringViewToFront(view); }
    void PlaceViewAbove(void* view, void* sibling) override { Utils::PlaceViewAbove(view, sibling); }
    void RemoveView(void* view) override { Utils::RemoveView(view); }
    void SetViewParent(void* view, void* parent) override { Utils::SetViewParent(view, parent); }
    bool ViewHitTest(void* view, const Core::C2DPoint& point) override { return Utils::ViewHitTest(view, point); }
    Core::C2DPoint GetViewPosition(void* view) override { return Utils::GetViewPosition(view); }
    void SetViewPosition(void* view, const Core::C2DPoint& position) override { Utils::SetViewPosition(view, position); }
    void MoveViewBy(void* view, const Core::C2DPoint& offset) override { Utils::MoveViewBy(view, offset); }
    Core::C2DPoint GetViewScreenPosition(void* view) override { return Utils::GetViewScreenPosition(view); }
    Core::C2DPoint GetNativeViewSize(void* view) override { return Utils::GetNativeViewSize(view); }
    void SetNativeViewSize(void* view, const Core::C2DPoint& size) override { Utils::SetNativeViewSize(view, size); }
    IWidget* GetWidgetFromView(void* view) override { return Utils::GetWidgetFromView(view); }
    IWidget* AdaptView(void* view) override { return AdaptNative(view); }

    void* GetParentWindow(void* window) override { return Utils::GetParentWindow(window); }
    bool IsWindowVisible(void* window) override { return Utils::IsWindowVisible(window); }
    void ShowWindow(void* window, bool show) override { Utils::ShowWindow(window, show); }
    void SetWindowEnabled(void* window, bool enabled) override { Utils::EnableWindow(window, enabled); }
    bool IsWindowFullyOpaque(void* window) override { return Utils::IsWindowFullyOpaque(window); }
    void SetWindowAlpha(void* window, float alpha) override { Utils::SetWindowAlpha(window, alpha); }
    bool IsWindowKey(void* window) override { return Utils::IsWindowKey(window); }
    void MakeWindowKey(void* window) override { Utils::MakeWindowKey(window); }
    void ResignWindowKey(void* window) override { Utils::ResignWindowKey(window); }
    void ActivateWindow(void* window) override { Utils::ActivateWindow(window); }
    void SetWindowOnTopAndActivate(void* window) override { Utils::SetWindowOnTopAndActivate(window); }
    void SetWindowTitle(void* window, const char* title) override { Utils::SetWindowTitle(window, title); }
    Core::CCharString GetWindowTitle(void* window) override { return Utils::GetWindowTitle(window); }
    Core::C2DPoint GetWindowSize(void* window) override { return Utils::GetWindowSize(window); }
    void SetWindowSize(void* window, const Core::C2DPoint& size) override { Utils::SetWindowSize(window, size); }
    Core::C2DPoint GetWindowScreenPosition(void* window) override { return Utils::GetWindowScreenPosition(window); }
    void SetWindowPosition(void* window, const Core::C2DPoint& position) override
    {
        Utils::SetWindowPosition(window, position);
    }
    void MoveWindowBy(void* window, const Core::C2DPoint& offset) override { Utils::MoveWindowBy(window, offset); }
    Core::C2DRectangle GetWindowContentRect(void* window) override { return Utils::GetWindowContentRect(window); }
    void SetWindowContentView(void* window, void* view) override { Utils::SetWindowContentView(window, view); }
    void CloseWindow(void* window) override { Utils::CloseWindow(window); }
    IWindow* GetWindowFromHandle(void* window) override { return Utils::GetWindowFromHandle(window); }

    void* CreateStandardCursor(EStandardCursor cursor) override
    {
        if (!Utils::LoadApplicationFramework())
            return nullptr;
        return Utils::CreateSystemCursor(CursorId(cursor));
    }
    void* CreateCursorFromFile(const char* fileName) override { return Utils::CreateCursorFromFile(fileName); }
    void ReleaseCursor(void* cursor) override { Utils::ReleaseCursor(cursor); }
    void* GetCurrentCursor() override
    {
        return Utils::LoadApplicationFramework() ? Utils::GetCurrentCursor() : nullptr;
    }
    void SetCurrentCursor(void* cursor) override { Utils::SetCurrentCursor(cursor); }

    // Without the application (no display) the colours are the null set's and the mouse is at (0, 0).
    unsigned GetSystemTextColor(int index) override
    {
        if (!Utils::LoadApplicationFramework())
            return CNullGUIPlatformOperations::GetSystemTextColor(index);
        return Utils::GetSystemTextColor(index);
    }
    Core::C2DPoint GetMouseScreenPosition() override
    {
        return Utils::LoadApplicationFramework() ? Utils::GetMouseScreenPosition() : Core::C2DPoint();
    }
    void ScreenToView(void* view, Core::C2DPoint& point) override { Utils::ScreenToView(view, point); }

private:
    // The toolkit's cursor id of each standard cursor.
    static int CursorId(EStandardCursor cursor)
    {
        switch (cursor)
        {
        case ePointingHandCursor:
            return 1;
        case eCrosshairCursor:
            return 2;
        case eResizeUpCursor:
            return 4;
        case eResizeLeftRightCursor:
            return 5;
        case eResizeUpDownCursor:
            return 7;
        case eOperationNotAllowedCursor:
            return 10;
        case eIBeamCursor:
            return 12;
        case eOpenHandCursor:
            return 13;
        case eArrowCursor:
            break;
        }
        return 0;
    }
};

COSXGUIPlatformOperations operations;

// Runs at module load, before any widget or window reaches the platform.
const bool osxPlatformOperationsRegistered = (SetGUIPlatformOperations(&operations), true);

} // namespace

} // namespace GUI
} // namespace Zelvo
