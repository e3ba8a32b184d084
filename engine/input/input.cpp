/*
 * Turns the backend's events into press and release flags for one frame and held states that last.
 * BeginFrame clears the flags and must run before a frame's events arrive, or it would wipe them.
 * The static Input functions read the current engine's InputState and throw when there is none.
 */
#include "engine/input/input.h"

#include "engine/loop/engine.h"

namespace engine {

void InputState::BeginFrame() {
    m_downThisFrame = false;
    m_upThisFrame = false;
    for (bool& k : m_keysDown) k = false;
    m_focusChanges.clear();
}

void InputState::PointerDown(Vector2 pos) {
    m_position = pos;
    m_downThisFrame = true;
    m_held = true;
}

void InputState::PointerUp(Vector2 pos) {
    m_position = pos;
    if (!m_held && !m_downThisFrame) return; // a release without a press (the press began elsewhere)
    m_upThisFrame = true;
    m_held = false;
}

void InputState::PointerMove(Vector2 pos) { m_position = pos; }

void InputState::KeyDown(KeyCode key) {
    // Repeated KeyDown events while a key is held do not count as new presses.
    if (!m_keysHeld[Index(key)]) m_keysDown[Index(key)] = true;
    m_keysHeld[Index(key)] = true;
}

void InputState::KeyUp(KeyCode key) { m_keysHeld[Index(key)] = false; }

void InputState::FocusChanged(bool hasFocus) {
    // Repeats are dropped, so the recorded changes alternate between true and false.
    if (hasFocus == m_hasFocus) return;
    m_hasFocus = hasFocus;
    m_focusChanges.push_back(hasFocus);
}

// Index is the enum's own value, so a KeyCode of 4 or more would need larger key arrays.
bool InputState::GetKeyDown(KeyCode key) const { return m_keysDown[Index(key)]; }
bool InputState::GetKey(KeyCode key) const { return m_keysHeld[Index(key)]; }

bool Input::GetMouseButtonDown(int button) { return Engine::Current().input().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Engine::Current().input().GetMouseButtonUp(button); }
bool Input::GetMouseButton(int button) { return Engine::Current().input().GetMouseButton(button); }
Vector2 Input::mousePosition() { return Engine::Current().input().mousePosition(); }
bool Input::GetKeyDown(KeyCode key) { return Engine::Current().input().GetKeyDown(key); }
bool Input::GetKey(KeyCode key) { return Engine::Current().input().GetKey(key); }

} // namespace engine
