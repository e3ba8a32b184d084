/*
 * Turns the screen size, a reference resolution and a match value into one canvas scale. The match
 * value is clamped on its way in, from files as well as from code, and a change from code lays out
 * an active canvas on the same object.
 */
#include "engine/ui/canvas_scaler.h"

#include "engine/device/device.h"
#include "engine/object/component_registry.h"
#include "engine/ui/canvas.h"

#include <cmath>

namespace engine {

void CanvasScaler::Fields(FieldList& f) {
    f.Add("referenceResolution", &CanvasScaler::referenceResolution)
        .Custom<CanvasScaler>("matchWidthOrHeight",
                              [](CanvasScaler& c, const Json& j, const LoadContext& ctx) {
                                  float m = 0;
                                  ReadField(j, m, ctx);
                                  c.m_match = mathf::Clamp01(m);
                              });
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    m_match = mathf::Clamp01(match);
    if (Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) canvas->Layout();
}

float CanvasScaler::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    // A size of zero or less has no finite logarithm to blend, so the scale falls back to 1.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // For a 540x1920 screen, a 1080x1920 reference and match 0.5 the logs are -1 and 0, their
    // blend is -0.5 and the scale is about 0.707.
    return std::exp2(mathf::Lerp(logWidth, logHeight, mathf::Clamp01(match)));
}

float CanvasScaler::scaleFactor() const {
    return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                    referenceResolution, m_match);
}

} // namespace engine
