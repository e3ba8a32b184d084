/*
 * Turns a component's settings into voices on the engine's audio device. The source remembers one
 * main voice, replaced by each Play, and a list of one-shot voices; Stop and isPlaying work on
 * both. Starting a sound also notifies the engine.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/loop/engine.h"
#include "engine/object/component_registry.h"

namespace engine {

void AudioSource::Fields(FieldList& f) {
    f.Add("clip", &AudioSource::clip)
        .Add("loop", &AudioSource::loop)
        .Add("volume", &AudioSource::volume)
        .Add("playOnAwake", &AudioSource::playOnAwake)
        .Add("mute", &AudioSource::mute);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    Engine& e = Engine::Current();
    if (m_voice) e.audio().Stop(m_voice);
    // Cleared before the clip check, so Play without a clip still ends the old sound and leaves no
    // stale voice number.
    m_voice = 0;
    if (!clip) return;
    m_voice = e.audio().Play(*clip, mute ? 0 : volume, loop);
    e.NotifySoundPlayed(*clip, loop);
}

void AudioSource::Stop() {
    // Unlike Play, this tolerates having no current engine, so disabling a source then does
    // nothing.
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    if (m_voice) e->audio().Stop(m_voice);
    m_voice = 0;
    for (int v : m_oneShots) e->audio().Stop(v);
    m_oneShots.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    Engine& e = Engine::Current();
    // Finished one-shots are dropped here, which keeps the list from growing with every sound
    // played.
    std::erase_if(m_oneShots, [&](int v) { return !e.audio().IsPlaying(v); });
    if (int v = e.audio().Play(*oneShot, mute ? 0 : volume * volumeScale, false)) m_oneShots.push_back(v);
    e.NotifySoundPlayed(*oneShot, false);
}

bool AudioSource::isPlaying() const {
    const Engine& e = Engine::Current();
    if (m_voice && e.audio().IsPlaying(m_voice)) return true;
    for (int v : m_oneShots)
        if (e.audio().IsPlaying(v)) return true;
    return false;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    // Reaches only the main voice; one-shots keep the volume they started with.
    if (m_voice) Engine::Current().audio().SetVolume(m_voice, mute ? 0 : v);
}

} // namespace engine
