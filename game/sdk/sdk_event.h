#pragma once
// A callback slot of the SDK bridge: a multicast event. The facade operation of a slot replaces
// its whole content with the one callback it is given (Set); handlers can also be added and
// removed one by one. The SDK manager closes a request after its final answer by removing its
// handler (or clearing the slot), so that a late or repeated answer reaches nobody.
//
// Handlers may set, add, remove or clear during a call: the call goes to the handlers that were
// there when it began and are still there when their turn comes.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

template <class... Args> class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    /// `changed` is told about every change (the bridge uses it to know that it holds state).
    explicit SdkEvent(void (*changed)() = nullptr) : m_changed(changed) {}

    /// Replaces every handler with `handler`; an empty handler leaves the slot empty (id 0).
    Id Set(Handler handler) {
        Clear();
        return handler ? Add(std::move(handler)) : 0;
    }
    Id Add(Handler handler) {
        if (!handler) return 0;
        Changed();
        m_entries.push_back(std::make_shared<Entry>(Entry{++m_lastId, std::move(handler), false}));
        return m_lastId;
    }
    void Remove(Id id) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                m_entries.erase(it);
                return;
            }
    }
    void Clear() {
        Changed();
        for (auto& e : m_entries) e->removed = true;
        m_entries.clear();
    }

    /// True while the slot holds a handler.
    explicit operator bool() const { return !m_entries.empty(); }
    size_t size() const { return m_entries.size(); }

    void operator()(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> now = m_entries;
        for (const auto& e : now)
            if (!e->removed) e->handler(args...);
    }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool removed;
    };
    void Changed() const {
        if (m_changed) m_changed();
    }

    void (*m_changed)();
    std::vector<std::shared_ptr<Entry>> m_entries;
    Id m_lastId = 0;
};

} // namespace game
