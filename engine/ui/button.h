#pragma once
// A button: a press and a release on it call its click listeners, in the order they were added.
// A button that is not interactable takes presses (nothing below it sees them) but does nothing.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class FieldList;

class Button final : public Selectable {
public:
    using ButtonClickedEvent = UIEvent<>;
    ButtonClickedEvent onClick;

    static void Fields(FieldList& f) { SelectableFields<Button>(f); }

    void OnPointerClick() override {
        if (IsInteractable()) onClick.Invoke();
    }
};

} // namespace engine
