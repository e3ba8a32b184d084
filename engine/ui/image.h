#pragma once
// A UI picture: a sprite (or, without one, a plain rectangle of its colour) stretched over the
// object's rectangle. A filled image shows only a part of itself, `fillAmount` from 0 to 1:
// a horizontal or vertical bar growing from `fillOrigin`, or a pie growing around the centre.

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

#include <string>
#include <vector>

namespace engine {

class FieldList;

class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// fillOrigin values for each method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3 };

    Sprite sprite;
    /// Written "imageType" in files ("type" names the component there).
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    /// Radial fills only: the pie grows clockwise (else counter-clockwise).
    bool fillClockwise = true;
    /// Draws the sprite as large as fits the rectangle without stretching it.
    bool preserveAspect = false;

    static void Fields(FieldList& f);
    void Awake() override;

    /// Sizes the rectangle to the sprite's pixels (one canvas unit per texture pixel).
    void SetNativeSize();
    /// The part of the rectangle the image covers, as triangles (three points each) in fractions
    /// of the drawn area: (0, 0) its bottom left, (1, 1) its top right. The same fractions locate
    /// the sprite's pixels.
    void FillTriangles(std::vector<Vector2>& out) const;
    /// The drawn area inside the rectangle, in fractions of it (all of it unless preserveAspect).
    Rect DrawnArea() const;

private:
    std::string m_originName; // a fillOrigin written by name, read once fillMethod is known
};

} // namespace engine
