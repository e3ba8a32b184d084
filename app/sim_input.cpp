/*
 * Collects scripted input from tap lists, a steady rate and JSON, then feeds it to a backend as
 * timed events. The Add methods store it and throw SimInputError on bad input. Schedule, called
 * once after them, sorts the stored events, hands them over and sets aside the button clicks,
 * whose screen position is looked up only when they are due. Deliver then runs before each frame,
 * passing on steady taps shortly ahead of time and pressing due buttons.
 */
#include "app/sim_input.h"

#include "app/option_error.h"
#include "app/tap_times.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/base/json.h"
#include "engine/object/game_object.h"
#include "engine/ui/ui_test_input.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace app {

void SimInput::AddTaps(const std::string& list) {
    try {
        // ParseTapTimes finishes before the first push, so a bad list adds no taps.
        for (double t : ParseTapTimes(list)) m_events.push_back({t, SimInputEvent::Kind::Tap});
    } catch (const OptionError& e) {
        throw SimInputError(e.what());
    }
}

void SimInput::AddTapRate(double rate, double from, double until) {
    if (rate <= 0 || rate > 60) throw SimInputError("--tap-rate wants a rate between 0 and 60 taps a second");
    if (until <= from) throw SimInputError("--until must come after --from");
    // A second call replaces the first rate. The event count remembered here settles ties with
    // events at the same time: those added earlier go before the tap, later ones after it.
    m_steady = SteadyTaps{rate, from, until, m_events.size()};
}

void SimInput::AddFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SimInputError("--input: cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    AddJson(text.str(), path);
}

void SimInput::AddJson(const std::string& text, const std::string& source) {
    engine::Json doc;
    try {
        doc = engine::Json::parse(text);
    } catch (const engine::Json::exception& e) {
        throw SimInputError(source + ": not valid JSON: " + e.what());
    }
    if (!doc.is_array()) throw SimInputError(source + ": the input is a list of events");
    for (size_t i = 0; i < doc.size(); ++i) {
        const engine::Json& e = doc[i];
        const std::string where = source + ": event " + std::to_string(i);
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0)
            throw SimInputError(where + " needs a time \"t\" in seconds");
        SimInputEvent ev;
        ev.t = e["t"].get<double>();
        // Entries need not be in time order, hence the maximum: times 5 then 3 leave 5.
        m_lastFileEvent = std::max(m_lastFileEvent, ev.t);
        // A button entry ends here: any type, position or value beside it is not read.
        if (e.contains("button")) {
            if (!e["button"].is_string()) throw SimInputError(where + ": \"button\" is an object name");
            ev.kind = SimInputEvent::Kind::Button;
            ev.button = e["button"].get<std::string>();
            m_events.push_back(ev);
            continue;
        }
        const std::string type = e.value("type", "tap");
        if (type == "down")
            ev.kind = SimInputEvent::Kind::Down;
        else if (type == "up")
            ev.kind = SimInputEvent::Kind::Up;
        else if (type == "tap")
            ev.kind = SimInputEvent::Kind::Tap;
        else if (type == "back")
            ev.kind = SimInputEvent::Kind::Back;
        else if (type == "focus")
            ev.kind = SimInputEvent::Kind::Focus;
        else if (type == "reachable")
            ev.kind = SimInputEvent::Kind::Reachable;
        else
            throw SimInputError(where + ": no event type \"" + type +
                                "\" (down, up, tap, back, focus, reachable)");
        if (e.contains("x") || e.contains("y")) {
            // A missing coordinate comes back as a null Json, which is no number, so x without y
            // is refused.
            if (!e.value("x", engine::Json()).is_number() || !e.value("y", engine::Json()).is_number())
                throw SimInputError(where + ": \"x\" and \"y\" are numbers, both given");
            ev.position = {e["x"].get<float>(), e["y"].get<float>()};
            ev.hasPosition = true;
        }
        if (e.contains("value")) {
            const engine::Json& v = e["value"];
            if (v.is_boolean())
                ev.value = v.get<bool>();
            else if (v.is_number_integer())
                ev.value = v.get<int>() != 0;
            else
                throw SimInputError(where + ": \"value\" is true/false or 1/0");
        }
        m_events.push_back(ev);
    }
}

