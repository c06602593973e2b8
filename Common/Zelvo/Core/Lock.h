#pragma once

// The lock interface and its scoped taker. Every lock of the system is taken through a CAutoLock
// or in matching Lock/Unlock pairs within one function.

namespace Zelvo {
namespace Core {

class ILock
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() {}
};

class CAutoLock
{
public:
    explicit CAutoLock(ILock* lock) : lock(lock) { lock->Lock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;
    virtual ~CAutoLock() { lock->Unlock(); }

private:
    ILock* lock;
};

} // namespace Core
} // namespace Zelvo
