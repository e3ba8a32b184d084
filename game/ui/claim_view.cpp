/*
 * Shows granted props as rows cloned from a template and hands control back through a stored
 * callback when the player claims them. OnStart wires the button and blocks the back key, Show
 * fills the rows, and the click ends in _Close, which undoes the block and runs the callback. The
 * m_closed flag keeps a repeated click or the later teardown from doing that work again.
 */
#include "game/ui/claim_view.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/ui/ui_mgr.h"

#include "engine/base/error.h"
#include "engine/object/component_registry.h"
#include "engine/object/template.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <string>

namespace game {

void ClaimView::Fields(engine::FieldList& f) {
    BaseFields(f);
    f.Add("btnClaim", &ClaimView::btnClaim)
        .Add("itemParent", &ClaimView::itemParent)
        .Add("item", &ClaimView::item)
        .Add("life", &ClaimView::life)
        .Add("banana", &ClaimView::banana)
        .Add("protato", &ClaimView::protato)
        .Add("stone", &ClaimView::stone);
}

void ClaimView::OnStart() {
    RegBtnClick(btnClaim.Get(), [this](engine::Transform* t) { OnBtnClaimClick(t); });
    UIMgr::Instance().SetCanBack(false);
}

// Adds to the rows already present, so a second call extends the list instead of replacing it.
void ClaimView::Show(const ClaimArgs& claimArgs) {
    _AddItem(claimArgs.lifeNum, life);
    _AddItem(claimArgs.bananaNum, banana);
    _AddItem(claimArgs.potatoNum, protato);
    _AddItem(claimArgs.stoneNum, stone);
}

void ClaimView::_AddItem(int count, const engine::Sprite& picture) {
    if (count == 0) return;
    engine::GameObject* parent = itemParent.Get();
    // Checked only once there is something to show; a claim with four zero counts passes without a
    // template.
    if (!item || !parent) throw engine::EngineError("the page ClaimView has no item row or no itemParent");
    engine::GameObject* row = engine::GameObject::Instantiate(*item, &parent->transform());
    row->SetActive(true);
    // A row without this child, or without an Image on it, is still shown, just without its
    // picture.
    if (engine::Transform* icon = row->transform().Find("Icon"))
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) image->sprite = picture;
    if (engine::Transform* text = row->transform().Find("Text"))
        if (auto* label = text->gameObject()->GetComponent<engine::Text>())
            label->text = "X" + std::to_string(count);
    m_rows.emplace_back(row);
    // Centre the rows on their parent, first row on top.
    const float first = (static_cast<float>(m_rows.size()) - 1) * kRowPitch * 0.5f;
    // Each addition moves the earlier rows too, because the centre shifts: one row sits at 0, two
    // at 95 and -95, three at 190, 0 and -190.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (engine::GameObject* r = m_rows[i].Get())
            if (auto* rt = r->GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition({0, first - static_cast<float>(i) * kRowPitch});
}

std::vector<engine::GameObject*> ClaimView::rows() const {
    std::vector<engine::GameObject*> out;
    for (const engine::ObjRef& r : m_rows)
        if (engine::GameObject* obj = r.Get()) out.push_back(obj);
    return out;
}

void ClaimView::OnBtnClaimClick(engine::Transform* _scale) {
    ClickScaleAni(_scale, [this] {
        // Tested when the animation calls back, so if two clicks get this far, the second stops
        // here.
        if (m_closed) return;
        PlayBtnClickSound("ui_button");
        Dispatcher::Instance().Notify("UpdatePropNum");
        _Close();
    });
}

void ClaimView::_Close() {
    // Set before Destroy so that BeforOnDestroy finds the view closed and leaves the back key
    // alone.
    m_closed = true;
    engine::GameObject::Destroy(gameObject());
    UIMgr::Instance().SetCanBack(true);
    // Moved to a local first, so the action can run once at most and does not depend on the member
    // while it runs. Calling an empty std::function would throw, hence the test.
    std::function<void()> run = std::move(action);
    action = nullptr;
    if (run) run();
}

void ClaimView::BeforOnDestroy() {
    // Gone with its scene before the claim: the back key must not stay blocked.
    if (!m_closed && UIMgr::HasInstance()) UIMgr::Instance().SetCanBack(true);
    // Dropped without being run: a view that goes away unclaimed does not continue its opener's
    // flow.
    action = nullptr;
}

} // namespace game
