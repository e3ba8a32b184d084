#pragma once
// Pointer, keys and focus as seen by one frame. The backend feeds events in at step 1; a press and
// a release inside one frame are both seen. Screen positions are in pixels with the origin at the
// bottom left, y up.

#include "engine/base/math.h"

#include <optional>
#include <vector>

namespace engine {

enum class KeyCode { Escape, F1, Space, Return, Back = Escape };

class InputState {
public:
    /// Starts a frame: forgets what went down or up in the last one.
    void BeginFrame();

    void PointerDown(Vector2 pos);
    void PointerUp(Vector2 pos);
    void PointerMove(Vector2 pos);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void FocusChanged(bool hasFocus);

    bool GetMouseButtonDown(int button) const { return button == 0 && m_downThisFrame; }
    bool GetMouseButtonUp(int button) const { return button == 0 && m_upThisFrame; }
    bool GetMouseButton(int button) const { return button == 0 && m_held; }
    Vector2 mousePosition() const { return m_position; }
    bool GetKeyDown(KeyCode key) const;
    bool GetKey(KeyCode key) const;

    bool hasFocus() const { return m_hasFocus; }
    /// Focus changes of this frame, in order; the engine hands them to OnApplicationFocus.
    const std::vector<bool>& focusChanges() const { return m_focusChanges; }

private:
    static int Index(KeyCode key) { return static_cast<int>(key); }

    bool m_downThisFrame = false;
    bool m_upThisFrame = false;
    bool m_held = false;
    Vector2 m_position{};
    bool m_keysDown[4]{};
    bool m_keysHeld[4]{};
    bool m_hasFocus = true;
    std::vector<bool> m_focusChanges;
};

/// The running engine's input.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vector2 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
};

} // namespace engine
