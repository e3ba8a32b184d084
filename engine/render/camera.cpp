#include "engine/render/camera.h"

#include "engine/device/device.h"
#include "engine/loop/engine.h"
#include "engine/object/component_registry.h"

namespace engine {

void Camera::Fields(FieldList& f) {
    f.Add("orthographicSize", &Camera::orthographicSize).Add("backgroundColor", &Camera::backgroundColor);
}

void Camera::OnEnable() { RenderList::Add(Engine::Current().renderList().cameras, this); }
void Camera::OnDisable() { RenderList::Remove(Engine::Current().renderList().cameras, this); }

Camera* Camera::main() {
    const auto& cameras = Engine::Current().renderList().cameras;
    for (Camera* c : cameras)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::halfWidth() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return h > 0 ? orthographicSize * w / h : orthographicSize;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector3 c = transform()->position();
    return {c.x + (screen.x / w - 0.5f) * 2 * halfWidth(), c.y + (screen.y / h - 0.5f) * 2 * orthographicSize,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector3 c = transform()->position();
    return {((world.x - c.x) / (2 * halfWidth()) + 0.5f) * w, ((world.y - c.y) / (2 * orthographicSize) + 0.5f) * h,
            world.z};
}

} // namespace engine
