#pragma once
// A decoded PNG for the asset tests: RGBA pixels, rows from the top.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assettest {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class PngImage {
public:
    /// Throws std::runtime_error naming the file when it cannot be decoded.
    static PngImage Load(const std::filesystem::path& file);

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// y counts rows from the top of the image.
    Rgba At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

private:
    int m_width = 0, m_height = 0;
    std::vector<Rgba> m_pixels;
};

} // namespace assettest
