#include "game/world/camera_adapter.h"

#include "engine/device/device.h"
#include "engine/render/camera.h"

namespace game {

void CameraAdapter::Awake() {
    s_instance = this;
    m_minX = -C_FIX_WIDTH / 2;
    m_maxX = C_FIX_WIDTH / 2;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    m_size = h * (C_FIX_WIDTH / 2) / w;
    if (auto* camera = GetComponent<engine::Camera>()) camera->orthographicSize = m_size;
}

// The component is freed with its scene; nothing may reach it through the static afterwards.
void CameraAdapter::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

} // namespace game
