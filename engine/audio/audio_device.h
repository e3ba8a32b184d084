#pragma once
// The backend's sound output. Voices are numbered from 1; 0 means "nothing playing".

namespace engine {

class AudioClip;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    /// Pauses or resumes every voice (the window lost or regained focus).
    virtual void SetPaused(bool paused) = 0;
};

} // namespace engine
