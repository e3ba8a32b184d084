#pragma once
// A curve through keys (time, value), smooth between them (cubic Hermite with the keys' tangents,
// 0 unless given) and flat beyond the first and last key. It passes exactly through every key.

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return m_keys; }

private:
    std::vector<Keyframe> m_keys; // sorted by time
};

} // namespace engine
