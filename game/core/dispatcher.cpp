/*
 * Delivers named events synchronously: registrations sit in one list per name, and a send runs the
 * monitors, then the observers, on the caller's stack. Callbacks may add, remove and send in turn,
 * because a send works from copies taken before its first call. The monitors live in a
 * function-local static, apart from the bus instance.
 */
#include "game/core/dispatcher.h"

#include "engine/object/game_object.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {
std::string Describe(const engine::ObjRef& go) {
    if (engine::GameObject* obj = go.Get()) return "the object '" + obj->Path() + "'";
    return "a destroyed object";
}
} // namespace

std::shared_ptr<Dispatcher::Param> Dispatcher::Param::Of(int32_t value) {
    auto p = std::make_shared<Param>();
    p->intValue = value;
    return p;
}

void Dispatcher::AddObserver(engine::ObjRef go, std::string_view name, Callback callback) {
    if (go.serial() == 0)
        throw std::invalid_argument("an observer of the event \"" + std::string(name) + "\" needs an object");
    auto it = m_mapCallback.find(name);
    // The map's std::less<> lets find take a string_view as it is; a std::string is built just for
    // a new name.
    if (it == m_mapCallback.end())
        it = m_mapCallback.emplace(std::string(name), std::vector<Registration>{}).first;
    auto& list = it->second;
    // Compares the object alone, so a different callback for the same object and name is refused
    // too.
    if (std::any_of(list.begin(), list.end(), [&](const Registration& r) { return r.observer == go; }))
        throw DuplicateObserverError(Describe(go) + " is already registered for the event \"" +
                                     std::string(name) + "\"");
    list.push_back({go, std::move(callback)});
}

void Dispatcher::RemoveObserver(engine::ObjRef go, std::string_view name) {
    auto it = m_mapCallback.find(name);
    if (it == m_mapCallback.end()) return;
    std::erase_if(it->second, [&](const Registration& r) { return r.observer == go; });
}

void Dispatcher::RemoveAllObserver() {
    m_mapCallback.clear();
}

void Dispatcher::Notify(std::string_view name, PayloadPtr param) {
    if (!Monitors().empty()) {
        const std::map<int, Monitor> monitors = Monitors();
        for (const auto& [id, monitor] : monitors) monitor(name, param);
    }
    // Looked up after the monitors have run, since one of them may have changed the map.
    auto it = m_mapCallback.find(name);
    if (it == m_mapCallback.end()) return;
    // Callbacks may add and remove registrations (their own too) and send further events.
    std::vector<Callback> walk;
    walk.reserve(it->second.size());
    for (const Registration& r : it->second) walk.push_back(r.callback);
    for (const Callback& callback : walk)
        if (callback) callback(param);
}

std::map<int, Dispatcher::Monitor>& Dispatcher::Monitors() {
    static std::map<int, Monitor> monitors;
    return monitors;
}

int Dispatcher::AddMonitor(Monitor monitor) {
    static int nextId = 1;
    // Ids count up from 1 and are not reused after a removal, so an old id cannot end a newer
    // monitor.
    const int id = nextId++;
    Monitors().emplace(id, std::move(monitor));
    return id;
}

void Dispatcher::RemoveMonitor(int id) {
    Monitors().erase(id);
}

} // namespace game
