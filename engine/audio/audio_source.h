#pragma once
// Plays audio clips: one clip of its own (Play, optionally looping) and any number of one-shots on
// top (PlayOneShot). Disabling the source stops it.

#include "engine/object/component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class FieldList;

class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    bool mute = false;

    static void Fields(FieldList& f);
    void Start() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// True while its own clip or any one-shot is still sounding.
    bool isPlaying() const;
    void SetVolume(float v);

private:
    int m_voice = 0;
    std::vector<int> m_oneShots;
};

} // namespace engine
