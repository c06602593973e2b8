#pragma once

// Holders through which objects change hands between components: a pointer travels together with
// the decision whether its holder deletes it. Containers that keep holders of any type see them
// through IVoid and IDestroy.

namespace Zelvo {
namespace Core {

// Lets an object of any type be destroyed through a base pointer.
class IDestroy
{
public:
    virtual ~IDestroy() {}
};

// An untyped view of a holder's object.
class IVoid : public virtual IDestroy
{
public:
    virtual const void* GetConst() const = 0;
    virtual void* Get() = 0;
};

// A pointer to a T (possibly null) with an ownership flag: 1 owns (the holder deletes the object
// through its virtual destructor), any other value borrows. Not copyable: two owning copies would
// delete the object twice; TOwnershipWithClone is the copyable form.
template <class T>
class TOwnership : public virtual IVoid
{
public:
    explicit TOwnership(T* object = nullptr, int ownership = 1)
        : object(object), ownership(ownership)
    {
    }
    TOwnership(const TOwnership&) = delete;
    TOwnership& operator=(const TOwnership&) = delete;
    ~TOwnership() override { Reset(nullptr, 1); }

    void Reset(T* newObject, int newOwnership = 1)
    {
        if (ownership == 1 && object != nullptr && object != newObject)
            delete object;
        object = newObject;
        ownership = newOwnership;
    }

    const void* GetConst() const override { return object; }
    void* Get() override { return const_cast<void*>(static_cast<const void*>(object)); }

    T* GetObject() const { return object; }
    int GetOwnership() const { return ownership; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }

private:
    T* object;
    int ownership;
};

// A holder whose copies hold, and own, clones of the object. T offers Clone, returning a new heap
// copy owned by the caller.
template <class T>
class TOwnershipWithClone : public TOwnership<T>
{
public:
    explicit TOwnershipWithClone(T* object = nullptr, int ownership = 1)
        : TOwnership<T>(object, ownership)
    {
    }
    TOwnershipWithClone(const TOwnershipWithClone& other)
        : TOwnership<T>(CloneOf(other), 1)
    {
    }
    TOwnershipWithClone& operator=(const TOwnershipWithClone& other)
    {
        if (this != &other)
            this->Reset(CloneOf(other), 1);
        return *this;
    }

private:
    static T* CloneOf(const TOwnershipWithClone& other)
    {
        T* source = other.GetObject();
        return source != nullptr ? source->Clone() : nullptr;
    }
};

// A first base that embeds one default-constructed T, so that it is built before the deriving
// class's other bases (which may be handed its address) and destroyed after them. N only tells
// several holders of one type apart.
template <class T, int N = 0>
class THolder
{
public:
    virtual ~THolder() {}

protected:
    T held;
};

// As THolder, with the T built from one reference argument (a control over the value it edits).
template <class T, int N = 0>
class TRefHolder
{
public:
    template <class A>
    explicit TRefHolder(A& argument)
        : held(argument)
    {
    }
    virtual ~TRefHolder() {}

protected:
    T held;
};

} // namespace Core
} // namespace Zelvo
