// Scene and template loading on any text, with every component type of the game: a file that
// cannot be built must be a TemplateError (or another error of the engine or the game that names
// what is wrong), never a crash. A document with "objects" is built as a scene, any other as a
// template, so that the game's own scene and template files serve as seeds as they are.

#include "fuzz/headless_game.h"

#include "engine/base/error.h"
#include "engine/base/json_file.h"
#include "engine/object/object_builder.h"
#include "engine/object/template.h"
#include "engine/object/world.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Everything the input built goes, so that each input starts from an empty world.
void DestroyAll() {
    std::vector<engine::GameObject*> roots;
    for (engine::Transform* root : engine::World::Current().roots()) roots.push_back(root->gameObject());
    for (engine::GameObject* root : roots) engine::World::Current().DestroyImmediate(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::HeadlessGame();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::Json doc = engine::ParseJsonText<engine::TemplateError>(text, "fuzz.json");
        if (!doc.is_object() || !doc.contains("objects")) {
            const engine::Template original("Fuzz/Template", "fuzz.json", std::move(doc));
            engine::GameObject::Instantiate(original, engine::Vector3{0, 0, 0}, 0.0f, nullptr);
        } else {
            engine::ObjectBuilder::BuildScene(doc, "fuzz.json");
        }
    } catch (const engine::Json::exception& e) {
        // The JSON library's own error, unnamed by any loader: what the player would see as a crash.
        std::fprintf(stderr, "a JSON library error escaped the loader: %s\n", e.what());
        std::abort();
    } catch (const std::exception&) {
        // Errors are the expected answer to a broken file; the scene loader catches them too.
    }
    DestroyAll();
    return 0;
}
