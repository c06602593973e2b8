#pragma once

// A process-wide object shared by reference count: every holder that acquires counts one user;
// the first creates the instance and the last one destroyed deletes it. Holders may acquire and
// release from any thread: the shared count and instance change under a lock of type L shared by
// all holders of the same T and L. (The plug-in model's shared message loop is one.) A holder's
// own acquired mark may be read from any thread (GetInstance), while another acquires.

#include <atomic>

namespace Zelvo {
namespace Core {

template <class T, class L>
class TSingletonInstance
{
public:
    TSingletonInstance() : acquired(false) {}
    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    virtual ~TSingletonInstance()
    {
        if (!acquired.load(std::memory_order_acquire))
            return;
        CShared& shared = Shared();
        shared.lock.Lock();
        if (--shared.count == 0)
        {
            delete shared.instance;
            shared.instance = nullptr;
        }
        shared.lock.Unlock();
    }

    // Counts this holder once, on its first call; returns the shared instance.
    T* Acquire()
    {
        CShared& shared = Shared();
        shared.lock.Lock();
        if (!acquired.load(std::memory_order_relaxed))
        {
            acquired.store(true, std::memory_order_release);
            if (shared.count++ == 0)
                shared.instance = Create();
        }
        T* instance = shared.instance;
        shared.lock.Unlock();
        return instance;
    }

    // The shared instance while this holder has acquired it, else null.
    T* GetInstance()
    {
        return acquired.load(std::memory_order_acquire) ? Acquire() : nullptr;
    }

    // How many holders count now, whatever thread they are on.
    static int GetUserCount()
    {
        CShared& shared = Shared();
        shared.lock.Lock();
        const int count = shared.count;
        shared.lock.Unlock();
        return count;
    }

protected:
    virtual T* Create() { return new T(); }

private:
    struct CShared
    {
        L lock;
        int count = 0;
        T* instance = nullptr;
    };

    static CShared& Shared()
    {
        static CShared shared;
        return shared;
    }

    std::atomic<bool> acquired;
};

} // namespace Core
} // namespace Zelvo
