#pragma once
// Helpers of the desktop tests: pictures read back from PNG files, what differs between two of
// them, and PNG textures for test scenes.

#include "engine/base/math.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktoptest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(Rgb o, int tolerance = 24) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

/// Pixel rectangle, x0/y0 included, x1/y1 excluded, y from the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

class Picture {
public:
    /// Reads a PNG; throws std::runtime_error naming the file when it cannot.
    static Picture Load(const std::filesystem::path& file);
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// y from the top.
    Rgb At(int x, int y) const;
    /// Distinct colours among every fourth pixel of every fourth row.
    size_t DistinctColours() const;
    /// The share of pixels that have the most common colour.
    double LargestColourShare() const;

private:
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_rgb;
};

/// The bounds of the pixels that differ by more than `tolerance` in any channel, and how many do.
PixelBox Difference(const Picture& a, const Picture& b, int& count, int tolerance = 8);
/// A w x h PNG of one colour.
void WriteSolidPng(const std::filesystem::path& file, int w, int h, Rgb colour);
std::string Describe(const PixelBox& b);

} // namespace desktoptest
