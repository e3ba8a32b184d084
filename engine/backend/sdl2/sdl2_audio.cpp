/*
 * Plays clips through SDL_mixer, or passes the device calls to m_silent when sound is not wanted
 * or cannot be opened. The mixer reuses its channels, so callers get ever-rising voice numbers
 * instead. Two tables link them, voice to channel and channel to its latest voice, and a voice is
 * valid only while both agree. Decoded sound is cached in the clip itself.
 */
#include "engine/backend/sdl2/sdl2_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {

// The decoded sound a clip holds in backendData. A clip can outlive the mixer, so the weak pointer
// tells whether the mixer is still open; once it has closed, the chunk must not be handed back to
// it.
struct Sdl2Audio::Chunk {
    Mix_Chunk* chunk = nullptr;
    std::weak_ptr<bool> mixerAlive;
    ~Chunk() {
        if (chunk && !mixerAlive.expired()) Mix_FreeChunk(chunk);
    }
};

Sdl2Audio::Sdl2Audio(bool open) {
    if (!open) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("no sound: {}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warn("no sound: {}", Mix_GetError());
        // Undoes the subsystem start, because the destructor returns early when m_open is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    m_channels = Mix_AllocateChannels(kFirstChannels);
    m_voiceOnChannel.assign(static_cast<size_t>(m_channels), 0);
}

Sdl2Audio::~Sdl2Audio() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    // Expires the chunks' weak pointers before the mixer closes, so clips destroyed later skip
    // Mix_FreeChunk.
    m_alive.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Sdl2Audio::Chunk* Sdl2Audio::ChunkOf(const AudioClip& clip) {
    // The cast relies on this backend alone filling backendData. Though typed void, the pointer
    // still runs ~Chunk, as it was made from a shared_ptr<Chunk>.
    if (clip.backendData) return static_cast<Chunk*>(clip.backendData.get());
    auto c = std::make_shared<Chunk>();
    c->mixerAlive = m_alive;
    c->chunk = Mix_LoadWAV(clip.file().string().c_str());
    if (!c->chunk) Log::Warn("sound '{}' cannot be played: {}", clip.file().string(), Mix_GetError());
    clip.backendData = c; // a clip that failed stays silent instead of being read every time
    return c.get();
}

int Sdl2Audio::ChannelOf(int voice) const {
    auto it = m_channelOfVoice.find(voice);
    if (it == m_channelOfVoice.end()) return -1;
    const int channel = it->second;
    // If voice 3 ended on channel 0 and voice 9 now plays there, the channel names 9. Asking for 3
    // gives -1, so stopping it cannot cut off 9.
    if (m_voiceOnChannel[static_cast<size_t>(channel)] != voice) return -1;
    return channel;
}

int Sdl2Audio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!m_open) return m_silent.Play(clip, volume, loop);
    Chunk* c = ChunkOf(clip);
    if (!c->chunk) return 0;
    int channel = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    // With no free channel, double their number up to kMostChannels and try once more; the new
    // table entries start at 0, meaning no voice.
    if (channel < 0 && m_channels < kMostChannels) {
        m_channels = Mix_AllocateChannels(std::min(m_channels * 2, kMostChannels));
        m_voiceOnChannel.resize(static_cast<size_t>(m_channels), 0);
        channel = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warn("sound '{}' not played: every channel is busy", clip.name());
        return 0;
    }
    const int voice = m_next++;
    // Forget voices that ended on their own so the map stays small.
    std::erase_if(m_channelOfVoice, [](const auto& e) { return !Mix_Playing(e.second); });
    // An old voice whose channel was just reused survives the erase above, since that channel is
    // playing again. Writing the new number here makes ChannelOf reject it.
    m_voiceOnChannel[static_cast<size_t>(channel)] = voice;
    m_channelOfVoice[voice] = channel;
    // A channel keeps the volume of its previous sound, so it is set for each new one; 0.5 becomes
    // 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Pausing acted on the channels playing then, so a sound started during a pause must be held
    // separately.
    if (m_paused) Mix_Pause(channel);
    return voice;
}

void Sdl2Audio::Stop(int voice) {
    if (!m_open) return m_silent.Stop(voice);
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_voiceOnChannel[static_cast<size_t>(channel)] = 0;
    }
    m_channelOfVoice.erase(voice);
}

bool Sdl2Audio::IsPlaying(int voice) const {
    if (!m_open) return m_silent.IsPlaying(voice);
    const int channel = ChannelOf(voice);
    // Mix_Playing also counts paused channels, so a paused voice still reports as playing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void Sdl2Audio::SetVolume(int voice, float volume) {
    if (!m_open) return m_silent.SetVolume(voice, volume);
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void Sdl2Audio::SetPaused(bool paused) {
    m_paused = paused;
    if (!m_open) return m_silent.SetPaused(paused);
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

} // namespace engine
