/*
 * Turns the spinner a little each frame, and does nothing if the template names none.
 */
#include "game/ui/wait_ui_page.h"

#include "engine/loop/time.h"
#include "engine/object/component_registry.h"

namespace game {

void WaitUIPage::Fields(engine::FieldList& f) {
    BaseFields(f);
    f.Add("spinner", &WaitUIPage::spinner);
}

void WaitUIPage::Update() {
    engine::GameObject* s = spinner.Get();
    if (!s) return;
    // Clockwise, as a spinner turns.
    engine::Transform& t = s->transform();
    // At 60 frames a second this is 270 / 60 = 4.5 degrees a frame.
    t.SetLocalRotation(t.localRotation() - kDegreesPerSecond * engine::Time::unscaledDeltaTime());
}

} // namespace game
