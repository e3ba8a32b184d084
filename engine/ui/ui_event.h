#pragma once
// A list of listeners that a widget calls when something happens to it (a click, a new value).
// Listeners added while the event is being sent are called from the next send on; removing one
// while it is being sent does not stop that send.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the returned id removes it again.
    int AddListener(Listener listener) {
        m_listeners.push_back({++m_lastId, std::move(listener)});
        return m_lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    /// Calls every listener in the order they were added. An exception ends the send.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = m_listeners;
        for (const Entry& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    int m_lastId = 0;
};

} // namespace engine
