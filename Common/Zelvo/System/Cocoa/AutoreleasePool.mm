#include "Zelvo/System/Cocoa/AutoreleasePool.h"

#import <Foundation/NSAutoreleasePool.h>

namespace Zelvo {
namespace System {

void CAutoreleasePool::CreateAutoreleasePool()
{
    pool = [[NSAutoreleasePool alloc] init];
}

void CAutoreleasePool::ReleaseAutoreleasePool()
{
    [static_cast<NSAutoreleasePool*>(pool) release];
    pool = nullptr;
}

} // namespace System
} // namespace Zelvo
