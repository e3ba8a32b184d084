/*
 * Plays effects and background music from clips fetched by name through ResManager. Awake has to
 * run first: it reads the stored switches and creates the one music source that the music methods
 * use. Effects instead take an idle source from a pool that grows on demand. Changing a switch
 * updates both the member and the stored flag.
 */
#include "game/actors/sound_manager.h"

#include "game/actors/res_manager.h"
#include "game/data/stored_values.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"

namespace game {

namespace {
constexpr const char* kSound = "SOUND";
constexpr const char* kMusic = "MUSIC";
constexpr const char* kBadPath = "路径存在错误";
} // namespace

void SoundManager::Awake() {
    sound = StoredValues::GetFlag(kSound, true);
    music = StoredValues::GetFlag(kMusic, true);
    m_soundAudioSourcePool.clear();
    engine::AudioSource* bgm = gameObject()->AddComponent<engine::AudioSource>();
    bgm->loop = true;
    bgm->playOnAwake = false;
    bgm->volume = 0.75f;
    m_musicAudioCSource = bgm;
}

void SoundManager::PlayAudio(std::string_view name) {
    if (!sound) return;
    // The name "ui_go" becomes the path "Audio/ui_go".
    const std::string path = std::string(ResDir) + std::string(name);
    auto clip = ResManager::Instance().LoadResource<engine::AudioClip>(path);
    if (!clip) {
        engine::Log::Error("{}{}", path, kBadPath);
        return;
    }
    FreeSource()->PlayOneShot(clip);
}

// Reuses the first source that has fallen silent, so the pool grows only when every source is
// busy. Entries whose source is gone are passed over.
engine::AudioSource* SoundManager::FreeSource() {
    for (const auto& ref : m_soundAudioSourcePool)
        if (engine::AudioSource* source = ref.Get(); source && !source->isPlaying()) return source;
    engine::GameObject* child = engine::GameObject::Create("Sound_");
    child->transform().SetParent(&gameObject()->transform(), false);
    engine::AudioSource* source = child->AddComponent<engine::AudioSource>();
    m_soundAudioSourcePool.emplace_back(source);
    return source;
}

void SoundManager::PlayBGM(std::string_view name) {
    if (!music) return;
    auto clip =
        ResManager::Instance().LoadResource<engine::AudioClip>(std::string(ResDir) + std::string(name));
    engine::AudioSource& bgm = *m_musicAudioCSource;
    // The comparison is with the bare name, without ResDir.
    if (bgm.clip && bgm.clip->name() == name) return;
    if (clip)
        bgm.clip = clip;
    else
        engine::Log::Error("{}", kBadPath);
    bgm.Play();
}

void SoundManager::StopBGM() {
    engine::AudioSource& bgm = *m_musicAudioCSource;
    // Dropping the clip lets a later PlayBGM with the same name get past its early return and
    // start again.
    bgm.clip = nullptr;
    bgm.Stop();
}

void SoundManager::StopAllAudio() {
    if (!sound) return;
    for (const auto& ref : m_soundAudioSourcePool)
        if (engine::AudioSource* source = ref.Get()) source->Stop();
}

void SoundManager::SetSound(bool value) {
    sound = value;
    StoredValues::SetFlag(kSound, value);
}

// Switching music on starts nothing by itself; a PlayBGM call has to follow.
void SoundManager::SetMusic(bool value) {
    music = value;
    StoredValues::SetFlag(kMusic, value);
    if (!value) StopBGM();
}

} // namespace game
