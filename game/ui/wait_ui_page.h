#pragma once
// The waiting overlay (page "Wait"): a veil over the whole screen that takes every press while an
// advert is on its way, with a spinner turning in real time (it turns on while the game's clock
// stands still). UIMgr shows and hides it for "ShowWait".

#include "game/ui/ui_base.h"

namespace game {

class WaitUIPage final : public UIBase {
public:
    static constexpr float kDegreesPerSecond = 270;

    static void Fields(engine::FieldList& f);
    void Update() override;

private:
    engine::ObjRef spinner;
};

} // namespace game
