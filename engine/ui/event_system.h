#pragma once
// The UI's share of every frame (run after Update, before routines resume): it lays out the
// canvases and turns the primary pointer into clicks. A press picks the widget that handles
// presses (a Button or Toggle on the topmost raycast-target widget, or the nearest one above it);
// the release clicks it when the pointer is still over that same widget. A press and a release
// inside one frame make a click too.
//
// One per engine: EventSystem::Current(), made when the first canvas is enabled.

#include "engine/object/handle.h"
#include "engine/ui/graphic_raycaster.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class Selectable;

class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The running engine's event system.
    static EventSystem& Current();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    /// The enabled root canvases, back to front (sorting order, then the order they were made).
    std::vector<Canvas*> SortedCanvases() const;
    /// Lays out every canvas.
    void LayoutAll();
    /// What every canvas's GraphicRaycaster finds under the point, topmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    /// The topmost raycast-target widget at a screen point, or nullptr.
    GameObject* ObjectAt(Vector2 screen) const;
    /// The widget at this point that would take a press (Button, Toggle), or nullptr.
    Selectable* HandlerAt(Vector2 screen) const;

    /// The widget the held press began on, or nullptr.
    Selectable* pressed() const;
    /// The object of the last click and the number of clicks so far, not counting presses on
    /// widgets that are not interactable (for tests and tools).
    ObjRef lastClicked() const { return m_lastClicked; }
    int64_t clickCount() const { return m_clickCount; }

    /// The frame step (called by the engine's hook; tests need not call it).
    void Process();

private:
    Engine& m_engine;
    std::vector<Canvas*> m_canvases;
    CompRef<Selectable> m_pressed;
    ObjRef m_lastClicked;
    int64_t m_clickCount = 0;
};

} // namespace engine
