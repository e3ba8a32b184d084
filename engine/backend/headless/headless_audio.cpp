/*
 * Simulates playback by bookkeeping: Play notes when a voice will end on the engine's unscaled
 * clock, and IsPlaying compares that moment with now. Without a current engine the time reads as
 * 0.
 */
#include "engine/backend/headless/headless_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/loop/engine.h"

namespace engine {

double HeadlessAudio::Now() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->clock().unscaledTime() : 0;
}

int HeadlessAudio::Play(const AudioClip& clip, float volume, bool loop) {
    const double now = Now();
    // Ended voices are forgotten here; looping ones stay until Stop. Numbers are not reused, so an
    // old one simply finds nothing.
    std::erase_if(m_voices, [now](const auto& v) { return !v.second.loop && v.second.end <= now; });
    const int id = m_next++;
    // A 1.5 second clip started at 10 ends at 11.5.
    m_voices[id] = {now + clip.length(), loop, volume};
    return id;
}

void HeadlessAudio::Stop(int voice) { m_voices.erase(voice); }

bool HeadlessAudio::IsPlaying(int voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && (it->second.loop || Now() < it->second.end);
}

void HeadlessAudio::SetVolume(int voice, float volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
}

float HeadlessAudio::VolumeOf(int voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? 0 : it->second.volume;
}

} // namespace engine
