#pragma once

// A built formula whose free names stay adjustable: TParametrizedFunction owns the root of the
// tree and lists, by name, the tree's parameter nodes of three kinds. A constant parameter is a
// constant node (0 until set); a function parameter is a CFunctionProxy, which forwards to the
// identity until set; a binary-function parameter is a CBinaryFunctionProxy, which forwards to the
// average of its two arguments until set. Setting a name sets every node of that name at once; the
// tree shows it at its next evaluation, without being rebuilt.
//
// A function handed to a setter stays the caller's: one clone is made, the first node of the name
// owns it and the others borrow it; the clone replaced by a later setting is deleted once, by its
// owner. The clone is made before anything is released, so a parameter's current function may be
// passed in.
//
// Lifecycle: created empty by a formula entry point, filled by the parametrized builders during
// one walk (the Add... operations, in the order the names occur in the text), then given its root
// by SetFunction. A walk that fails leaves lists that may name nodes it destroyed again: such an
// object is only deleted. The lists do not own their nodes; the root's tree does. Not
// synchronised: it lives on the thread that parses and its owner's.

#include "Zelvo/Containers/StdIterators.h"
#include "Zelvo/Core/CharString.h"
#include "Zelvo/CoreUtilities/TextHelpers.h"
#include "Zelvo/Math/Constants.h"
#include "Zelvo/Math/MathInterfaces.h"
#include "Zelvo/Math/Proxies.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The constant node of each kind of formula.
template <class I>
struct TConstantParameterNode;

template <>
struct TConstantParameterNode<Zelvo::Math::IConstant>
{
    typedef Zelvo::Math::CConstant Type;
};

template <>
struct TConstantParameterNode<Zelvo::Math::IFunction>
{
    typedef Zelvo::Math::CConstantFunction Type;
};

template <>
struct TConstantParameterNode<Zelvo::Math::IBinaryFunction>
{
    typedef Zelvo::Math::CConstantBinaryFunction Type;
};

template <class I>
class TParametrizedFunction : public virtual Zelvo::Math::TIParametrizedFunction<I>
{
public:
    typedef typename TConstantParameterNode<I>::Type CConstantNode;

    TParametrizedFunction() = default;
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;
    // Deletes the root with every node and function copy in its tree; the lists never read them.
    ~TParametrizedFunction() override = default;

    I* GetFunction() override { return root.get(); }

    bool SetConstantParameter(const char* name, float value) override
    {
        const std::vector<CConstantNode*>* nodes = Find(constantParameters, name);
        if (nodes == nullptr)
            return false;
        for (CConstantNode* node : *nodes)
            node->SetValue(value);
        return true;
    }

    bool SetFunctionParameter(const char* name, const Zelvo::Math::IFunction& function) override
    {
        return ShareCopy(Find(functionParameters, name), function);
    }

    bool SetBinaryFunctionParameter(const char* name, const Zelvo::Math::IBinaryFunction& function) override
    {
        return ShareCopy(Find(binaryFunctionParameters, name), function);
    }

    Zelvo::Containers::IConstValueIterator<const char*>* NewConstantParameterNamesIterator() override
    {
        return NewNamesIterator(constantParameters);
    }

    Zelvo::Containers::IConstValueIterator<const char*>* NewFunctionParameterNamesIterator() override
    {
        return NewNamesIterator(functionParameters);
    }

    Zelvo::Containers::IConstValueIterator<const char*>* NewBinaryFunctionParameterNamesIterator() override
    {
        return NewNamesIterator(binaryFunctionParameters);
    }

    // Deletes the root held so far and takes ownership of the new one (which must differ).
    void SetFunction(I* newRoot) { root.reset(newRoot); }

    // Lists a node the walk placed in the tree, after the nodes of the same name listed before.
    void AddConstantParameter(const char* name, CConstantNode* node) { constantParameters[name].push_back(node); }
    void AddFunctionParameter(const char* name, Zelvo::Math::CFunctionProxy* proxy)
    {
        functionParameters[name].push_back(proxy);
    }
    void AddBinaryFunctionParameter(const char* name, Zelvo::Math::CBinaryFunctionProxy* proxy)
    {
        binaryFunctionParameters[name].push_back(proxy);
    }

private:
    // Ordered with a transparent comparison, so that a lookup by a C string builds no key: setting
    // a constant parameter allocates nothing.
    template <class Node>
    using TParameterMap = std::map<std::string, std::vector<Node*>, std::less<> >;

    // The nodes of a name; null for a null or unknown name and for a name without nodes.
    template <class Node>
    static const std::vector<Node*>* Find(const TParameterMap<Node>& map, const char* name)
    {
        if (name == nullptr)
            return nullptr;
        const auto found = map.find(name);
        if (found == map.end() || found->second.empty())
            return nullptr;
        return &found->second;
    }

    template <class Proxy, class F>
    static bool ShareCopy(const std::vector<Proxy*>* proxies, const F& function)
    {
        if (proxies == nullptr)
            return false;
        F* copy = function.Clone();
        int ownership = 1;
        for (Proxy* proxy : *proxies)
        {
            proxy->SetFunction(copy, ownership);
            ownership = 0;
        }
        return true;
    }

    template <class Node>
    static Zelvo::Containers::IConstValueIterator<const char*>* NewNamesIterator(const TParameterMap<Node>& map)
    {
        return new Zelvo::Containers::TStdConstValueIterator<const char*, TParameterMap<Node>,
                                                             Zelvo::Containers::TStdPairFirstValueAccess>(map);
    }

    TParameterMap<CConstantNode> constantParameters;
    TParameterMap<Zelvo::Math::CFunctionProxy> functionParameters;
    TParameterMap<Zelvo::Math::CBinaryFunctionProxy> binaryFunctionParameters;
    std::unique_ptr<I> root;
};
