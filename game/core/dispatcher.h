#pragma once
// The event bus. A sender names an event and hands over one payload (or none); every observer
// registered for that name is called at once, in the order of registration, before Notify
// returns. A registration is keyed by (event name, observer object):
//
//     Dispatcher::Instance().AddObserver(gameObject(), "StartGame", [this](const PayloadPtr&) { StartGame();
//     }); Dispatcher::Instance().Notify("StartGame"); Dispatcher::Instance().RemoveObserver(gameObject(),
//     "StartGame");  // in OnDestroy
//
// Observers remove their own registrations when their object goes: the bus does not notice.

#include "game/core/event_payload.h"
#include "game/core/singleton.h"

#include "engine/object/handle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Dispatcher final : public Singleton<Dispatcher> {
public:
    /// A single number; its meaning depends on the event.
    class Param final : public EventPayload {
    public:
        int32_t intValue = 0;
        /// A new Param holding `value`.
        static std::shared_ptr<Param> Of(int32_t value);
    };

    /// Called with the event's payload, which may be empty.
    using Callback = std::function<void(const PayloadPtr& param)>;
    /// Sees every Notify (name and payload) before its observers are called.
    using Monitor = std::function<void(std::string_view name, const PayloadPtr& param)>;

    /// The bus (the same as Instance()).
    static Dispatcher& getInstance() { return Instance(); }

    /// Registers `callback` for `name` under the observer object `go`, after the registrations
    /// already there. Throws DuplicateObserverError when `go` is already registered for `name`
    /// (the first registration stays), and std::invalid_argument for an empty handle.
    void AddObserver(engine::ObjRef go, std::string_view name, Callback callback);
    /// Ends the registration of `go` for `name`; nothing when there is none.
    void RemoveObserver(engine::ObjRef go, std::string_view name);
    /// Drops every registration of every name.
    void RemoveAllObserver();
    /// Calls every observer of `name` with `param`. The observers are taken before the first call:
    /// registrations added during the walk are first called at the next Notify, and one removed
    /// during the walk is still called in this one. An error thrown by a callback ends the walk
    /// and reaches the caller.
    void Notify(std::string_view name, PayloadPtr param = nullptr);

    /// For tests and the headless runner's trace: adds a process-wide monitor of every event
    /// sent (whether observed or not) and returns its id. Monitors outlive the bus instance.
    static int AddMonitor(Monitor monitor);
    static void RemoveMonitor(int id);

private:
    friend class Singleton<Dispatcher>;
    Dispatcher() = default;

    struct Registration {
        engine::ObjRef observer;
        Callback callback;
    };
    static std::map<int, Monitor>& Monitors();

    // Event name to its registrations in calling order. A name stays once entered.
    std::map<std::string, std::vector<Registration>, std::less<>> m_mapCallback;
};

} // namespace game
