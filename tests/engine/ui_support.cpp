/*
 * Sets up the scene that the UI tests run in. The constructor wraps a JSON object list as a scene
 * file, starts a headless app on those assets, loads the scene and steps once, so tests begin
 * after a first frame.
 */
#include "ui_support.h"

#include "engine/base/error.h"

#include <fmt/format.h>

namespace enginetest {

UiScene::UiScene(std::string_view objects, int width, int height) {
    m_assets.WriteText("Scenes/Ui.json", "{\"objects\": " + std::string(objects) + "}");
    engine::HeadlessOptions o = m_assets.Options();
    o.screenWidth = width;
    o.screenHeight = height;
    m_app = std::make_unique<engine::HeadlessApp>(o);
    m_app->engine().scenes().LoadNow("Ui");
    // The load is judged by which scene is active afterwards, so a broken scene stops the test
    // here.
    if (m_app->engine().scenes().activeScene() != "Ui")
        throw engine::EngineError("the UI test scene did not load");
    m_app->Step();
}

engine::GameObject* UiScene::Find(std::string_view path) {
    engine::GameObject* obj = m_app->Find(path);
    if (!obj) throw engine::EngineError("no object at " + std::string(path));
    return obj;
}

// The children are pasted in unescaped and must be a valid JSON list.
std::string CanvasJson(std::string_view name, float match, std::string_view children, int sortingOrder) {
    return fmt::format(R"({{"name": "{}", "components": [
        {{"type": "Canvas", "sortingOrder": {}}},
        {{"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": {}}},
        {{"type": "GraphicRaycaster"}}],
      "children": {}}})",
                       name, sortingOrder, match, children);
}

float TenPixelsEach(std::string_view text, bool) {
    return 10.0f * static_cast<float>(text.size());
}

} // namespace enginetest
