#pragma once

// A settings field that the audio thread reads, without a lock, while another thread may write
// it: every read sees one whole value, the old or the new. Nothing else is ordered by it, so a
// record of several fields may be read half old, half new, which the render tolerates.

#include <atomic>

namespace Zelvo {
namespace Audio {
namespace Plugin {

template <class T>
class TSharedField
{
    static_assert(std::atomic<T>::is_always_lock_free, "the audio thread must never wait on a field");

public:
    explicit TSharedField(T initial = T()) : value(initial) {}
    TSharedField(const TSharedField& other) : value(other.Get()) {}
    TSharedField& operator=(const TSharedField& other)
    {
        Set(other.Get());
        return *this;
    }

    T Get() const { return value.load(std::memory_order_relaxed); }
    void Set(T newValue) { value.store(newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
