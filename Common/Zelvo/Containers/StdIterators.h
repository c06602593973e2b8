#pragma once

// The iterator interfaces over standard lists and hash maps. Each iterator
// borrows its container; a converter (or accessor) is a stateless policy
// whose static Get turns a container position into the element (or value)
// handed out. Iteration over a hash map follows bucket order, not insertion
// order. GoToNext at the end stays at the end.

#include "Zelvo/Containers/Iterators.h"
#include "Zelvo/Core/CharString.h"

namespace Zelvo {
namespace Containers {

// The element at the position, seen as the iterator's type.
struct TPointerToRefConverter
{
    template <class Position>
    static auto& Get(const Position& position) { return *position; }
};

// The object held by the ownership holder an element points to.
struct TOwnershipToRefConverter
{
    template <class Position>
    static auto& Get(const Position& position) { return *(*position)->GetObject(); }
};

// The key of a map entry as its text.
struct TStdPairFirstValueAccess
{
    template <class Position>
    static const char* Get(const Position& position) { return TextOf(position->first); }

private:
    static const char* TextOf(const char* text) { return text; }
    static const char* TextOf(const Core::CCharString& text) { return text.GetString(); }
    template <class S>
    static const char* TextOf(const S& text) { return text.c_str(); }
};

// Walks a container forward from its first element.
template <class Container, class Position>
class TStdPosition
{
public:
    explicit TStdPosition(Container& container) : container(&container), current(container.end()) {}

    bool IsEnd() const { return current == container->end(); }
    void GoToEnd() { current = container->end(); }
    void GoToFirst() { current = container->begin(); }
    void GoToNext()
    {
        if (!IsEnd())
            ++current;
    }

    Container* container;
    Position current;
};

template <class T, class Container, class Converter>
class TStdConstIterator : public virtual IConstIterator<T>
{
public:
    explicit TStdConstIterator(const Container& container) : position(container) {}

    bool IsEnd() const override { return position.IsEnd(); }
    void GoToEnd() override { position.GoToEnd(); }
    void GoToFirst() override { position.GoToFirst(); }
    void GoToNext() override { position.GoToNext(); }
    const T& GetCurrent() const override { return Converter::Get(position.current); }

private:
    TStdPosition<const Container, typename Container::const_iterator> position;
};

template <class T, class Container, class Converter>
class TStdIterator : public virtual IIterator<T>
{
public:
    explicit TStdIterator(Container& container) : position(container) {}

    bool IsEnd() const override { return position.IsEnd(); }
    void GoToEnd() override { position.GoToEnd(); }
    void GoToFirst() override { position.GoToFirst(); }
    void GoToNext() override { position.GoToNext(); }
    const T& GetCurrent() const override { return Converter::Get(position.current); }
    T& GetCurrent() override { return Converter::Get(position.current); }

protected:
    TStdPosition<Container, typename Container::iterator> position;
};

// Over a list, which can also be walked backwards.
template <class T, class Container, class Converter>
class TStd2WaysIterator : public TStdIterator<T, Container, Converter>, public virtual I2WaysIterator<T>
{
public:
    explicit TStd2WaysIterator(Container& container) : TStdIterator<T, Container, Converter>(container) {}

    void GoToLast() override
    {
        this->position.GoToEnd();
        if (!this->position.container->empty())
            --this->position.current;
    }

    void GoToPrevious() override
    {
        if (this->position.IsEnd())
            GoToLast();
        else if (this->position.current == this->position.container->begin())
            this->position.GoToEnd();
        else
            --this->position.current;
    }
};

template <class V, class Container, class Accessor>
class TStdConstValueIterator : public virtual IConstValueIterator<V>
{
public:
    explicit TStdConstValueIterator(const Container& container) : position(container) {}

    bool IsEnd() const override { return position.IsEnd(); }
    void GoToEnd() override { position.GoToEnd(); }
    void GoToFirst() override { position.GoToFirst(); }
    void GoToNext() override { position.GoToNext(); }
    V GetValue() const override { return Accessor::Get(position.current); }

private:
    TStdPosition<const Container, typename Container::const_iterator> position;
};

} // namespace Containers
} // namespace Zelvo
