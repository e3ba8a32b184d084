/*
 * Simulates a one-shot burst of sprites. Play replaces whatever is in m_particles with freshly
 * randomised particles, Update ages and moves them and drops the expired ones, and ColorAt works
 * out a colour from a particle's age on demand. Enabling and disabling only enter or leave the
 * engine's render list; the particles are kept.
 */
#include "engine/render/particle_system.h"

#include "engine/loop/engine.h"
#include "engine/loop/random.h"
#include "engine/loop/time.h"
#include "engine/object/component_registry.h"

namespace engine {

void ParticleSystem::Fields(FieldList& f) {
    f.Add("sprite", &ParticleSystem::sprite)
        .Add("burstCount", &ParticleSystem::burstCount)
        .Add("lifetime", &ParticleSystem::lifetime)
        .Add("startSpeed", &ParticleSystem::startSpeed)
        .Add("startSize", &ParticleSystem::startSize)
        .Add("startColor", &ParticleSystem::startColor)
        .Add("endColor", &ParticleSystem::endColor)
        .Add("gravity", &ParticleSystem::gravity)
        .Add("spreadDegrees", &ParticleSystem::spreadDegrees)
        .Add("sortingOrder", &ParticleSystem::sortingOrder)
        .Add("playOnAwake", &ParticleSystem::playOnAwake);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}
void ParticleSystem::OnEnable() {
    RenderList::Add(Engine::Current().renderList().particles, this, m_renderSlot);
}
void ParticleSystem::OnDisable() {
    RenderList::Remove(Engine::Current().renderList().particles, m_renderSlot);
}

void ParticleSystem::Play() {
    m_particles.clear();
    const Vector3 origin = transform()->position();
    for (int i = 0; i < burstCount; ++i) {
        Particle p;
        p.position = origin;
        // Half the spread lies on either side of straight up: 360 gives -180 to 180, the full
        // circle, and 90 gives -45 to 45.
        const float angle = Random::Range(-spreadDegrees * 0.5f, spreadDegrees * 0.5f);
        const Vector2 dir = mathf::Rotate({0, 1}, angle);
        const float speed = Random::Range(startSpeed.x, startSpeed.y);
        p.velocity = {dir.x * speed, dir.y * speed, 0};
        // With a lifetime of 0.6 a particle lives 0.42 to 0.6 seconds, so the burst thins out
        // instead of vanishing in one frame.
        p.lifetime = lifetime * Random::Range(0.7f, 1.0f);
        p.size = Random::Range(startSize.x, startSize.y);
        p.rotation = Random::Range(0.0f, 360.0f);
        m_particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position, so the move already includes this frame's fall.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal waits for the loop to end, since erasing inside it would invalidate its iterators.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return Color::Lerp(startColor, endColor, mathf::Clamp01(p.age / p.lifetime));
}

} // namespace engine
