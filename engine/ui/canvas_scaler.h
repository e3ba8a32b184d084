#pragma once
// Scales a canvas with the screen: the canvas is laid out for `referenceResolution` and scaled so
// that its width (match 0), its height (match 1) or a blend of the two (log-space average) fits
// the screen.

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace engine {

class FieldList;

class CanvasScaler final : public Component {
public:
    Vector2 referenceResolution{1080, 1920};

    static void Fields(FieldList& f);

    float matchWidthOrHeight() const { return m_match; }
    /// 0 fits the width, 1 the height; clamped to 0..1. The canvas is laid out again at once.
    void SetMatchWidthOrHeight(float match);
    /// Screen pixels per canvas unit for the current screen.
    float scaleFactor() const;
    /// The scale factor for a screen of the given size.
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);

private:
    float m_match = 0;
};

} // namespace engine
