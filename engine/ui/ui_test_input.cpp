/*
 * Finds a widget by name or path, works out the middle of its rectangle and sends one tap there
 * through a real frame of the app. A failed lookup or a missing RectTransform throws, while a tap
 * that some other widget takes is only a false result.
 */
#include "engine/ui/ui_test_input.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/base/error.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

#include <string>
#include <vector>

namespace engine {

GameObject* FindUIObject(std::string_view nameOrPath) {
    World& world = World::Current();
    // A slash anywhere makes this a path lookup, with no fallback to a search by bare name.
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (GameObject* obj = world.Find(nameOrPath)) return obj;
        throw EngineError("no UI object at '" + std::string(nameOrPath) + "'");
    }
    // The scan gathers every match instead of stopping at the first, so that an ambiguous name is
    // noticed and the error can list all the paths.
    std::vector<GameObject*> found;
    world.ForEachObject([&](GameObject* obj) {
        if (obj->name() == nameOrPath) found.push_back(obj);
    });
    if (found.empty()) throw EngineError("no UI object named '" + std::string(nameOrPath) + "'");
    if (found.size() > 1) {
        std::string paths;
        for (GameObject* obj : found) paths += (paths.empty() ? "" : ", ") + obj->Path();
        throw EngineError("several UI objects are named '" + std::string(nameOrPath) + "': " + paths +
                          "; give a path");
    }
    return found.front();
}

Vector2 ScreenCentreOf(GameObject& uiObject) {
    RectTransform* rt = uiObject.GetComponent<RectTransform>();
    if (!rt) throw EngineError("'" + uiObject.Path() + "' has no RectTransform");
    const Rect r = rt->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool ClickUI(HeadlessApp& app, std::string_view nameOrPath) {
    GameObject* target = FindUIObject(nameOrPath);
    // Handlers run inside Step and may destroy the widget, so the comparison afterwards uses this
    // reference and not the raw pointer.
    const ObjRef ref = target;
    const Vector2 at = ScreenCentreOf(*target);
    EventSystem& events = EventSystem::Current();
    const int64_t before = events.clickCount();
    app.backend().ScheduleTap(app.realTime(), at);
    app.Step();
    // The count must have grown, because lastClicked alone could still name this widget from an
    // earlier click.
    return events.clickCount() > before && events.lastClicked() == ref;
}

} // namespace engine
