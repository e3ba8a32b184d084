#pragma once
// A sound known by its resource name, file and length. The backend that plays it keeps its own
// decoded data in `backendData`.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, float length, int frequency, int channels)
        : m_name(std::move(name)), m_file(std::move(file)), m_length(length), m_frequency(frequency),
          m_channels(channels) {}

    /// Reads a RIFF/WAVE file's format and length; nullptr when it is missing or not a WAV.
    static std::shared_ptr<AudioClip> FromWav(const std::filesystem::path& file, std::string name);

    /// The resource's file name without folder and extension ("ui_go" for "Audio/ui_go").
    const std::string& name() const { return m_name; }
    const std::filesystem::path& file() const { return m_file; }
    /// Seconds.
    float length() const { return m_length; }
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }

    mutable std::shared_ptr<void> backendData;

private:
    std::string m_name;
    std::filesystem::path m_file;
    float m_length;
    int m_frequency;
    int m_channels;
};

} // namespace engine
