#pragma once
// A second-order filter (the RBJ cookbook forms) that softens or thins a voice.

namespace tools {

class Biquad {
public:
    static Biquad LowPass(double cutoff, double rate, double q = 0.7071);
    static Biquad HighPass(double cutoff, double rate, double q = 0.7071);
    /// Passes everything through unchanged.
    static Biquad Through() { return {}; }

    double Process(double x);

private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

} // namespace tools
