// A stand-in plug-in bundle with the OS X layer linked in, as the deliverables link it.

#include "Isolation/CocoaBundleProbe.h"

#include "Zelvo/GUI/OSX/ObjCClasses.h"

#import <AppKit/NSView.h>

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

const SZelvoCocoaBundleProbe probe = {&GetClassPrefix, &MakeClass, &GetRegisteredCount};

} // namespace

extern "C" __attribute__((visibility("default"))) const SZelvoCocoaBundleProbe* ZelvoCocoaBundleProbe(void)
{
    return &probe;
}
