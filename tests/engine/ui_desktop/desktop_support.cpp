/*
 * Turns PNG files into tightly packed RGB pictures that tests can probe, summarise and compare,
 * and writes one-colour PNGs for test scenes. Picture::Load fills the pixel bytes, and the colour
 * statistics and Difference read them back through Picture::At. Difference yields a box, which
 * Describe puts into words for failure messages.
 */
#include "desktop_support.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace desktoptest {

Picture Picture::Load(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (!rgb) throw std::runtime_error("cannot convert " + file.string());
    Picture p;
    p.m_width = rgb->w;
    p.m_height = rgb->h;
    p.m_rgb.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
    // SDL may pad the rows of a surface, so pitch can exceed width * 3. Copying row by row drops
    // the padding, which lets At index with the width alone.
    for (int y = 0; y < rgb->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgb->pixels) + static_cast<ptrdiff_t>(y) * rgb->pitch,
                    rgb->w * 3, p.m_rgb.begin() + static_cast<ptrdiff_t>(y) * rgb->w * 3);
    SDL_FreeSurface(rgb);
    return p;
}

Rgb Picture::At(int x, int y) const {
    // Coordinates outside the picture read the nearest edge pixel. The picture needs at least one
    // pixel for the range 0 to size - 1 to exist.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const size_t i = (static_cast<size_t>(y) * m_width + x) * 3;
    return {m_rgb[i], m_rgb[i + 1], m_rgb[i + 2]};
}

size_t Picture::DistinctColours() const {
    std::set<uint32_t> seen;
    for (int y = 0; y < m_height; y += 4)
        for (int x = 0; x < m_width; x += 4) {
            const Rgb c = At(x, y);
            seen.insert(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
        }
    return seen.size();
}

double Picture::LargestColourShare() const {
    std::map<uint32_t, int> counts;
    int total = 0;
    for (int y = 0; y < m_height; y += 2)
        for (int x = 0; x < m_width; x += 2) {
            const Rgb c = At(x, y);
            ++counts[static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b)];
            ++total;
        }
    int most = 0;
    for (auto& [colour, n] : counts) most = std::max(most, n);
    // With no samples the share is 1, as for a flat picture, so a test that wants a low share
    // fails on it.
    return total ? static_cast<double>(most) / total : 1;
}

PixelBox Difference(const Picture& a, const Picture& b, int& count, int tolerance) {
    // Starts inside out so that the first differing pixel sets all four sides. The far sides take
    // one more than the pixel because the box excludes them: a single difference at (5, 7) gives
    // 5, 7, 6, 8.
    PixelBox box{a.width(), a.height(), 0, 0};
    count = 0;
    // Only the area both pictures share is compared; a difference in size is not counted.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (a.At(x, y).Near(b.At(x, y), tolerance)) continue;
            ++count;
            box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
        }
    return count ? box : PixelBox{};
}

void WriteSolidPng(const std::filesystem::path& file, int w, int h, Rgb c) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                             static_cast<Uint8>(c.b), 255));
    const int rc = IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + file.string());
}

std::string Describe(const PixelBox& b) {
    return "[" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ") to (" + std::to_string(b.x1) + ", " +
           std::to_string(b.y1) + ")";
}

} // namespace desktoptest
