/*
 * Follows pages, clicks, time scale changes and quit requests during a headless run. Callbacks
 * record the first opening signals as they come, while clicks are worked out afterwards:
 * ButtonPressed notes a press before the step, and AfterFrame compares it with what the event
 * system really clicked. Both must therefore be called around each step. The state the runner ends
 * on is kept even when there is no trace to write to.
 */
#include "app/sim_ui.h"

#include "app/sim_trace.h"
#include "app/ui_snapshot.h"

#include "game/ui/ui_base.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/loop/quit_request.h"
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

namespace app {

SimUi::SimUi(engine::HeadlessApp& app, SimTrace* trace, std::vector<double> uiAt)
    : m_app(app), m_trace(trace), m_uiAt(std::move(uiAt)) {
    // Sorted so that AfterFrame needs only one index that moves forward.
    std::sort(m_uiAt.begin(), m_uiAt.end());
    engine::Engine& engine = app.engine();
    m_pageMonitor =
        game::UIBase::AddPageMonitor([this](const engine::GameObject& page, game::UIBase::PageState state) {
            if (state == game::UIBase::PageState::Open && page.name() == "OverView")
                m_resultPageAt = m_app.realTime();
            if (m_trace)
                m_trace->Line("page", page.name(), engine::Json{{"state", game::UIBase::StateName(state)}});
        });
    m_timeScaleHook = engine.clock().onTimeScaleChanged.size();
    engine.clock().onTimeScaleChanged.push_back([this](float scale) {
        if (m_trace) m_trace->Line("timeScale", std::round(scale * 1e6) / 1e6);
    });
    auto& quit = engine.Service<engine::QuitRequest>();
    m_quitHook = quit.onRequested.size();
    quit.onRequested.push_back([this] {
        m_quit = true;
        if (m_trace) m_trace->Line("quit", true);
    });
    // The starting count, so that clicks made earlier are not reported after the first frame.
    m_clicks = engine::EventSystem::Current().clickCount();
}

SimUi::~SimUi() {
    game::UIBase::RemovePageMonitor(m_pageMonitor);
    // Hooks of the engine stay in place but do nothing once the runner's UI watch is gone.
    engine::Engine& engine = m_app.engine();
    engine.clock().onTimeScaleChanged[m_timeScaleHook] = [](float) {};
    engine.Service<engine::QuitRequest>().onRequested[m_quitHook] = [] {};
}

void SimUi::ButtonPressed(engine::GameObject& button) {
    // The press takes effect in the coming step: noted after frame 41, it is judged when frame 42
    // is done.
    m_presses.push_back({button.ref(), m_app.frame() + 1});
}

void SimUi::AfterFrame() {
    const engine::EventSystem& events = engine::EventSystem::Current();
    // The count shows whether a click is new; lastClicked alone could not tell a second click on
    // the same button from the old one.
    const engine::ObjRef clicked = events.clickCount() != m_clicks ? events.lastClicked() : engine::ObjRef{};
    m_clicks = events.clickCount();
    if (engine::GameObject* obj = clicked.Get(); obj && m_trace)
        m_trace->Line("click", obj->name(), engine::Json{{"took", true}});
    // A scripted press that did not click its own button: something covered it, or it was hidden
    // or not interactable.
    for (const Press& p : m_presses) {
        if (p.frame != m_app.frame() || (clicked && p.button == clicked)) continue;
        // The button may have been destroyed meanwhile; the line then has an empty name.
        engine::GameObject* button = p.button.Get();
        if (m_trace) m_trace->Line("click", button ? button->name() : "", engine::Json{{"took", false}});
    }
    std::erase_if(m_presses, [&](const Press& p) { return p.frame <= m_app.frame(); });
    // One long frame can pass several times: with 1.0 and 1.2 due and the clock at 1.5, both
    // pictures are written now.
    while (m_nextUi < m_uiAt.size() && m_app.realTime() >= m_uiAt[m_nextUi] - 1e-9) {
        ++m_nextUi;
        if (m_trace) m_trace->Line("ui", UiSnapshot());
    }
}

} // namespace app
