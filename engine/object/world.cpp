/*
 * Keeps objects and components in slot tables addressed by an index plus a serial, so a handle
 * taken before a destruction resolves to null afterwards. CreateObject and Attach fill the slots
 * and lists, StartPending, Update and LateUpdate walk those lists, and FlushDestroyed ends queued
 * objects through DestroyTree, which runs hooks, and Release, which frees memory. Hooks may change
 * the world in the middle of a walk, so the walks that run them go by index or over copies and
 * test state flags as they proceed. Handles and the static functions of GameObject reach the world
 * through one process-wide pointer, which MakeCurrent must set first.
 */
#include "engine/object/world.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/loop/clock.h"
#include "engine/loop/routine.h"

#include <algorithm>

namespace engine {

namespace {
World* g_current = nullptr;
// Objects and components draw from the same counter. It starts at 1 because a cleared slot holds
// serial 0, so no live item shares the serial of an empty slot.
uint64_t g_nextSerial = 1; // never reused, across every world of the process
} // namespace

// --- handles ---

namespace detail {
// With no current world a handle resolves to null, whereas World::Current throws.
GameObject* ResolveObject(uint32_t index, uint64_t serial) {
    return g_current ? g_current->Resolve(index, serial) : nullptr;
}
Component* ResolveComponent(uint32_t index, uint64_t serial) {
    return g_current ? g_current->ResolveComponent(index, serial) : nullptr;
}
void ThrowMissing(const char* what) {
    throw MissingReferenceError(std::string("the ") + what + " behind this handle has been destroyed");
}
} // namespace detail

ObjRef::ObjRef(const GameObject* obj) {
    if (obj) {
        m_index = obj->index();
        m_serial = obj->serial();
    }
}

GameObject* ObjRef::operator->() const {
    GameObject* p = Get();
    if (!p) detail::ThrowMissing("object");
    return p;
}

// --- world ---

World::World(const Clock& clock, RoutineScheduler& routines) : m_clock(clock), m_routines(routines) {}

// DestroyAll comes first, while this world can still be the current one, because OnDisable and
// OnDestroy hooks may use handles or World::Current. The pointer is cleared only if it is still
// ours, so another world made current meanwhile stays so.
World::~World() {
    DestroyAll();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw EngineError("no engine is running");
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}
void World::MakeCurrent() {
    g_current = this;
}

// The index finds the slot and the serial proves that it still holds the same object. If slot 3
// held serial 7 and was then reused for serial 12, the handle (3, 7) compares 12 with 7 and gives
// null.
GameObject* World::Resolve(uint32_t index, uint64_t serial) const {
    if (index >= m_objects.size()) return nullptr;
    const ObjectSlot& s = m_objects[index];
    return s.serial == serial ? s.obj : nullptr;
}

Component* World::ResolveComponent(uint32_t index, uint64_t serial) const {
    if (index >= m_components.size()) return nullptr;
    const ComponentSlot& s = m_components[index];
    return s.serial == serial ? s.comp : nullptr;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    // The world owns this raw pointer until Release deletes it.
    auto* obj = new GameObject(std::move(name));
    obj->m_serial = g_nextSerial++;
    if (!m_freeObjects.empty()) {
        obj->m_index = m_freeObjects.back();
        m_freeObjects.pop_back();
    } else {
        obj->m_index = static_cast<uint32_t>(m_objects.size());
        m_objects.emplace_back();
    }
    m_objects[obj->m_index] = {obj->m_serial, obj};
    ++m_liveObjects;
    if (parent) {
        obj->m_transform.m_parent = parent;
        parent->m_children.Append(&obj->m_transform);
        // Copied directly, without RefreshActive: the object has no components yet, so there are
        // no hooks to call.
        obj->m_activeInHierarchy = parent->gameObject()->activeInHierarchy();
    } else {
        m_roots.Append(&obj->m_transform);
    }
    return obj;
}

// Takes ownership of the component and enters it in the slot table and the lists before any hook
// runs, so Awake can already make handles to itself or add further components. When it isn't woken
// here, m_awoken stays false and WakeTree or RefreshActive gives Awake later.
Component* World::Attach(GameObject* obj, std::unique_ptr<Component> component, bool wake) {
    Component* c = component.get();
    c->m_gameObject = obj;
    c->m_serial = g_nextSerial++;
    if (!m_freeComponents.empty()) {
        c->m_index = m_freeComponents.back();
        m_freeComponents.pop_back();
    } else {
        c->m_index = static_cast<uint32_t>(m_components.size());
        m_components.emplace_back();
    }
    m_components[c->m_index] = {c->m_serial, c};
    obj->m_components.push_back(std::move(component));
    m_order.Add(c, c->m_orderSlot);
    m_startQueue.Add(c, c->m_startSlot);
    if (c->m_hasUpdate) m_updaters.Add(c, c->m_updateSlot);
    if (c->m_hasLateUpdate) m_lateUpdaters.Add(c, c->m_lateUpdateSlot);
    if (wake && obj->m_activeInHierarchy && !obj->m_destroying) {
        c->m_awoken = true;
        Invoke(c, "Awake", [c] { c->Awake(); });
        // Tested after Awake, so a component that disabled itself there gets no OnEnable here.
        if (c->m_enabled && !c->m_destroyed) Invoke(c, "OnEnable", [c] { c->OnEnable(); });
    }
    return c;
}

void World::WakeTree(GameObject* root) {
    if (!root->m_activeInHierarchy || root->m_destroying) return;
    // By index with the size read again each turn, since an Awake hook may add components and make
    // the vector reallocate. Those added that way were normally woken by Attach, and the m_awoken
    // test skips them.
    for (size_t i = 0; i < root->m_components.size(); ++i) {
        Component* c = root->m_components[i].get();
        if (c->m_awoken) continue;
        c->m_awoken = true;
        Invoke(c, "Awake", [c] { c->Awake(); });
        if (c->m_enabled && root->m_activeInHierarchy) Invoke(c, "OnEnable", [c] { c->OnEnable(); });
    }
    // A copy, because hooks further down may add or move children while this loop runs.
    const std::vector<Transform*> children = root->m_transform.m_children.items();
    for (Transform* child : children) WakeTree(child->gameObject());
}

// Only exceptions derived from std::exception are caught and counted; anything else passes on to
// the caller. Callers set flags such as m_awoken and m_started before calling this, so a hook that
// throws is not tried again.
void World::Invoke(Component* c, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        ++m_errorCount;
        Log::Error("{} of a component on '{}' failed: {}", hook, c->gameObject()->Path(), e.what());
    }
}

