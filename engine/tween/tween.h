#pragma once
// Tweens: a value carried from its start to a goal over a duration, eased, in scaled game time
// unless told otherwise (step 7 of the frame). The start value is taken when the tween is made.
// A tween whose target object has been destroyed ends without calling its completion.
//
//     tweens::DOMove(*transform(), {3.2f, h - 4, 0}, 0.7f).OnComplete([this] { ... });

#include "engine/base/math.h"
#include "engine/object/handle.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/easing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Clock;
class Transform;
class SpriteRenderer;
class TweenManager;

/// Handle to a running tween; its setters return the handle so that they chain.
class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, uint64_t id) : m_manager(manager), m_id(id) {}

    Tween& SetEase(Ease ease);
    Tween& SetEase(AnimationCurve curve);
    Tween& OnComplete(std::function<void()> fn);
    /// With true the tween runs in real time, ignoring the time scale.
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetDelay(float seconds);
    /// Ends the tween; with `complete` it jumps to its goal and calls its completion first.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    TweenManager* m_manager = nullptr;
    uint64_t m_id = 0;
};

class TweenManager {
public:
    static TweenManager& Current();
    void MakeCurrent();

    /// A tween that calls `apply` with the eased fraction (0 to 1) every frame for `duration`
    /// seconds while `target` exists.
    Tween To(ObjRef target, float duration, std::function<void(float)> apply);
    /// Step 7 of the frame.
    void Advance(const Clock& clock);
    /// Ends every tween of `target`.
    void KillAll(ObjRef target, bool complete = false);
    size_t count() const { return m_tweens.size(); }

private:
    friend class Tween;
    struct Data {
        uint64_t id = 0;
        ObjRef target;
        float duration = 0;
        float elapsed = 0;
        float delay = 0;
        Ease ease = Ease::OutQuad;
        std::optional<AnimationCurve> curve;
        bool unscaled = false;
        bool killed = false;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    Data* Find(uint64_t id);
    void Complete(Data& d);

    std::vector<std::unique_ptr<Data>> m_tweens;
    uint64_t m_nextId = 1;
};

namespace tweens {
Tween DOMove(Transform& t, Vector3 to, float duration);
Tween DOLocalMove(Transform& t, Vector3 to, float duration);
Tween DOScale(Transform& t, Vector3 to, float duration); ///< local scale
Tween DOColor(SpriteRenderer& r, Color to, float duration);
/// Any float, read once at the start and written every frame.
Tween DOFloat(ObjRef target, float from, float to, float duration, std::function<void(float)> set);
} // namespace tweens

} // namespace engine
