#pragma once
// The claim view (page "ClaimView"): the props a rewarded video has just granted, one row each
// (life, banana, potato, stone; "X2" beside the picture). Its claim button closes it and runs the
// action its opener gave it. The back key is off while it is open.

#include "game/ui/ui_base.h"

#include "engine/render/sprite.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Template;
} // namespace engine

namespace game {

class ClaimArgs;

class ClaimView final : public UIBase {
public:
    /// Rows are this far apart, centred on itemParent.
    static constexpr float kRowPitch = 190;

    static void Fields(engine::FieldList& f);
    void OnStart() override;
    void BeforOnDestroy() override;

    /// One row for each prop granted, in the order life, banana, potato, stone.
    void Show(const ClaimArgs& claimArgs);
    /// Run once when the claim button closes the view; set by the opener after Show.
    std::function<void()> action;

    /// The rows, in order (for tests).
    std::vector<engine::GameObject*> rows() const;

private:
    void OnBtnClaimClick(engine::Transform* _scale);
    void _AddItem(int count, const engine::Sprite& picture);
    void _Close();

    engine::CompRef<engine::Button> btnClaim;
    engine::ObjRef itemParent;
    std::shared_ptr<engine::Template> item; // one row: children "Icon" (the picture) and "Text"
    engine::Sprite life, banana, protato, stone;
    std::vector<engine::ObjRef> m_rows;
    bool m_closed = false;
};

} // namespace game