// Stops where the effective state does not change, which spares whole subtrees. Turning on a
// parent whose child has m_activeSelf false computes true && false for the child, equal to its
// stored false, so nothing below that child is visited.
void World::RefreshActive(GameObject* obj, bool parentActive) {
    const bool now = parentActive && obj->m_activeSelf;
    if (now == obj->m_activeInHierarchy || obj->m_destroying) return;
    obj->m_activeInHierarchy = now;
    for (size_t i = 0; i < obj->m_components.size(); ++i) {
        Component* c = obj->m_components[i].get();
        if (now) {
            if (!c->m_awoken) {
                c->m_awoken = true;
                Invoke(c, "Awake", [c] { c->Awake(); });
            }
            // The object's flag is read again because an earlier hook in this loop may have
            // switched the object off.
            if (c->m_enabled && obj->m_activeInHierarchy) Invoke(c, "OnEnable", [c] { c->OnEnable(); });
        } else {
            if (c->m_enabled && c->m_awoken) Invoke(c, "OnDisable", [c] { c->OnDisable(); });
            // Runs for disabled components too: deactivating an object ends all their routines,
            // while SetComponentEnabled leaves routines running.
            m_routines.CancelOwnedBy(c);
        }
    }
    const std::vector<Transform*> children = obj->m_transform.m_children.items();
    // Passes the stored state rather than `now`, in case a hook above changed it.
    for (Transform* child : children) RefreshActive(child->gameObject(), obj->m_activeInHierarchy);
}

void World::SetComponentEnabled(Component* c, bool enabled) {
    if (c->m_enabled == enabled) return;
    c->m_enabled = enabled;
    GameObject* obj = c->m_gameObject;
    // Here only the flag changes. WakeTree or RefreshActive reads it later and decides then
    // whether OnEnable is due.
    if (!obj || !c->m_awoken || !obj->m_activeInHierarchy || obj->m_destroying) return;
    if (enabled)
        Invoke(c, "OnEnable", [c] { c->OnEnable(); });
    else
        Invoke(c, "OnDisable", [c] { c->OnDisable(); });
}

// Only queues the object; FlushDestroyed does the work. Without a positive delay the due time is
// -1, which the next flush finds already past. Repeated calls keep the earliest time: at time 10,
// a delay of 5 gives 15, a second call with 2 gives min(15, 12) = 12, and one with 0 gives -1.
void World::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->m_destroying) return;
    const double at = delaySeconds > 0 ? m_clock.time() + delaySeconds : -1.0;
    if (obj->m_destroyQueued) {
        obj->m_destroyAt = std::min(obj->m_destroyAt, at);
        return;
    }
    obj->m_destroyQueued = true;
    obj->m_destroyAt = at;
    // A handle instead of a pointer, since the object may go earlier, for example along with its
    // parent.
    m_pendingDestroy.push_back(ObjRef(obj));
}

