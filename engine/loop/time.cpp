/*
 * Forwards each static call to the clock of the current engine and keeps no state of its own.
 */
#include "engine/loop/time.h"

#include "engine/loop/engine.h"

namespace engine {

// A float's step grows with the time: from 131072 s, about 36 hours, it is 1/64 s; timeAsDouble
// keeps the finer value.
float Time::time() { return static_cast<float>(Engine::Current().clock().time()); }
double Time::timeAsDouble() { return Engine::Current().clock().time(); }
float Time::deltaTime() { return Engine::Current().clock().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().clock().unscaledTime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().clock().realtimeSinceStartup()); }
int64_t Time::frameCount() { return Engine::Current().clock().frameCount(); }
float Time::timeScale() { return Engine::Current().clock().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().clock().SetTimeScale(scale); }

} // namespace engine
