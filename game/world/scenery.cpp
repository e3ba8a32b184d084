/*
 * Gives the world builders two shortcuts: a texture load that throws instead of returning null,
 * and the creation of a complete sprite object in one call.
 */
#include "game/world/scenery.h"

#include "engine/base/error.h"
#include "engine/object/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/res/resources.h"

namespace game::scenery {

std::shared_ptr<engine::Texture> LoadTexture(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    // Stopping here puts the path into the message; a null texture would only fail later, where
    // the path is no longer known.
    if (!texture) throw engine::EngineError("the texture \"" + path + "\" does not exist");
    return texture;
}

engine::GameObject* CreateSprite(const std::string& name, engine::Transform* parent, const engine::Sprite& sprite,
                                 int order, engine::Vector3 localPosition, engine::Vector3 localScale) {
    // Created in the current world, so one must exist. Position and scale are local and therefore
    // combine with those of the parent.
    engine::GameObject* obj = engine::World::Current().CreateObject(name, parent);
    obj->transform().SetLocalPosition(localPosition);
    obj->transform().SetLocalScale(localScale);
    auto* renderer = obj->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = order;
    return obj;
}

} // namespace game::scenery
