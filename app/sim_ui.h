#pragma once
// The pages' share of a headless run: trace lines for every page's life, every click, every
// change of the time scale and a quit, the `--ui-at` pictures of the whole UI, and the moments the
// runner ends on (the result page, a quit).
//
//   {"frame":1529,"t":25.483333,"page":"OverView","state":"open"}
//   {"frame":1600,"t":26.666667,"click":"btnNext","took":true}
//   {"frame":1322,"t":22.033333,"timeScale":0.0}
//   {"frame":1700,"t":28.0,"quit":true}
//   {"frame":600,"t":10.0,"ui":[{"path":…,"shown":…,"text":…,"sprite":…,"fill":…,"rect":…,"topmost":…},…]}

#include "engine/object/handle.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class HeadlessApp;
} // namespace engine

namespace app {

class SimTrace;

class SimUi {
public:
    /// Watches `app`; lines go to `trace` when there is one. `uiAt`: real times of the UI pictures.
    SimUi(engine::HeadlessApp& app, SimTrace* trace, std::vector<double> uiAt);
    ~SimUi();
    SimUi(const SimUi&) = delete;
    SimUi& operator=(const SimUi&) = delete;

    /// The script is about to press `button` in the next frame.
    void ButtonPressed(engine::GameObject& button);
    /// After every frame: its clicks, and the UI pictures that are due.
    void AfterFrame();

    /// Real time at which the result page "OverView" last opened; negative before.
    double resultPageAt() const { return m_resultPageAt; }
    bool quitRequested() const { return m_quit; }

private:
    struct Press {
        engine::ObjRef button;
        int64_t frame;
    };

    engine::HeadlessApp& m_app;
    SimTrace* m_trace;
    std::vector<double> m_uiAt;
    size_t m_nextUi = 0;
    std::vector<Press> m_presses;
    int64_t m_clicks = 0;
    double m_resultPageAt = -1;
    bool m_quit = false;
    int m_pageMonitor = 0;
    size_t m_timeScaleHook = 0;
    size_t m_quitHook = 0;
};

} // namespace app
