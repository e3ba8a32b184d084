#pragma once
// An orthographic camera: it shows `orthographicSize` world units above and below its position, and
// as much to either side as the screen's aspect ratio gives.

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace engine {

class FieldList;

class Camera final : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    static void Fields(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    /// The enabled camera tagged "MainCamera" (else the first enabled camera), or nullptr.
    static Camera* main();

    /// Screen pixels (origin bottom left) to world units; z is kept.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Half the visible width in world units for the current screen.
    float halfWidth() const;

private:
    uint32_t m_renderSlot = SlotList<Component>::kNone; // place in the RenderList
};

} // namespace engine
