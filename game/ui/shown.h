#pragma once
// Showing and hiding the parts of a page that its template names (an object, or the object of a
// widget); a part the template lacks is left alone.

#include "engine/object/component.h"

namespace game {

inline void SetShown(const engine::ObjRef& obj, bool shown) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(shown);
}

template <class C> void SetShown(const engine::CompRef<C>& widget, bool shown) {
    if (C* c = widget.Get()) c->gameObject()->SetActive(shown);
}

template <class C> bool IsShown(const engine::CompRef<C>& widget) {
    const C* c = widget.Get();
    return c && c->gameObject()->activeSelf();
}

} // namespace game
