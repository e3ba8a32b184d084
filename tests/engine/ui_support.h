#pragma once
// Helpers of the UI tests: a UI scene written into the test assets and loaded, and a made-up font
// whose every character is half the font size wide.

#include "support.h"

#include "engine/base/json.h"

#include <memory>
#include <string>
#include <string_view>

namespace enginetest {

/// A headless app on a screen of the given size, running the scene made of `objects` (a JSON
/// list of objects, as in a scene file).
class UiScene {
public:
    UiScene(std::string_view objects, int width = 1080, int height = 1920);
    engine::HeadlessApp& app() { return *m_app; }
    engine::GameObject* Find(std::string_view path);
    TestAssets& assets() { return m_assets; }

private:
    TestAssets m_assets;
    std::unique_ptr<engine::HeadlessApp> m_app;
};

/// A canvas object with a scaler and a raycaster, holding `children` (a JSON list).
std::string CanvasJson(std::string_view name, float match, std::string_view children, int sortingOrder = 0);

/// Width of a text in the made-up font: every byte is 10 pixels.
float TenPixelsEach(std::string_view text, bool bold);

} // namespace enginetest
