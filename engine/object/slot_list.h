#pragma once
// A list of pointers kept in the order they were added, with constant-time add and remove: each
// member keeps its own place in the list (a `uint32_t` of its own, kNone while it is not in it),
// and a removal leaves a hole that the walks skip and CompactIfSparse closes once holes are many.
//
//     SlotList<Component> m_updaters;           // in World
//     m_updaters.Add(c, c->m_updateSlot);
//     m_updaters.Remove(c->m_updateSlot);
//     for (size_t i = 0; i < m_updaters.size(); ++i)
//         if (Component* c = m_updaters[i]) c->Update();   // members added meanwhile are reached too

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

template <class T> class SlotList {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    /// Adds `item` at the end, unless its slot says it is in the list already.
    void Add(T* item, uint32_t& slot) {
        if (slot != kNone) return;
        slot = static_cast<uint32_t>(m_entries.size());
        m_entries.push_back({item, &slot});
    }
    /// Takes out the member whose slot this is; nothing when it is not in the list.
    void Remove(uint32_t& slot) {
        if (slot == kNone) return;
        m_entries[slot] = {};
        slot = kNone;
        ++m_holes;
    }

    /// Places, holes included; a hole reads as null.
    size_t size() const { return m_entries.size(); }
    T* operator[](size_t i) const { return m_entries[i].item; }
    size_t count() const { return m_entries.size() - m_holes; }
    bool empty() const { return count() == 0; }

    /// Closes the holes when they are a quarter of the list or more (so each removal costs
    /// constant time on average). Not while the list is being walked.
    void CompactIfSparse() {
        if (m_holes > 16 && m_holes * 4 >= m_entries.size()) Compact();
    }
    void Compact() {
        size_t to = 0;
        for (const Entry& e : m_entries) {
            if (!e.item) continue;
            *e.slot = static_cast<uint32_t>(to);
            m_entries[to++] = e;
        }
        m_entries.resize(to);
        m_holes = 0;
    }
    /// Empties the list, marking every member as out of it.
    void Clear() {
        for (const Entry& e : m_entries)
            if (e.item) *e.slot = kNone;
        m_entries.clear();
        m_holes = 0;
    }

private:
    struct Entry {
        T* item = nullptr;
        uint32_t* slot = nullptr;
    };
    std::vector<Entry> m_entries;
    size_t m_holes = 0;
};

} // namespace engine
