#pragma once
// The children of a transform, or the root objects of the world, in sibling order. Adding at the
// end and removing cost constant time: a removal leaves a hole, closed the next time the list is
// read, so that a scene of many objects is torn down in time proportional to its size.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Transform;

class SiblingList {
public:
    void Append(Transform* t);
    void Remove(Transform* t);
    /// Puts `t` (not in the list) at `index` among the present members.
    void Insert(Transform* t, size_t index);
    size_t IndexOf(const Transform* t) const;

    const std::vector<Transform*>& items() const {
        if (m_holes > 0) Compact();
        return m_items;
    }
    size_t size() const { return m_items.size() - m_holes; }
    bool empty() const { return m_items.empty(); }
    /// The last member (the list ends with a member whenever it is not empty).
    Transform* back() const { return m_items.back(); }

private:
    void Compact() const;

    mutable std::vector<Transform*> m_items;
    mutable size_t m_holes = 0;
};

} // namespace engine
