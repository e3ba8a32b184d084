/*
 * Runs the countdown as one routine of four timed steps, then announces the start and destroys its
 * object.
 */
#include "game/actors/tap_to_climb.h"

#include "game/actors/sound_manager.h"
#include "game/core/dispatcher.h"

#include "engine/object/component_registry.h"

namespace game {

void TapToClimb::Fields(engine::FieldList& f) { f.Add("txt", &TapToClimb::txt); }

void TapToClimb::Start() { StartRoutine(Show()); }

engine::Routine TapToClimb::Show() {
    for (size_t i = 0; i < 4; ++i) {
        // A missing image only leaves its step blank: the sound and the wait still happen, so the
        // four steps keep their length.
        engine::GameObject* image = i < txt.size() ? txt[i].Get() : nullptr;
        if (image) image->SetActive(true);
        SoundManager::Instance().PlayAudio(i < 3 ? "ui_countdown" : "ui_go");
        co_await engine::WaitSeconds{kStepTime};
        if (image) image->SetActive(false);
    }
    Dispatcher::Instance().Notify("StartGame");
    engine::GameObject::Destroy(gameObject());
}

} // namespace game
