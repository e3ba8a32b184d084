#pragma once
// All sound of the game: effects played once on a pool of sources (one child object "Sound_" each),
// and the looping background music on the manager's own object. The stored switches "SOUND" and
// "MUSIC" silence effects and music. Clips come from "Audio/" + name through ResManager.

#include "game/core/singleton_mono.h"

#include "engine/audio/audio_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SoundManager final : public SingletonMono<SoundManager> {
public:
    static constexpr const char* kObjectName = "SoundManager";
    /// The resource folder of every sound.
    static constexpr std::string_view ResDir = "Audio/";

    /// Plays the effect `name` once on a free pooled source (a new one when all are busy).
    void PlayAudio(std::string_view name);
    /// Makes `name` the background music and plays it; the music already playing is not restarted.
    void PlayBGM(std::string_view name);
    /// Stops the music and forgets its clip.
    void StopBGM();
    /// Stops every pooled effect source.
    void StopAllAudio();

    bool Sound() const { return sound; }
    /// Switches effects on or off and stores the switch.
    void SetSound(bool value);
    bool Music() const { return music; }
    /// Switches music on or off and stores the switch; switching off stops the music.
    void SetMusic(bool value);

    /// The effect sources, in pool order.
    const std::vector<engine::CompRef<engine::AudioSource>>& soundAudioSourcePool() const {
        return m_soundAudioSourcePool;
    }
    engine::AudioSource* musicAudioCSource() const { return m_musicAudioCSource.Get(); }

    void Awake() override;

private:
    engine::AudioSource* FreeSource();

    std::vector<engine::CompRef<engine::AudioSource>> m_soundAudioSourcePool;
    engine::CompRef<engine::AudioSource> m_musicAudioCSource;
    bool music = true;
    bool sound = true;
};

} // namespace game
