/*
 * Moves one sprite along a straight path and lays a sine sway and turn on top of it. Each frame
 * Update advances m_path, wraps it round the view and only then writes the transform, so the sway
 * never builds up in the path. The picture is fetched on the first frame on which a ClimbManager
 * exists.
 */
#include "game/world/scenery_drift.h"

#include "game/world/camera_adapter.h"
#include "game/world/climb_manager.h"
#include "game/world/scenery.h"

#include "engine/loop/time.h"
#include "engine/object/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {
constexpr float kGoldenStep = 0.618034f; // spreads re-entry points evenly without repeating
} // namespace

void SceneryDrift::Fields(engine::FieldList& f) {
    f.Add("m_texture", &SceneryDrift::m_texture)
        .Add("m_velocity", &SceneryDrift::m_velocity)
        .Add("m_sway", &SceneryDrift::m_sway)
        .Add("m_swayPeriod", &SceneryDrift::m_swayPeriod)
        .Add("m_spin", &SceneryDrift::m_spin)
        .Add("m_followView", &SceneryDrift::m_followView);
}

void SceneryDrift::Start() {
    m_path = transform()->localPosition();
}

// The scenery set is chosen when the world is built, after this component has started.
void SceneryDrift::TakePicture() {
    const ClimbManager* climb = ClimbManager::GetInstance();
    // m_hasPicture stays false here, so Update tries again on the next frame.
    if (!climb) return;
    // Set before the checks below, so an object without a renderer or texture name is not asked
    // again every frame.
    m_hasPicture = true;
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer || m_texture.empty()) return;
    // With "ClimbSceneTextures/cloud" and index 2 this loads "ClimbSceneTextures/cloud2". The
    // centred pivot matches the half sizes used for wrapping.
    renderer->sprite = engine::Sprite::Create(
        scenery::LoadTexture(m_texture + std::to_string(climb->sceneryIndex())), {0.5f, 0.5f});
}

void SceneryDrift::Update() {
    if (!m_hasPicture) TakePicture();
    const float dt = engine::Time::deltaTime();
    m_time += dt;
    m_path = m_path + engine::Vector3{m_velocity.x * dt, m_velocity.y * dt, 0};
    const auto* renderer = GetComponent<engine::SpriteRenderer>();
    const engine::Vector2 size =
        renderer && renderer->sprite ? renderer->sprite.size() : engine::Vector2{1, 1};
    // The sway widens the margin, so the picture is wholly outside the view when it jumps, even at
    // full swing.
    WrapAroundTheView(m_path, size.x / 2 + m_sway, size.y / 2);
    // A period of 0 would divide by zero, so it means no sway. With 3 seconds, the phase reaches 1
    // after 0.75.
    const float phase =
        m_swayPeriod > 0 ? std::sin(2 * std::numbers::pi_v<float> * m_time / m_swayPeriod) : 0;
    transform()->SetLocalPosition(m_path + engine::Vector3{m_sway * phase, 0, 0});
    // The factor turns a peak speed into an angle: 30 degrees a second over a 3 second period
    // swings about 14.3 degrees to either side.
    transform()->SetLocalRotation(m_spin * m_swayPeriod / (2 * std::numbers::pi_v<float>)*phase);
}

void SceneryDrift::WrapAroundTheView(engine::Vector3& p, float halfWidth, float halfHeight) {
    const CameraAdapter* view = CameraAdapter::GetInstance();
    if (!view) return;
    const float left = view->GetMinX() - halfWidth, right = view->GetMaxX() + halfWidth;
    // Shifting by the full width keeps the overshoot: between -6 and 6, a path at -6.1 continues
    // at 5.9.
    if (p.x < left) p.x += right - left;
    if (p.x > right) p.x -= right - left;
    const engine::Camera* camera = engine::Camera::main();
    if (!m_followView || !camera) return;
    // Falling past the bottom of the view, it comes back in at the top somewhere else, and the
    // other way round while the view climbs faster than it falls.
    const float middle = camera->transform()->position().y, reach = view->m_size + halfHeight;
    if (std::abs(p.y - middle) <= reach) return;
    // With the middle at 20 and a reach of 5.5, a piece at 14.4 moves to 25.5. That is exactly the
    // reach, which the test above still accepts, so it does not flip straight back.
    p.y = p.y < middle ? middle + reach : middle - reach;
    ++m_wraps;
    // The first three wraps give about 0.118, 0.736 and 0.354 of the view's width; in a view from
    // -4 to 4 the first lands near -3.06.
    const float spread = std::fmod(0.5f + kGoldenStep * static_cast<float>(m_wraps), 1.0f);
    p.x = view->GetMinX() + spread * (view->GetMaxX() - view->GetMinX());
}

} // namespace game
