#pragma once

// Treats any Cocoa view as a widget. A CWidgetAdapter adopts a view the toolkit did not make (a
// host application's view, a window's content view): it switches the view's class to a run-time
// subclass of the view's own class, so that the view reports its events, frame changes, focus and
// deallocation to the adapter, and records the pair in the module's table, through which the
// view's methods find the adapter. An adapter lives as long as its view: the view's dealloc gives
// the view its class back and deletes the adapter. At module unload the adapters still alive give
// their views back and are deleted, before the run-time classes go.
//
// AdaptNative is how the toolkit reaches the widget of any view. The table is locked (several
// plug-in instances of a bundle share it); adoption itself happens on the main thread.

#include "Zelvo/GUI/OSX/ObjectAdapterList.h"
#include "Zelvo/GUI/OSX/WidgetBase.h"

namespace Zelvo {
namespace GUI {

class CWidgetAdapter : public CWidgetBase, public IObjectAdapter
{
public:
    // Adopts the view, unless it already has a widget or is no view (the adapter then has none).
    explicit CWidgetAdapter(void* nativeObject);
    // Gives a view it still holds back first.
    ~CWidgetAdapter() override;

    // Gives the view its former class back and forgets it; the adapter stays registered.
    void Detach() override;

    void ReservedHook2() override {}
    void SetOffscreenType(int) override {}

protected:
    // Gives the view its class back, lets it go and deletes the adapter.
    void OnNativeDealloc(const Private::COSXNativeEvent& event) override;

private:
    // Class and table entry back to what they were before the adoption.
    void Restore();
};

// The widget of the view: its own, the adapter that adopted it, or a new adapter that the caller
// does not own. Null for null.
IWidget* AdaptNative(void* nativeView);

// The adapter that adopted the view, or null.
CWidgetAdapter* FindWidgetAdapter(void* nativeView);
// The number of adopted views.
int GetAdoptedViewCount();

} // namespace GUI
} // namespace Zelvo
