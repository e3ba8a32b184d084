/*
 * Keeps a toggle's value and its graphic in step; listeners run last, after both have changed.
 */
#include "engine/ui/toggle.h"

#include "engine/object/component_registry.h"
#include "engine/ui/graphic.h"

namespace engine {

void Toggle::Fields(FieldList& f) {
    SelectableFields<Toggle>(f);
    f.Add("graphic", &Toggle::graphic).Add("isOn", &Toggle::m_isOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Loading sets the field without going through a setter, so the graphic catches up with it
    // here.
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(m_isOn);
}

} // namespace engine
