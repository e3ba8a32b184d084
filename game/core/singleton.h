#pragma once
// The two bases of the game's long-lived services: Singleton<T> for plain objects made on first
// use, SingletonMono<T> (singleton_mono.h) for components on an object of their own that survives
// scene loads. Both report every instance they make to SingletonRegistry, so that a test or the
// headless runner can start the next run from fresh game state.

#include <memory>
#include <vector>

namespace game {

/// Every singleton instance made so far, newest last.
class SingletonRegistry {
public:
    /// Drops every Singleton<T> and SingletonMono<T> instance, newest first (a scene-object
    /// singleton's object is destroyed at once while its engine still runs). The next access
    /// makes a fresh one. Exists for tests and the headless runner only: the game itself never
    /// drops a singleton.
    static void ResetAll();

    /// Called by the bases when they have made an instance; `drop` forgets (and frees) it.
    static void Track(void (*drop)());

private:
    static std::vector<void (*)()>& Drops();
};

/// Base of a plain service made on its first use and kept until the process ends.
/// A class T that derives from it may keep its constructor private and befriend Singleton<T>.
template <class T> class Singleton {
public:
    /// The one instance of T, constructed with T's no-argument constructor at the first call.
    /// When the constructor throws, nothing is stored and the next call tries again.
    static T& Instance() {
        if (!s_instance) {
            s_instance.reset(new T());
            SingletonRegistry::Track(&Singleton::Drop);
        }
        return *s_instance;
    }
    /// True once the instance exists (tests use it to see that nothing made it).
    static bool HasInstance() { return s_instance != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static void Drop() { s_instance.reset(); }
    static inline std::unique_ptr<T> s_instance;
};

} // namespace game
