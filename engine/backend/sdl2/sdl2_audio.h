#pragma once
// Sound through SDL_mixer: every clip plays on a channel of a pool that grows when all are busy,
// looping clips (the music) loop on theirs. Without a sound device the voices keep time silently,
// so the game behaves as it would with sound.

#include "engine/audio/audio_device.h"
#include "engine/backend/headless/headless_audio.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Sdl2Audio final : public AudioDevice {
public:
    /// With `open` false no device is opened (screenshots, tests).
    explicit Sdl2Audio(bool open = true);
    ~Sdl2Audio() override;
    Sdl2Audio(const Sdl2Audio&) = delete;
    Sdl2Audio& operator=(const Sdl2Audio&) = delete;

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(bool paused) override;
    /// A sound device is open.
    bool open() const { return m_open; }
    bool paused() const { return m_paused; }

    static constexpr int kFirstChannels = 32;
    static constexpr int kMostChannels = 256;

private:
    struct Chunk;
    Chunk* ChunkOf(const AudioClip& clip);
    int ChannelOf(int voice) const;

    bool m_open = false;
    bool m_paused = false;
    int m_channels = 0;
    int m_next = 1;
    std::vector<int> m_voiceOnChannel;
    std::unordered_map<int, int> m_channelOfVoice;
    // Chunks may outlive the mixer (clips are shared); they check it is still open before freeing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    HeadlessAudio m_silent;
};

} // namespace engine
