#pragma once
// Fits the main camera to the screen: the view is always 10.8 units wide, and as high as the
// screen's aspect ratio gives.

#include "game/core/game_config.h"

#include "engine/object/component.h"

namespace game {

class CameraAdapter final : public engine::Component {
public:
    static constexpr float C_PPU = GameConfig::C_PPU;
    /// The visible width in world units: the design screen's width (10.8).
    static constexpr float C_FIX_WIDTH = static_cast<float>(GameConfig::C_DESIGN_WIDTH) / C_PPU;

    static CameraAdapter* GetInstance() { return s_instance; }

    void Awake() override;
    void OnDestroy() override;

    float GetMaxY() const { return m_size; }
    float GetMinY() const { return -m_size; }
    float GetMinX() const { return m_minX; }
    float GetMaxX() const { return m_maxX; }

    float m_size = 0; ///< half the visible height: the camera's orthographic size
    float m_minX = 0;
    float m_maxX = 0;

private:
    static inline CameraAdapter* s_instance = nullptr;
};

} // namespace game
