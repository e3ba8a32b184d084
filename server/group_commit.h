#pragma once
// Commits in groups for request threads, each of which returns only once its own item is
// committed. A thread that finds no commit running commits its item at once, with any others
// waiting; one that arrives while a commit runs waits, and the next commit takes it along with
// every other that arrived meanwhile, so a burst costs a few commits. Each waiting thread is woken
// once: when the commit holding its item has run, or to run the next commit itself.

#include <cstddef>
#include <exception>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

namespace game::server {

template <class Item> class GroupCommit {
public:
    /// Commits `item` in a group and returns the message of the exception that failed the group,
    /// or nothing. `commit(const std::vector<Item*>&)` commits one group, or throws.
    template <class Commit> std::string Submit(Item& item, Commit&& commit) {
        Waiter self(&item);
        {
            std::lock_guard lock(m_mutex);
            m_waiting.push_back(&self);
            self.leads = !m_committing;
            m_committing = true;
        }
        if (!self.leads) {
            self.woken.acquire();
            if (!self.leads) return self.error;
        }
        std::vector<Waiter*> group;
        Waiter* next = nullptr;
        {
            std::lock_guard lock(m_mutex);
            group.swap(m_waiting);
        }
        std::vector<Item*> items;
        items.reserve(group.size());
        for (Waiter* w : group) items.push_back(w->item);
        std::string error;
        try {
            commit(items);
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown error";
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_waiting.empty())
                m_committing = false;
            else
                next = m_waiting.front();
        }
        // A waiter may be gone as soon as it is woken: everything it reads is written first.
        for (Waiter* w : group) {
            if (w == &self) continue;
            w->error = error;
            w->woken.release();
        }
        if (next) {
            next->leads = true;
            next->woken.release();
        }
        return error;
    }

    /// Threads whose items wait for a commit to take them.
    size_t waiting() const {
        std::lock_guard lock(m_mutex);
        return m_waiting.size();
    }

private:
    struct Waiter {
        explicit Waiter(Item* waiting) : item(waiting) {}
        Item* item;
        std::binary_semaphore woken{0};
        bool leads = false;
        std::string error;
    };

    mutable std::mutex m_mutex;
    std::vector<Waiter*> m_waiting;
    bool m_committing = false;
};

} // namespace game::server
