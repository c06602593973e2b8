#pragma once

// The interfaces through which every component hands out a sequence of
// things: a count, indexed read-only or writable objects, indexed values.
// Components exchange these, never concrete containers. Indexes are not
// checked: callers keep them in [0, GetCount()).
//
// The counted interfaces derive virtually from IConstCount, so a class that
// implements several of them has a single GetCount.

namespace Zelvo {
namespace Containers {

class IConstCount
{
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() {}
};

class ICount : public virtual IConstCount
{
public:
    // What happens to elements beyond the new count is the implementer's.
    virtual void SetCount(int count) = 0;
};

template <class I>
class IConstVector : public virtual IConstCount
{
public:
    virtual const I& GetAt(int index) const = 0;
};

template <class I>
class IVector : public virtual IConstVector<I>
{
public:
    using IConstVector<I>::GetAt;
    virtual I& GetAt(int index) = 0;
};

template <class V>
class IConstValueVector : public virtual IConstCount
{
public:
    virtual V GetValue(int index) const = 0;
};

template <class V>
class IValueVector : public virtual IConstValueVector<V>
{
public:
    virtual void SetValue(int index, V value) = 0;
};

} // namespace Containers
} // namespace Zelvo
