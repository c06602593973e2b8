#pragma once

// Keeps one Foundation autorelease pool for the life of a scope, so that code
// calling Foundation from any thread releases what it autoreleased when the
// scope ends (also when an exception leaves it). A plain C++ header: the pool
// itself is only touched by the Objective-C++ side.

namespace Zelvo {
namespace System {

class CAutoreleasePool
{
public:
    CAutoreleasePool() : pool(nullptr) { CreateAutoreleasePool(); }
    ~CAutoreleasePool() { ReleaseAutoreleasePool(); }

    CAutoreleasePool(const CAutoreleasePool&) = delete;
    CAutoreleasePool& operator=(const CAutoreleasePool&) = delete;

private:
    // GNUstep has no application framework to load here (Cocoa's
    // NSApplicationLoad); creating the pool is all there is to do.
    void CreateAutoreleasePool();
    void ReleaseAutoreleasePool();

    void* pool;
};

} // namespace System
} // namespace Zelvo
