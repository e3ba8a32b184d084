#pragma once
// The quit dialog (page "QuitUIPage"), opened by the menu's back key: "quit" leaves the game
// through the platform SDK, "play on" closes the dialog. The back key is off while it is open.
// Without the SDK nothing on the platform side would close the game, so the game ends itself.

#include "game/ui/ui_base.h"

namespace game {

class QuitUIPage final : public UIBase {
public:
    static void Fields(engine::FieldList& f) { BaseFields(f); }

    void OnAwake() override;
    void OnStart() override;
    void BeforOnDestroy() override;

    void OnBtnQuitClick(engine::Transform* _scale);
    void OnBtnPlayOnClick(engine::Transform* _scale);
};

} // namespace game
