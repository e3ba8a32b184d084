/*
 * Runs tweens: To queues a record, Advance moves it on by the frame time and passes the eased
 * fraction to apply, and Complete delivers the last value and the completion call. A Tween handle
 * holds just a manager and an id and looks its record up on each call, so a handle to an ended
 * tween does nothing. Ending a tween only marks it killed; the record is erased at the end of
 * Advance.
 */
#include "engine/tween/tween.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/loop/clock.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

namespace {
// Not owned. MakeCurrent must run before Current, which throws while this is null.
TweenManager* g_current = nullptr;
// Tolerance in seconds: with a duration of 0.7, an elapsed time of 0.699995 already counts as
// finished.
constexpr float kTimeSlack = 1e-5f;
} // namespace

TweenManager& TweenManager::Current() {
    if (!g_current) throw EngineError("no engine is running");
    return *g_current;
}
void TweenManager::MakeCurrent() { g_current = this; }

Tween TweenManager::To(ObjRef target, float duration, std::function<void(float)> apply) {
    auto d = std::make_unique<Data>();
    // Ids count up from 1 and are not reused, so an old handle cannot reach a newer tween, and the
    // 0 of a default handle matches none.
    d->id = m_nextId++;
    d->target = target;
    d->duration = duration;
    d->apply = std::move(apply);
    m_tweens.push_back(std::move(d));
    return Tween(this, m_tweens.back()->id);
}

TweenManager::Data* TweenManager::Find(uint64_t id) {
    for (auto& d : m_tweens)
        if (d->id == id && !d->killed) return d.get();
    return nullptr;
}

void TweenManager::Complete(Data& d) {
    // Marked first, so a callback that kills this same tween finds no live record and cannot run
    // the completion twice.
    d.killed = true;
    if (!d.target) return;
    try {
        // A custom curve need not end at 1, so its own end value is applied. If apply throws, the
        // completion is skipped.
        d.apply(d.curve ? d.curve->Evaluate(1) : 1.0f);
        if (d.onComplete) d.onComplete();
    } catch (const std::exception& e) {
        Log::Error("a tween's completion failed: {}", e.what());
    }
}

void TweenManager::Advance(const Clock& clock) {
    // Tweens made by completions during this pass start moving next frame.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Reached by index because a callback may add a tween and make the vector reallocate. The
        // reference stays good, as the record sits behind a unique_ptr and is erased only after
        // the loop.
        Data& d = *m_tweens[i];
        if (d.killed) continue;
        if (!d.target) {
            d.killed = true;
            continue;
        }
        float dt = d.unscaled ? clock.unscaledDeltaTime() : clock.deltaTime();
        if (d.delay > 0) {
            d.delay -= dt;
            if (d.delay > 0) continue;
            // Time left over from the delay counts towards the tween: a delay of 0.1 and a frame
            // of 0.25 leave -0.15, so it starts 0.15 seconds in.
            dt = -d.delay;
            d.delay = 0;
        }
        d.elapsed += dt;
        // Frame times summed in floats fall short of the duration by a rounding error.
        const bool finished = d.elapsed + kTimeSlack >= d.duration;
        // A zero duration is finished on its first step, so it never reaches the division.
        const float t = finished ? 1.0f : mathf::Clamp01(d.elapsed / d.duration);
        if (finished) {
            Complete(d);
            continue;
        }
        try {
            d.apply(d.curve ? d.curve->Evaluate(t) : Evaluate(d.ease, t));
        } catch (const std::exception& e) {
            Log::Error("a tween failed: {}", e.what());
            // Dropped without its completion, so a failing callback logs once instead of every
            // frame.
            d.killed = true;
        }
    }
    std::erase_if(m_tweens, [](const std::unique_ptr<Data>& d) { return d->killed; });
}

void TweenManager::KillAll(ObjRef target, bool complete) {
    for (auto& d : m_tweens)
        if (!d->killed && d->target == target) {
            if (complete) Complete(*d);
            d->killed = true;
        }
}

Tween& Tween::SetEase(Ease ease) {
    // A curve takes precedence over the ease wherever a value is worked out, so choosing an ease
    // has to clear it.
    if (auto* d = m_manager ? m_manager->Find(m_id) : nullptr) d->ease = ease, d->curve.reset();
    return *this;
}
Tween& Tween::SetEase(AnimationCurve curve) {
    if (auto* d = m_manager ? m_manager->Find(m_id) : nullptr) d->curve = std::move(curve);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* d = m_manager ? m_manager->Find(m_id) : nullptr) d->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* d = m_manager ? m_manager->Find(m_id) : nullptr) d->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* d = m_manager ? m_manager->Find(m_id) : nullptr) d->delay = seconds;
    return *this;
}
void Tween::Kill(bool complete) {
    if (auto* d = m_manager ? m_manager->Find(m_id) : nullptr) {
        if (complete) m_manager->Complete(*d);
        d->killed = true;
    }
}
bool Tween::IsActive() const { return m_manager && m_manager->Find(m_id) != nullptr; }

namespace tweens {

Tween DOMove(Transform& t, Vector3 to, float duration) {
    const Vector3 from = t.position();
    // The raw pointer relies on the transform living as long as its object: Advance and Complete
    // test the target before they call apply.
    Transform* tr = &t;
    return TweenManager::Current().To(t.gameObject(), duration,
                                      [=](float v) { tr->SetPosition(Vector3::Lerp(from, to, v)); });
}

Tween DOLocalMove(Transform& t, Vector3 to, float duration) {
    const Vector3 from = t.localPosition();
    Transform* tr = &t;
    return TweenManager::Current().To(t.gameObject(), duration,
                                      [=](float v) { tr->SetLocalPosition(Vector3::Lerp(from, to, v)); });
}

Tween DOScale(Transform& t, Vector3 to, float duration) {
    const Vector3 from = t.localScale();
    Transform* tr = &t;
    return TweenManager::Current().To(t.gameObject(), duration,
                                      [=](float v) { tr->SetLocalScale(Vector3::Lerp(from, to, v)); });
}

Tween DOColor(SpriteRenderer& r, Color to, float duration) {
    const Color from = r.color;
    CompRef<SpriteRenderer> ref(&r);
    return TweenManager::Current().To(r.gameObject(), duration, [=](float v) {
        // The target check covers the object, not the renderer, so the component is looked up on
        // each call and a missing one skips the write.
        if (SpriteRenderer* s = ref.Get()) s->color = Color::Lerp(from, to, v);
    });
}

Tween DOFloat(ObjRef target, float from, float to, float duration, std::function<void(float)> set) {
    return TweenManager::Current().To(target, duration, [=](float v) { set(mathf::Lerp(from, to, v)); });
}

} // namespace tweens

} // namespace engine
