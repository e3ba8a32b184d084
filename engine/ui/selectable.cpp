/*
 * Picks the tint of a widget's graphic from its state, applied on Awake, on press changes and in
 * LateUpdate.
 */
#include "engine/ui/selectable.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    m_pressed = false;
    if (Graphic* g = targetGraphic.Get()) g->tint = Color::white();
}

void Selectable::SetPressed(bool pressed) {
    m_pressed = pressed;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // A press shows only while the widget is interactable.
    g->tint = !interactable ? disabledColor : m_pressed ? pressedColor : normalColor;
}

} // namespace engine
