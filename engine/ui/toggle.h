#pragma once
// A switch: a click flips `isOn` and tells the value-changed listeners. Its `graphic` (a check
// mark) is drawn only while it is on.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class FieldList;
class Graphic;

class Toggle final : public Selectable {
public:
    using ToggleEvent = UIEvent<bool>;
    ToggleEvent onValueChanged;
    /// Shown while on.
    CompRef<Graphic> graphic;

    static void Fields(FieldList& f);
    void Awake() override;

    bool isOn() const { return m_isOn; }
    /// Sets the value; a change is told to the listeners.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick() override;

private:
    void ShowGraphic();
    bool m_isOn = true;
};

} // namespace engine
