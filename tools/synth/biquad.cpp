/*
 * Derives the coefficients of a low-pass or high-pass filter from a corner frequency and applies
 * them one sample at a time. Each object remembers its last two inputs and outputs, so it serves a
 * single signal whose samples must arrive in order.
 */
#include "tools/synth/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

namespace {
struct Coefficients {
    double w, cosw, alpha;
};
Coefficients Prepare(double cutoff, double rate, double q) {
    // Keep the corner below Nyquist, or the filter turns unstable.
    const double f = std::clamp(cutoff, 10.0, rate * 0.45);
    const double w = 2 * std::numbers::pi * f / rate;
    return {w, std::cos(w), std::sin(w) / (2 * q)};
}
} // namespace

Biquad Biquad::LowPass(double cutoff, double rate, double q) {
    const Coefficients c = Prepare(cutoff, rate, q);
    // Dividing all coefficients by a0 here spares Process a division for each sample.
    const double a0 = 1 + c.alpha;
    Biquad b;
    b.m_b0 = (1 - c.cosw) / 2 / a0;
    b.m_b1 = (1 - c.cosw) / a0;
    b.m_b2 = b.m_b0;
    b.m_a1 = -2 * c.cosw / a0;
    b.m_a2 = (1 - c.alpha) / a0;
    return b;
}

Biquad Biquad::HighPass(double cutoff, double rate, double q) {
    const Coefficients c = Prepare(cutoff, rate, q);
    const double a0 = 1 + c.alpha;
    Biquad b;
    b.m_b0 = (1 + c.cosw) / 2 / a0;
    b.m_b1 = -(1 + c.cosw) / a0;
    b.m_b2 = b.m_b0;
    b.m_a1 = -2 * c.cosw / a0;
    b.m_a2 = (1 - c.alpha) / a0;
    return b;
}

double Biquad::Process(double x) {
    const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
    // The older values must move first, or both slots would hold the same sample.
    m_x2 = m_x1;
    m_x1 = x;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

} // namespace tools
