#pragma once

// An ordered list that its own visitors may change while they walk it: a visit reads the element
// that follows only after the visitor returned, removals made during a visit only mark their
// element (freed when the outermost visit ends), and elements appended during a visit are visited
// by it. Event providers and the timer serializer keep their entries in one, because listeners
// and timer commands add and remove entries (their own included) while they are being called.
// Not thread-safe: one thread at a time.

#include <list>

namespace Zelvo {
namespace Core {

template <class T>
class TPassSafeList
{
public:
    void Append(const T& value) { nodes.push_back(CNode{value, false}); }

    // Visits the live elements in order; visit takes a T&.
    template <class F>
    void ForEach(F visit)
    {
        ++visitDepth;
        for (auto node = nodes.begin(); node != nodes.end(); ++node)
        {
            if (!node->removed)
                visit(node->value);
        }
        if (--visitDepth == 0)
            Sweep();
    }

    // Removes every live element that matches; returns how many.
    template <class P>
    int RemoveAll(P matches)
    {
        return Remove(matches, false);
    }

    // Removes the first live element that matches; returns whether there was one.
    template <class P>
    bool RemoveFirst(P matches)
    {
        return Remove(matches, true) != 0;
    }

    bool IsEmpty() const
    {
        for (const CNode& node : nodes)
        {
            if (!node.removed)
                return false;
        }
        return true;
    }

private:
    struct CNode
    {
        T value;
        bool removed;
    };

    template <class P>
    int Remove(P matches, bool firstOnly)
    {
        int count = 0;
        for (auto node = nodes.begin(); node != nodes.end();)
        {
            if (node->removed || !matches(node->value))
            {
                ++node;
                continue;
            }
            ++count;
            if (visitDepth > 0)
            {
                node->removed = true;
                ++node;
            }
            else
            {
                node = nodes.erase(node);
            }
            if (firstOnly)
                break;
        }
        return count;
    }

    void Sweep()
    {
        nodes.remove_if([](const CNode& node) { return node.removed; });
    }

    std::list<CNode> nodes;
    int visitDepth = 0;
};

} // namespace Core
} // namespace Zelvo