void SimInput::ScheduleSteady(const Scheduler& schedule, double t, bool orAt) {
    using Kind = engine::ScriptedInput::Kind;
    if (!m_steady) return;
    // Times come from the tap's count rather than a running sum, so rounding does not build up:
    // rate 4 from 1 until 2 gives 1, 1.25, 1.5 and 1.75. The count lives in m_steady, so a later
    // call goes on after the last tap handed over.
    for (double at = m_steady->NextTime(); at < m_steady->until && (at < t || (orAt && at == t));
         at = m_steady->NextTime()) {
        schedule({at, Kind::Down, m_centre});
        schedule({at, Kind::Up, m_centre});
        ++m_steady->next;
    }
}

void SimInput::Schedule(const Scheduler& schedule, engine::Vector2 centre) {
    using Kind = engine::ScriptedInput::Kind;
    m_centre = centre;
    // In time order; at equal times in the order they were added, the steady taps among them.
    std::vector<std::pair<size_t, SimInputEvent>> events;
    // The index keeps the adding order, which the tie with the steady taps needs after sorting.
    for (size_t i = 0; i < m_events.size(); ++i) events.emplace_back(i, std::move(m_events[i]));
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.second.t < b.second.t; });
    m_events.clear();
    for (auto& [added, e] : events) {
        // Steady taps due first go out ahead of this event. With after = 1 and a tap due at 2,
        // event 0 at time 2 goes before the tap and event 1 at time 2 goes after it.
        ScheduleSteady(schedule, e.t, m_steady && added >= m_steady->after);
        const engine::Vector2 at = e.hasPosition ? e.position : centre;
        switch (e.kind) {
        case SimInputEvent::Kind::Down:
            schedule({e.t, Kind::Down, at});
            break;
        case SimInputEvent::Kind::Up:
            schedule({e.t, Kind::Up, at});
            break;
        case SimInputEvent::Kind::Tap:
            schedule({e.t, Kind::Down, at});
            schedule({e.t, Kind::Up, at});
            break;
        case SimInputEvent::Kind::Back:
            schedule({e.t, Kind::Back, at});
            break;
        case SimInputEvent::Kind::Focus:
            schedule({e.t, Kind::Focus, at, e.value});
            break;
        case SimInputEvent::Kind::Reachable:
            schedule({e.t, Kind::Reachable, at, e.value});
            break;
        case SimInputEvent::Kind::Button:
            // Appended in time order, which Deliver relies on, as it stops at the first button not
            // yet due. Copied because e is moved back into m_events below.
            m_buttons.push_back(e);
            break;
        }
        m_events.push_back(std::move(e));
    }
}

void SimInput::Schedule(engine::HeadlessApp& app) {
    Schedule([&app](const engine::ScriptedInput& e) { app.backend().Schedule(e); }, app.ScreenCentre());
}

void SimInput::Deliver(double now, double dt, const Scheduler& schedule, const OnButton& onButton) {
    using Kind = engine::ScriptedInput::Kind;
    // A second ahead of the next frame: taps never come late, and few wait at a time.
    ScheduleSteady(schedule, now + dt + 1.0, true);
    // With now 1 and dt 0.02, a button set for 1.015 is pressed in this call; the 1e-9 keeps
    // rounding in the sum from delaying one by a frame.
    while (m_nextButton < m_buttons.size() && m_buttons[m_nextButton].t <= now + dt + 1e-9) {
        // The index moves on before the lookup, so a button that cannot be found is not tried
        // again.
        const SimInputEvent& e = m_buttons[m_nextButton++];
        engine::GameObject* widget = nullptr;
        engine::Vector2 at;
        try {
            widget = engine::FindUIObject(e.button);
            at = engine::ScreenCentreOf(*widget);
        } catch (const std::exception& error) {
            throw SimInputError("button \"" + e.button + "\" at " + std::to_string(e.t) +
                                " s: " + error.what());
        }
        // Stamped now rather than e.t, which may still lie up to a frame ahead.
        schedule({now, Kind::Down, at});
        schedule({now, Kind::Up, at});
        if (onButton) onButton(*widget);
    }
}

void SimInput::Deliver(engine::HeadlessApp& app, const OnButton& onButton) {
    Deliver(
        app.realTime(), app.options().dt,
        [&app](const engine::ScriptedInput& e) { app.backend().Schedule(e); }, onButton);
}

} // namespace app
