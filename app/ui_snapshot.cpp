/*
 * Builds a JSON list of the objects below every canvas. UiSnapshot lays out each canvas in sorted
 * order and Describe walks its tree depth first, so a parent comes before its children. Nothing is
 * cached: each call reads the current state.
 */
#include "app/ui_snapshot.h"

#include "app/payload_json.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <cmath>

namespace app {

namespace {

engine::Json Pixels(float v) {
    // Tenths of a pixel: 180.26 becomes 180.3.
    return std::round(v * 10) / 10;
}

// An object without a RectTransform gets no entry, but its children are still visited.
void Describe(engine::GameObject& obj, const engine::EventSystem& events, engine::Json& out) {
    auto* rt = obj.GetComponent<engine::RectTransform>();
    if (rt) {
        engine::Json e;
        e["path"] = obj.Path();
        e["shown"] = obj.activeInHierarchy();
        const auto* text = obj.GetComponent<engine::Text>();
        e["text"] = text ? engine::Json(text->text) : engine::Json(nullptr);
        const auto* image = obj.GetComponent<engine::Image>();
        e["sprite"] = image && image->sprite.texture ? engine::Json(image->sprite.texture->name())
                                                     : engine::Json(nullptr);
        e["fill"] = image && image->type == engine::Image::Type::Filled ? FloatJson(image->fillAmount)
                                                                        : engine::Json(nullptr);
        const engine::Rect r = rt->ScreenRect();
        e["rect"] = {Pixels(r.x), Pixels(r.y), Pixels(r.width), Pixels(r.height)};
        // A hit on a descendant counts too: a label over its button's centre leaves the button
        // topmost. Hidden objects are not tested and stay false.
        bool topmost = false;
        if (obj.activeInHierarchy()) {
            const engine::GameObject* top = events.ObjectAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
            topmost = top && (top == &obj || top->transform().IsChildOf(&obj.transform()));
        }
        e["topmost"] = topmost;
        out.push_back(std::move(e));
    }
    for (engine::Transform* child : obj.transform().children()) Describe(*child->gameObject(), events, out);
}

} // namespace

engine::Json UiSnapshot() {
    engine::Json out = engine::Json::array();
    engine::EventSystem& events = engine::EventSystem::Current();
    for (engine::Canvas* canvas : events.SortedCanvases()) {
        // Laid out first, so that the rectangles and hit tests in Describe do not rest on an
        // outdated layout.
        canvas->Layout();
        for (engine::Transform* child : canvas->transform()->children())
            Describe(*child->gameObject(), events, out);
    }
    return out;
}

} // namespace app
