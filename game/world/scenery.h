#pragma once
// Small helpers of the world builders: scenery textures that must exist, and sprite objects.

#include "engine/base/math.h"
#include "engine/render/sprite.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
class Texture;
} // namespace engine

namespace game::scenery {

/// The texture at `path`; throws EngineError naming it when it does not exist.
std::shared_ptr<engine::Texture> LoadTexture(const std::string& path);

/// A new object under `parent` drawing `sprite` with `order`, at a local position and scale.
engine::GameObject* CreateSprite(const std::string& name, engine::Transform* parent, const engine::Sprite& sprite,
                                 int order, engine::Vector3 localPosition,
                                 engine::Vector3 localScale = engine::Vector3::one());

} // namespace game::scenery
