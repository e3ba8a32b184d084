#pragma once
// Sound output that plays nothing but keeps time: a voice sounds for its clip's length of real time
// (or for ever when looping), so "is it still playing?" has the answer a player would hear.

#include "engine/audio/audio_device.h"

#include <map>

namespace engine {

class HeadlessAudio final : public AudioDevice {
public:
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool paused) override { m_paused = paused; }
    bool paused() const { return m_paused; }
    float VolumeOf(int voice) const;

private:
    struct Voice {
        double end;
        bool loop;
        float volume;
    };
    static double Now();
    std::map<int, Voice> m_voices;
    int m_next = 1;
    bool m_paused = false;
};

} // namespace engine
