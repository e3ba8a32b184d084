#pragma once
// A burst of sprite particles: Play() emits them all at once from the object's position; each
// flies outward, falls under gravity and fades from the start to the end colour over its lifetime.
// The particles are simulated headless too, so tests see the same state a player would.

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/render/sprite.h"

#include <vector>

namespace engine {

class FieldList;

class ParticleSystem final : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
    };

    Sprite sprite;
    int burstCount = 12;
    float lifetime = 0.6f;
    Vector2 startSpeed{2, 5};      ///< world units per second, lowest and highest
    Vector2 startSize{0.3f, 0.6f}; ///< world units, lowest and highest
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float gravity = 6;
    float spreadDegrees = 360; ///< cone around straight up
    int sortingOrder = 50;
    bool playOnAwake = false;

    static void Fields(FieldList& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void Stop() { m_particles.clear(); }
    bool isPlaying() const { return !m_particles.empty(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    Color ColorAt(const Particle& p) const;

private:
    std::vector<Particle> m_particles;
    uint32_t m_renderSlot = SlotList<Component>::kNone; // place in the RenderList
};

} // namespace engine
