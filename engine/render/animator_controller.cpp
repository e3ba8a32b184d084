/*
 * Builds an AnimatorController from JSON, cutting each state's frames out of a sheet texture while
 * loading, so that playback only picks ready sprites. FromFile reads the document and FromJson
 * turns it into states, then the default, then transitions. Names that refer to states are checked
 * once all states are known, and a bad one throws instead of surfacing during play.
 */
#include "engine/render/animator_controller.h"

#include "engine/base/error.h"
#include "engine/base/json_file.h"
#include "engine/res/resources.h"

namespace engine {

namespace {

struct SheetInfo {
    std::shared_ptr<Texture> texture;
    Vector2 frameSize{};
    Vector2 pivot{0.5f, 0.5f};
};

Vector2 ReadPair(const Json& j, const std::string& what, const std::string& file) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw EngineError(file + ": '" + what + "' is [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Takes the inherited settings by value and overrides what the JSON names, so one state's changes
// do not reach the next. A new sheet resets the frame size to the whole texture, because the
// inherited grid belonged to another image; the pivot carries over. A state with its own sheet and
// no frameSize therefore has a single frame, number 0.
SheetInfo ReadSheet(const Json& j, SheetInfo inherited, const std::string& file) {
    if (j.contains("sheet")) {
        if (!j["sheet"].is_string()) throw EngineError(file + ": 'sheet' is a texture path");
        const std::string sheet = j["sheet"].get<std::string>();
        inherited.texture = Resources::Load<Texture>(sheet);
        if (!inherited.texture) throw EngineError(file + ": no texture '" + sheet + "'");
        inherited.frameSize = {float(inherited.texture->width()), float(inherited.texture->height())};
    }
    if (j.contains("frameSize")) inherited.frameSize = ReadPair(j["frameSize"], "frameSize", file);
    if (j.contains("pivot")) inherited.pivot = ReadPair(j["pivot"], "pivot", file);
    return inherited;
}

} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromFile(const std::filesystem::path& file,
                                                                 const std::string& path) {
    std::optional<Json> doc = ReadJsonFile(file);
    // No document gives a null result rather than an exception, so callers must test for it.
    if (!doc) return nullptr;
    auto controller = ReadingJson(file.string(), [&] { return FromJson(*doc, file.string()); });
    controller->m_path = path;
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& doc, const std::string& file) {
    auto c = std::make_shared<AnimatorController>();
    if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_object())
        throw EngineError(file + ": an animator needs \"states\"");
    const SheetInfo base = ReadSheet(doc, {}, file);
    for (auto& [name, s] : doc["states"].items()) {
        AnimatorState state;
        state.name = name;
        const SheetInfo sheet = ReadSheet(s, base, file);
        if (s.contains("fps")) state.fps = s["fps"].get<float>();
        if (s.contains("loop")) state.loop = s["loop"].get<bool>();
        if (s.contains("then")) state.then = s["then"].get<std::string>();
        // An empty list is refused here, so a state that loads has at least one sprite.
        if (!s.contains("frames") || !s["frames"].is_array() || s["frames"].empty())
            throw EngineError(file + ": state '" + name + "' needs a list of frames");
        if (!sheet.texture) throw EngineError(file + ": state '" + name + "' has no sheet");
        // At least one column, since a frame wider than the sheet would give zero and the index is
        // divided by this number.
        const int columns = std::max(1, int(sheet.texture->width() / sheet.frameSize.x));
        for (const Json& f : s["frames"]) {
            if (!f.is_number_integer()) throw EngineError(file + ": frames are numbers");
            const int index = f.get<int>(), col = index % columns, row = index / columns;
            // Frames count from the top while the rectangle's y counts from the bottom, hence the
            // subtraction. On a 480 by 480 sheet with 160 by 240 frames there are 3 columns: index
            // 4 is column 1, row 1, so x = 160 and y = 480 - 2 * 240 = 0. Index 6 falls in row 2,
            // where y = -240 is refused.
            const Rect rect{col * sheet.frameSize.x, sheet.texture->height() - (row + 1) * sheet.frameSize.y,
                            sheet.frameSize.x, sheet.frameSize.y};
            if (rect.y < 0)
                throw EngineError(file + ": frame " + std::to_string(index) + " lies outside its sheet");
            state.frames.push_back(Sprite::Create(sheet.texture, rect, sheet.pivot));
        }
        c->m_states.emplace(name, std::move(state));
    }
    // The map is sorted by name, so without a "default" the alphabetically first state is taken,
    // not the first one written in the file.
    c->m_default = doc.value("default", c->m_states.begin()->first);
    if (!c->m_states.contains(c->m_default))
        throw EngineError(file + ": no default state '" + c->m_default + "'");
    if (doc.contains("transitions")) {
        for (const Json& t : doc["transitions"]) {
            AnimatorTransition tr;
            tr.from = t.value("from", "");
            tr.trigger = t.value("trigger", "");
            tr.boolName = t.value("bool", "");
            tr.boolValue = t.value("value", true);
            tr.to = t.value("to", "");
            if (!c->m_states.contains(tr.to))
                throw EngineError(file + ": a transition goes to the unknown state '" + tr.to + "'");
            // The two tests are equal when both names are given or both are missing, so exactly
            // one must be present.
            if (tr.trigger.empty() == tr.boolName.empty())
                throw EngineError(file + ": a transition needs either a \"trigger\" or a \"bool\"");
            c->m_transitions.push_back(std::move(tr));
        }
    }
    // Runs after the loop because a state may go on to one that is listed later.
    for (auto& [name, s] : c->m_states)
        if (!s.then.empty() && !c->m_states.contains(s.then))
            throw EngineError(file + ": state '" + name + "' goes on to the unknown state '" + s.then + "'");
    return c;
}

// The pointer leads into this controller's map and must not outlive the controller.
const AnimatorState* AnimatorController::Find(const std::string& state) const {
    auto it = m_states.find(state);
    return it == m_states.end() ? nullptr : &it->second;
}

} // namespace engine