// The hooks of the whole tree run before any of it is freed, so an OnDestroy can still reach its
// parent, children and siblings. The m_destroying test makes a nested call from such a hook
// return, which keeps Release from running twice.
void World::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->m_destroying) return;
    DestroyTree(obj);
    Release(obj);
}

// OnDisable and OnDestroy for a whole tree, children first; memory is released afterwards.
void World::DestroyTree(GameObject* obj) {
    obj->m_destroying = true;
    const std::vector<Transform*> children = obj->m_transform.m_children.items();
    for (Transform* child : children)
        if (!child->gameObject()->m_destroying) DestroyTree(child->gameObject());
    for (auto& up : obj->m_components) {
        Component* c = up.get();
        // Components of an inactive object are left out: they had their OnDisable when it was
        // switched off.
        if (c->m_awoken && c->m_enabled && obj->m_activeInHierarchy)
            Invoke(c, "OnDisable", [c] { c->OnDisable(); });
        m_routines.CancelOwnedBy(c);
    }
    // A second loop, so that every component of the object has been through OnDisable before the
    // first OnDestroy. Components that never got Awake get no OnDestroy either.
    for (auto& up : obj->m_components) {
        Component* c = up.get();
        if (c->m_awoken) Invoke(c, "OnDestroy", [c] { c->OnDestroy(); });
        c->m_destroyed = true;
    }
}

// Frees a tree whose hooks have already run, children before their parent. The child list is
// copied because each child takes itself out of it on the way.
void World::Release(GameObject* obj) {
    const std::vector<Transform*> children = obj->m_transform.m_children.items();
    for (Transform* child : children) Release(child->gameObject());
    for (auto& up : obj->m_components) {
        Component* c = up.get();
        m_routines.CancelOwnedBy(c); // routines started by OnDestroy hooks
        // Back to serial 0, so handles to this component fail from here on, even before the index
        // is reused.
        m_components[c->m_index] = {};
        m_freeComponents.push_back(c->m_index);
        m_order.Remove(c->m_orderSlot);
        m_startQueue.Remove(c->m_startSlot);
        m_updaters.Remove(c->m_updateSlot);
        m_lateUpdaters.Remove(c->m_lateUpdateSlot);
    }
    obj->m_transform.Siblings().Remove(&obj->m_transform);
    m_objects[obj->m_index] = {};
    m_freeObjects.push_back(obj->m_index);
    --m_liveObjects;
    // Frees the components as well, since the object holds them by unique_ptr. The lists and slots
    // above must have let go of them by now.
    delete obj;
}

// Looks at m_roots afresh each round, so roots created by hooks during the teardown are destroyed
// too.
void World::DestroyAll() {
    while (!m_roots.empty()) DestroyImmediate(m_roots.back()->gameObject());
    m_pendingDestroy.clear();
}

// Splits off the first segment for the roots and leaves the rest to Transform::Find:
// "/UI/Menu/Play" becomes "UI" and "Menu/Play". If several roots share the name, each is tried
// until one contains the rest.
GameObject* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* root : m_roots.items()) {
        if (root->gameObject()->name() != first) continue;
        if (Transform* t = root->Find(rest)) return t->gameObject();
    }
    return nullptr;
}

// Visits parents before their children. It walks the live lists, so `fn` must not create, move or
// destroy objects.
void World::ForEachObject(const std::function<void(GameObject*)>& fn) const {
    std::function<void(Transform*)> walk = [&](Transform* t) {
        fn(t->gameObject());
        for (Transform* child : t->children()) walk(child);
    };
    for (Transform* root : m_roots.items()) walk(root);
}

void World::StartPending() {
    for (;;) {
        bool startedAny = false;
        // Fixes the end of this round; components queued by a Start hook wait for the next one.
        // With two queued and the first creating a third, round one starts two, round two starts
        // the third, and round three starts none and returns.
        const size_t count = m_startQueue.size();
        for (size_t i = 0; i < count && i < m_startQueue.size(); ++i) {
            Component* c = m_startQueue[i];
            if (!c || c->m_started || c->m_destroyed) continue;
            // Not ready yet: it stays in the queue and is looked at again in later rounds and
            // frames.
            if (!c->m_enabled || !c->m_awoken || !c->m_gameObject->m_activeInHierarchy) continue;
            c->m_started = true;
            startedAny = true;
            m_startQueue.Remove(c->m_startSlot);
            Invoke(c, "Start", [c] { c->Start(); });
        }
        // Done between rounds, because closing holes moves entries and would upset the index of
        // the loop above.
        m_startQueue.CompactIfSparse();
        if (!startedAny) return;
        // Components created by these Start hooks start in this same step.
    }
}

