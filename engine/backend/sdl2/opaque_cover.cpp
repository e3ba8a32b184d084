#include "engine/backend/sdl2/opaque_cover.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Covers smaller than this share of the view hide too little to be worth asking about.
constexpr int kCoverShare = 64;

int Floor(float v) {
    return static_cast<int>(std::floor(v));
}
int Ceil(float v) {
    return static_cast<int>(std::ceil(v));
}

} // namespace

PixelSpan MayTouch(const SDL_FRect& dst, double degrees) {
    if (degrees == 0)
        return {Floor(dst.x) - 1, Floor(dst.y) - 1, Ceil(dst.x + dst.w) + 1, Ceil(dst.y + dst.h) + 1};
    // The turned rectangle's bounds, with room for the rounding of the turned picture's place.
    const double rad = degrees * M_PI / 180.0;
    const double hw = 0.5 * (std::abs(dst.w * std::cos(rad)) + std::abs(dst.h * std::sin(rad)));
    const double hh = 0.5 * (std::abs(dst.w * std::sin(rad)) + std::abs(dst.h * std::cos(rad)));
    const double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
    return {static_cast<int>(std::floor(cx - hw)) - 2, static_cast<int>(std::floor(cy - hh)) - 2,
            static_cast<int>(std::ceil(cx + hw)) + 2, static_cast<int>(std::ceil(cy + hh)) + 2};
}

PixelSpan SurelyPainted(const SDL_FRect& dst) {
    // Whole numbers land the same under both rules. Otherwise the first pixel is at most the
    // rounded-up corner, and cutting corner and size to integers can end the span up to two
    // pixels short of the true end (pixel centres end it at most one short).
    auto span = [](float a, float size, int& lo, int& hi) {
        const float b = a + size;
        const bool whole = a == std::floor(a) && b == std::floor(b);
        lo = Ceil(a);
        hi = whole ? static_cast<int>(b) : Floor(b) - 1;
    };
    PixelSpan s;
    span(dst.x, dst.w, s.x0, s.x1);
    span(dst.y, dst.h, s.y0, s.y1);
    return s;
}

void OpaqueCover::Reset(int width, int height) {
    m_width = width;
    m_height = height;
    m_covers.clear();
    m_fullRows.clear();
}

PixelSpan OpaqueCover::InView(const PixelSpan& s) const {
    return {std::max(s.x0, 0), std::max(s.y0, 0), std::min(s.x1, m_width), std::min(s.y1, m_height)};
}

bool OpaqueCover::Hides(const PixelSpan& touched) const {
    const PixelSpan seen = InView(touched);
    if (seen.empty()) return true;
    for (const PixelSpan& c : m_covers)
        if (c.Contains(seen)) return true;
    return false;
}

void OpaqueCover::Add(const PixelSpan& painted) {
    const PixelSpan s = InView(painted);
    if (s.empty()) return;
    if (s.x0 == 0 && s.x1 == m_width) m_fullRows.emplace_back(s.y0, s.y1);
    if (static_cast<long>(s.x1 - s.x0) * (s.y1 - s.y0) * kCoverShare >= static_cast<long>(m_width) * m_height)
        m_covers.push_back(s);
}

const std::vector<SDL_Rect>& OpaqueCover::UncoveredRows() {
    m_uncovered.clear();
    std::sort(m_fullRows.begin(), m_fullRows.end());
    int y = 0;
    for (const auto& [from, to] : m_fullRows) {
        if (from > y) m_uncovered.push_back({0, y, m_width, from - y});
        y = std::max(y, to);
    }
    if (y < m_height) m_uncovered.push_back({0, y, m_width, m_height - y});
    return m_uncovered;
}

} // namespace engine
