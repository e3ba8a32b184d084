#pragma once
// Builds live objects from the JSON of a scene file or a template. An object is written as
//
//   {"name": "Bird", "tag": "Untagged", "layer": "Obstacle", "active": true,
//    "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//    "components": [{"type": "SpriteRenderer", "enabled": true, <fields>...}, ...],
//    "children": [<objects>...]}
//
// (every key optional but "name"); a scene file is {"objects": [<objects>...]}. Objects are made
// first, then fields are set (so references inside the file resolve), then the active ones get
// Awake and OnEnable in file order.

#include "engine/base/json.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Template;
class Transform;

class ObjectBuilder {
public:
    /// Builds every root object of a scene document. Throws TemplateError naming `file`.
    static std::vector<GameObject*> BuildScene(const Json& doc, const std::string& file);
    /// Builds a template's object under `parent`; `place` runs before the objects wake.
    static GameObject* BuildTemplate(const Template& t, Transform* parent,
                                     const std::function<void(GameObject*)>& place = {});
};

} // namespace engine
