/*
 * Turns pointer presses and releases into widget clicks, once a frame from an engine hook.
 * Canvases register themselves in a list that is filtered and sorted anew for each query; a
 * raycast walks it from front to back, and the first hit leads to the nearest Selectable at or
 * above it. The widget found on the press is held until the release, which clicks it only if the
 * same search finds it again.
 */
#include "engine/ui/event_system.h"

#include "engine/loop/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

#include <algorithm>

namespace engine {

EventSystem::EventSystem(Engine& engine) : m_engine(engine) {
    // The hook captures this object's address, so the object must stay in place for as long as the
    // engine runs the hook.
    m_engine.beforeRoutines.push_back([this] { Process(); });
}

EventSystem& EventSystem::Current() {
    return Engine::Current().Service<EventSystem>();
}

Selectable* EventSystem::pressed() const {
    return m_pressed.Get();
}

void EventSystem::AddCanvas(Canvas* canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end())
        m_canvases.push_back(canvas);
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(m_canvases, canvas);
}

std::vector<Canvas*> EventSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_canvases)
        if (c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
    // Sorting orders 0, 0 and 1 with serials 5, 3 and 2 come out as serials 3, 5, 2: the serial
    // only settles ties.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->serial() < b->serial();
    });
    return out;
}

void EventSystem::LayoutAll() {
    for (Canvas* c : SortedCanvases()) c->Layout();
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    const std::vector<Canvas*> canvases = SortedCanvases();
    // Walking the back-to-front list in reverse puts the hits of the front canvas first, which
    // ObjectAt relies on when it takes the first result.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        for (const GraphicRaycaster* r : (*it)->gameObject()->GetComponents<GraphicRaycaster>())
            r->Raycast(eventData, results);
}

GameObject* EventSystem::ObjectAt(Vector2 screen) const {
    std::vector<RaycastResult> hits;
    RaycastAll({screen}, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

Selectable* EventSystem::HandlerAt(Vector2 screen) const {
    GameObject* hit = ObjectAt(screen);
    // Only the topmost hit is followed upwards. If neither it nor an ancestor has an active
    // Selectable, the answer is nullptr and widgets behind it are not tried.
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

void EventSystem::Process() {
    const InputState& input = m_engine.input();
    const bool down = input.GetMouseButtonDown(0), up = input.GetMouseButtonUp(0);
    if (!down && !up) return;
    const Vector2 at = input.mousePosition();
    if (down) {
        if (Selectable* old = m_pressed.Get()) old->SetPressed(false);
        Selectable* target = HandlerAt(at);
        m_pressed = target;
        if (target) target->SetPressed(true);
    }
    // Not an else branch: with both edges in one frame, the press above sets the target that this
    // release then clicks.
    if (up) {
        Selectable* pressed = m_pressed.Get();
        // Cleared before the early returns and the click, so no path leaves a stale press and a
        // click handler sees none held.
        m_pressed = nullptr;
        if (!pressed) return;
        pressed->SetPressed(false);
        // Interactability is tested only here, so a widget that is not interactable still takes
        // the press and keeps it from its ancestors.
        if (HandlerAt(at) != pressed || !pressed->IsInteractable()) return;
        m_lastClicked = pressed->gameObject();
        ++m_clickCount;
        m_engine.world().Invoke(pressed, "OnClick", [pressed] { pressed->OnPointerClick(); });
    }
}

} // namespace engine
