// A stand-in plug-in bundle with the OS X layer linked in, as the deliverables link it.

#include "Isolation/CocoaBundleProbe.h"

#include "Zelvo/GUI/OSX/FileDialogs.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <AppKit/NSView.h>

#include <objc/runtime.h>

namespace {

const char* GetClassPrefix()
{
    static const Zelvo::Core::CCharString prefix = Zelvo::GUI::GetObjCClassPrefix();
    return prefix.GetString();
}

const char* MakeClass()
{
    return Zelvo::GUI::GetObjCClassName(Zelvo::GUI::GetFlippedViewClass([NSView class]));
}

int GetRegisteredCount()
{
    return Zelvo::GUI::CObjCClassRegistry::GetInstance().GetCount();
}

bool HoldsClass(const char* name)
{
    return Zelvo::GUI::CObjCClassRegistry::GetInstance().Find(name) != Nil;
}

template <class Dialog>
class CProbedDialog : public Dialog
{
public:
    using Dialog::GetPanel;
};

template <class Dialog>
SZelvoCocoaPanelProbe MakePanel()
{
    const Zelvo::System::CAutoreleasePool pool;
    const CProbedDialog<Dialog> dialog;
    id panel = static_cast<id>(dialog.GetPanel());
    if (panel == nil)
        return {nullptr, nullptr};
    Class cls = object_getClass(panel);
    Method ok = class_getInstanceMethod(cls, @selector(ok:));
    // The runtime keeps class names for the life of the process.
    return {class_getName(cls), ok != nullptr ? reinterpret_cast<const void*>(method_getImplementation(ok)) : nullptr};
}

SZelvoCocoaPanelProbe MakeOpenPanel()
{
    return MakePanel<Zelvo::GUI::Dialogs::CFileOpenDialog>();
}

SZelvoCocoaPanelProbe MakeSavePanel()
{
    return MakePanel<Zelvo::GUI::Dialogs::CFileSaveDialog>();
}

const SZelvoCocoaBundleProbe probe = {&GetClassPrefix, &MakeClass, &GetRegisteredCount, &HoldsClass,
                                      &MakeOpenPanel, &MakeSavePanel};

} // namespace

extern "C" __attribute__((visibility("default"))) const SZelvoCocoaBundleProbe* ZelvoCocoaBundleProbe(void)
{
    return &probe;
}
