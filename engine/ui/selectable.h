#pragma once
// Base of the widgets a press acts on (Button, Toggle). While pressed or not interactable it tints
// its target graphic (by default the graphic on its own object).

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace engine {

class FieldList;
class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;
    /// The graphic that shows the pressed and disabled looks; empty: the one on this object.
    CompRef<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    /// The fields every selectable reads from a file.
    template <class T> static void SelectableFields(FieldList& f);

    void Awake() override;
    void LateUpdate() override { ApplyTint(); }
    void OnDisable() override;

    /// Interactable, and active and enabled.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return m_pressed; }
    /// The event system's doing: a press began on this widget (true) or ended (false).
    void SetPressed(bool pressed);
    /// A press and a release both on this widget.
    virtual void OnPointerClick() = 0;

protected:
    void ApplyTint();

private:
    bool m_pressed = false;
};

} // namespace engine

#include "engine/object/component_registry.h"
#include "engine/ui/graphic.h"

namespace engine {
template <class T> void Selectable::SelectableFields(FieldList& f) {
    f.Add("interactable", static_cast<bool T::*>(&T::interactable))
        .Add("targetGraphic", static_cast<CompRef<Graphic> T::*>(&T::targetGraphic))
        .Add("normalColor", static_cast<Color T::*>(&T::normalColor))
        .Add("pressedColor", static_cast<Color T::*>(&T::pressedColor))
        .Add("disabledColor", static_cast<Color T::*>(&T::disabledColor));
}
} // namespace engine
