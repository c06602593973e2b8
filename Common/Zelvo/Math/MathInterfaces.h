#pragma once

#include "Zelvo/Serialization/DataStreams.h"

// The single-precision function objects of the system: a value, a curve and a
// surface. Every one is type-serializable (it reports its class identifier,
// writes and reads its own content) and clones itself, so a tree of them can
// be stored in a document, rebuilt through the object factory and copied by
// any holder that needs a private version.
//
// Evaluation is const and side-effect free; objects without state may be
// evaluated from several threads at once, objects with state are not
// synchronised. Clone never returns the object itself: the caller owns the
// copy and deletes it through the virtual destructor.

namespace Zelvo {
namespace Containers {
template <class V> class IConstValueIterator;
} // namespace Containers

namespace Math {

class IConstant : public virtual Serialization::ITypeSerializable
{
public:
    static const char* InterfaceID() { return "{EAD44198-7EE3-4880-BC12-476597EF40AA}"; }

    virtual ~IConstant() {}
    virtual float GetValue() const = 0;
    virtual IConstant* Clone() const = 0;
};

class IFunction : public virtual Serialization::ITypeSerializable
{
public:
    static const char* InterfaceID() { return "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"; }

    virtual ~IFunction() {}
    virtual float Evaluate(float x) const = 0;
    virtual IFunction* Clone() const = 0;
};

class IBinaryFunction : public virtual Serialization::ITypeSerializable
{
public:
    static const char* InterfaceID() { return "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"; }

    virtual ~IBinaryFunction() {}
    virtual float Evaluate(float x, float y) const = 0;
    virtual IBinaryFunction* Clone() const = 0;
};

// A function tree built from a formula, whose named parameters can be changed
// after building. I is IConstant, IFunction or IBinaryFunction.
//
// The setters return false for a null name, an unknown name or a name no node
// is bound to. A function handed to SetFunctionParameter or
// SetBinaryFunctionParameter stays the caller's: it is cloned once, the first
// bound node owns the clone and the others borrow it.
template <class I>
class TIParametrizedFunction
{
public:
    // The root of the tree; owned by the parametrized function.
    virtual I* GetFunction() = 0;
    virtual bool SetConstantParameter(const char* name, float value) = 0;
    virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;
    // New iterators over the parameter names; the caller owns them.
    virtual Containers::IConstValueIterator<const char*>* NewConstantParameterNamesIterator() = 0;
    virtual Containers::IConstValueIterator<const char*>* NewFunctionParameterNamesIterator() = 0;
    virtual Containers::IConstValueIterator<const char*>* NewBinaryFunctionParameterNamesIterator() = 0;
    virtual ~TIParametrizedFunction() {}
};

} // namespace Math
} // namespace Zelvo
