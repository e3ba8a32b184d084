/*
 * Keeps an ordered list in which each member stores its own slot, so it is found without a search.
 * Remove leaves null holes; items() closes them and renumbers the slots before anything is read by
 * position.
 */
#include "engine/object/sibling_list.h"

#include "engine/object/transform.h"

namespace engine {

void SiblingList::Append(Transform* t) {
    t->m_siblingSlot = static_cast<uint32_t>(m_items.size());
    m_items.push_back(t);
}

void SiblingList::Remove(Transform* t) {
    const size_t slot = t->m_siblingSlot;
    // A removed member keeps its old slot number, so the entry itself must be compared to tell
    // whether t is in this list.
    if (slot >= m_items.size() || m_items[slot] != t) return;
    m_items[slot] = nullptr;
    ++m_holes;
    // Removing from the end (as a whole world is torn down) leaves no hole behind.
    while (!m_items.empty() && !m_items.back()) {
        m_items.pop_back();
        --m_holes;
    }
}

void SiblingList::Insert(Transform* t, size_t index) {
    // Closes the holes first, so that index counts present members only.
    items();
    if (index > m_items.size()) index = m_items.size();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), t);
    for (size_t i = index; i < m_items.size(); ++i) m_items[i]->m_siblingSlot = static_cast<uint32_t>(i);
}

size_t SiblingList::IndexOf(const Transform* t) const {
    items();
    return t->m_siblingSlot < m_items.size() && m_items[t->m_siblingSlot] == t ? t->m_siblingSlot
                                                                               : m_items.size();
}

void SiblingList::Compact() const {
    size_t to = 0;
    for (Transform* t : m_items) {
        if (!t) continue;
        t->m_siblingSlot = static_cast<uint32_t>(to);
        m_items[to++] = t;
    }
    m_items.resize(to);
    m_holes = 0;
}

} // namespace engine