// Each member of `list` that ticks gets `hook`; members added meanwhile are reached too. A plain
// member-function call, no wrapper: this runs for every ticking component every frame.
void World::Tick(const SlotList<Component>& list, void (Component::*hook)(), const char* name) {
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component attached during this walk is reached but passed over, as m_started stays
        // false until StartPending has handled it.
        if (!c || !c->m_started || !c->m_enabled || c->m_destroyed || !c->m_gameObject->m_activeInHierarchy)
            continue;
        // Inside the loop, so one failing component does not keep the rest from their turn.
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            ++m_errorCount;
            Log::Error("{} of a component on '{}' failed: {}", name, c->m_gameObject->Path(), e.what());
        }
    }
}

void World::Update() {
    Tick(m_updaters, &Component::Update, "Update");
}
void World::LateUpdate() {
    Tick(m_lateUpdaters, &Component::LateUpdate, "LateUpdate");
}

// Neither m_enabled nor m_started is tested, so disabled and not yet started components are called
// as well.
void World::Broadcast(const std::function<void(Component*)>& fn) {
    for (size_t i = 0; i < m_order.size(); ++i) {
        Component* c = m_order[i];
        if (!c || !c->m_awoken || c->m_destroyed || !c->m_gameObject->m_activeInHierarchy) continue;
        Invoke(c, "a broadcast", [&] { fn(c); });
    }
}

void World::FlushDestroyed() {
    // Hooks may ask for more destruction; everything due by now goes in this same flush.
    std::vector<ObjRef> due;
    for (;;) {
        const double now = m_clock.time() + Clock::kSlack;
        due.clear();
        // Due objects leave the queue before any hook runs, since a hook that calls Destroy
        // appends to m_pendingDestroy. Handles whose object is already gone are dropped here too.
        std::erase_if(m_pendingDestroy, [&](const ObjRef& r) {
            GameObject* obj = r.Get();
            if (!obj) return true;
            if (obj->m_destroyAt > now) return false;
            obj->m_destroyQueued = false;
            due.push_back(r);
            return true;
        });
        if (due.empty()) break;
        // Resolved again because destroying one entry can take others with it: if a parent and its
        // child are both due, the child's handle is null by its turn.
        for (const ObjRef& r : due)
            if (GameObject* obj = r.Get()) DestroyImmediate(obj);
    }
    // No walk of this function is under way here, so entries may move. StartPending compacts
    // m_startQueue itself.
    m_order.CompactIfSparse();
    m_updaters.CompactIfSparse();
    m_lateUpdaters.CompactIfSparse();
}

// --- objects ---

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}
GameObject* GameObject::Find(std::string_view path) {
    return World::Current().Find(path);
}

// Gives the first match in walk order, inactive objects included. The walk cannot be cut short, so
// it visits every object even after a match.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject([&](GameObject* o) {
        if (!found && o->m_tag == tag) found = o;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachObject([&](GameObject* o) {
        if (o->m_tag == tag) out.push_back(o);
    });
    return out;
}

void GameObject::Destroy(ObjRef obj, float seconds) {
    if (GameObject* o = obj.Get()) World::Current().Destroy(o, seconds);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Made a root first, because DestroyTree would otherwise take it along with its parent.
    obj->m_transform.SetParent(nullptr, true);
    obj->m_dontDestroyOnLoad = true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    Transform* p = m_transform.parent();
    // A root counts as having an active parent. Under an inactive parent only m_activeSelf
    // changes, and no hook runs until the parent is switched on.
    World::Current().RefreshActive(this, p ? p->gameObject()->activeInHierarchy() : true);
}

// Builds the path from the leaf upwards by prepending: Play, then Menu/Play, then UI/Menu/Play.
std::string GameObject::Path() const {
    std::string path = m_name;
    for (const Transform* t = m_transform.parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    return World::Current().Attach(this, std::move(component));
}

// --- components ---

Transform* Component::transform() const {
    return &m_gameObject->transform();
}
const std::string& Component::name() const {
    return m_gameObject->name();
}
void Component::SetEnabled(bool enabled) {
    World::Current().SetComponentEnabled(this, enabled);
}
// m_gameObject is tested because Attach is what sets it.
bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_destroyed;
}

} // namespace engine
