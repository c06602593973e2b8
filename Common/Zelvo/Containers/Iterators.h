#pragma once

// Iterator interfaces handed out by containers (named attributes, object
// dictionaries, widget children). A new iterator stands at the end: call
// GoToFirst, then read while IsEnd is false, calling GoToNext. The caller
// deletes the iterator; the container must not change while it is in use.

namespace Zelvo {
namespace Containers {

template <class T>
class IConstIterator
{
public:
    virtual bool IsEnd() const = 0;
    virtual void GoToEnd() = 0;
    virtual void GoToFirst() = 0;
    virtual void GoToNext() = 0;
    virtual const T& GetCurrent() const = 0;
    virtual ~IConstIterator() {}
};

template <class T>
class IIterator : public virtual IConstIterator<T>
{
public:
    using IConstIterator<T>::GetCurrent;
    virtual T& GetCurrent() = 0;
};

template <class T>
class TIConst2WaysIterator : public virtual IConstIterator<T>
{
public:
    virtual void GoToLast() = 0;
    // From the first element to the end, from the end to the last element.
    virtual void GoToPrevious() = 0;
};

template <class T>
class I2WaysIterator : public virtual IIterator<T>, public virtual TIConst2WaysIterator<T>
{
};

template <class V>
class IConstValueIterator
{
public:
    virtual bool IsEnd() const = 0;
    virtual void GoToEnd() = 0;
    virtual void GoToFirst() = 0;
    virtual void GoToNext() = 0;
    virtual V GetValue() const = 0;
    virtual ~IConstValueIterator() {}
};

} // namespace Containers
} // namespace Zelvo
