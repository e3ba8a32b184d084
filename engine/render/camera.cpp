/*
 * Enters enabled cameras in the engine's render list and converts between screen pixels and world
 * units. Both conversions scale x through halfWidth, so for one screen size each undoes the other.
 */
#include "engine/render/camera.h"

#include "engine/device/device.h"
#include "engine/loop/engine.h"
#include "engine/object/component_registry.h"

namespace engine {

void Camera::Fields(FieldList& f) {
    f.Add("orthographicSize", &Camera::orthographicSize).Add("backgroundColor", &Camera::backgroundColor);
}

void Camera::OnEnable() {
    RenderList::Add(Engine::Current().renderList().cameras, this, m_renderSlot);
}
void Camera::OnDisable() {
    RenderList::Remove(Engine::Current().renderList().cameras, m_renderSlot);
}

// Stops at the first tagged camera in slot order and keeps the first untagged one as a fallback;
// null slots are passed over.
Camera* Camera::main() {
    const SlotList<Camera>& cameras = Engine::Current().renderList().cameras;
    Camera* first = nullptr;
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        if (!c) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::halfWidth() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // At 1280 by 720 and size 5 this is about 8.9; a zero height yields the size itself instead of
    // a division by zero.
    return h > 0 ? orthographicSize * w / h : orthographicSize;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector3 c = transform()->position();
    // On that screen, x = 1280 lands 8.9 units right of the camera.
    return {c.x + (screen.x / w - 0.5f) * 2 * halfWidth(), c.y + (screen.y / h - 0.5f) * 2 * orthographicSize,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector3 c = transform()->position();
    return {((world.x - c.x) / (2 * halfWidth()) + 0.5f) * w,
            ((world.y - c.y) / (2 * orthographicSize) + 0.5f) * h, world.z};
}

} // namespace engine
