#pragma once
// A texture known by its resource name and pixel size. Headless runs never decode pixels; the
// SDL2 backend loads them on first draw and keeps its own data in `backendData`.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Texture {
public:
    Texture(std::string name, std::filesystem::path file, int width, int height)
        : m_name(std::move(name)), m_file(std::move(file)), m_width(width), m_height(height) {}

    /// Loads a PNG's size from its header; nullptr when the file is missing or not a PNG.
    static std::shared_ptr<Texture> FromPng(const std::filesystem::path& file, std::string name);

    const std::string& name() const { return m_name; }
    const std::filesystem::path& file() const { return m_file; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Owned by the backend that draws the texture (for SDL2 an SDL_Texture).
    mutable std::shared_ptr<void> backendData;

private:
    std::string m_name;
    std::filesystem::path m_file;
    int m_width;
    int m_height;
};

} // namespace engine
