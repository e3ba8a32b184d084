/*
 * Reads an image's settings from files and computes the geometry it covers. Loading accepts enum
 * values by name or number; a fill origin given by name waits until Awake, because its number
 * depends on the fill method. Drawing geometry comes in two independent steps: the drawn area
 * within the rectangle, and the triangles in fractions of that area.
 */
#include "engine/ui/image.h"

#include "engine/base/error.h"
#include "engine/object/component_registry.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Enum fields are written by name in files ("Filled"); a number is taken as well.
template <class E> void ReadNamed(const Json& j, E& out, std::initializer_list<const char*> names) {
    // The names must stand in the order of the enumerators, counted from 0, since a position in
    // the list is cast straight to the enum.
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v < 0 || v >= static_cast<int>(names.size())) throw FieldError("no value " + j.dump());
        out = static_cast<E>(v);
        return;
    }
    if (!j.is_string()) throw FieldError("expected a name, got " + j.dump());
    int i = 0;
    std::string known;
    for (const char* n : names) {
        if (j.get<std::string>() == n) {
            out = static_cast<E>(i);
            return;
        }
        // This also advances the index. For "Filled" in {"Simple", "Filled"} the first pass adds
        // "Simple" and makes i 1, and the second pass returns value 1.
        known += (i++ ? ", " : "") + std::string(n);
    }
    throw FieldError("expected one of " + known + ", got " + j.dump());
}

// The same name has different numbers by method: "Left" is 0 for a horizontal fill but 3 for a
// radial one. A name that does not fit the method, such as "Top" for a horizontal fill, gives -1.
int OriginByName(const std::string& name, Image::FillMethod method) {
    if (method == Image::FillMethod::Radial360) {
        if (name == "Bottom") return Image::Radial360Bottom;
        if (name == "Right") return Image::Radial360Right;
        if (name == "Top") return Image::Radial360Top;
        if (name == "Left") return Image::Radial360Left;
    } else if (method == Image::FillMethod::Horizontal) {
        if (name == "Left") return Image::Left;
        if (name == "Right") return Image::Right;
    } else {
        if (name == "Bottom") return Image::Bottom;
        if (name == "Top") return Image::Top;
    }
    return -1;
}

constexpr Vector2 kCentre{0.5f, 0.5f};

// Where a ray from the centre at `degrees` leaves the unit square.
Vector2 Edge(float degrees) {
    const float a = degrees * mathf::kDeg2Rad, dx = std::cos(a), dy = std::sin(a);
    // A direction almost parallel to an axis never reaches the sides across the other one, so a
    // huge distance stands in for the division by nearly zero.
    const float tx = std::abs(dx) > 1e-6f ? 0.5f / std::abs(dx) : 1e9f;
    const float ty = std::abs(dy) > 1e-6f ? 0.5f / std::abs(dy) : 1e9f;
    // The nearer side is where the ray leaves the square. At 45 degrees both distances are about
    // 0.707, which gives the corner (1, 1).
    const float t = std::min(tx, ty);
    return {kCentre.x + dx * t, kCentre.y + dy * t};
}

void Quad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
    // Two triangles share the diagonal from (x0, y0) to (x1, y1), both counter-clockwise with y
    // pointing up.
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

} // namespace

void Image::Fields(FieldList& f) {
    GraphicFields<Image>(f);
    f.Add("sprite", &Image::sprite)
        .Custom<Image>("imageType",
                       [](Image& i, const Json& j, const LoadContext&) {
                           ReadNamed(j, i.type, {"Simple", "Filled"});
                       })
        .Custom<Image>("fillMethod",
                       [](Image& i, const Json& j, const LoadContext&) {
                           ReadNamed(j, i.fillMethod, {"Horizontal", "Vertical", "Radial360"});
                       })
        .Custom<Image>("fillOrigin",
                       [](Image& i, const Json& j, const LoadContext&) {
                           if (j.is_string()) {
                               i.m_originName = j.get<std::string>();
                               // The fill method may not have been read yet, so the name is
                               // checked against the radial set, which holds all four names. Awake
                               // checks it against the actual method.
                               if (OriginByName(i.m_originName, Image::FillMethod::Radial360) < 0)
                                   throw FieldError("expected Left, Right, Bottom or Top, got " + j.dump());
                               return;
                           }
                           if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 3)
                               throw FieldError("fillOrigin is a name or a number from 0 to 3, got " +
                                                j.dump());
                           i.fillOrigin = j.get<int>();
                       })
        .Custom<Image>("fillAmount",
                       [](Image& i, const Json& j, const LoadContext& ctx) {
                           ReadField(j, i.fillAmount, ctx);
                           i.fillAmount = mathf::Clamp01(i.fillAmount);
                       })
        .Add("fillClockwise", &Image::fillClockwise)
        .Add("preserveAspect", &Image::preserveAspect);
}

void Image::Awake() {
    if (m_originName.empty()) return;
    const int origin = OriginByName(m_originName, fillMethod);
    if (origin < 0)
        throw EngineError(gameObject()->Path() + ": Image.fillOrigin '" + m_originName +
                          "' does not go with this fillMethod");
    fillOrigin = origin;
    // Emptied so that another Awake would not overwrite a fillOrigin set by code in the meantime.
    m_originName.clear();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    const Rect p = rt->ParentRect();
    // Inverts RectTransform::size(), where the anchors already contribute a share of the parent.
    // With a 100 wide sprite, a 400 wide parent and anchors at 0.25 and 0.75, sizeDelta.x becomes
    // 100 - 200 = -100.
    rt->sizeDelta = {sprite.rect.width - p.width * (rt->anchorMax.x - rt->anchorMin.x),
                     sprite.rect.height - p.height * (rt->anchorMax.y - rt->anchorMin.y)};
}

Rect Image::DrawnArea() const {
    const RectTransform* rt = rectTransform();
    if (!preserveAspect || !sprite || !rt || sprite.rect.height <= 0) return {0, 0, 1, 1};
    const Vector2 size = rt->size();
    if (size.x <= 0 || size.y <= 0) return {0, 0, 1, 1};
    const float spriteAspect = sprite.rect.width / sprite.rect.height, rectAspect = size.x / size.y;
    // A wider sprite fills the width and is centred vertically: 200x100 in a 100x100 rectangle
    // gives h = 1 / 2 and the area {0, 0.25, 1, 0.5}. Otherwise the height is filled and the width
    // centred.
    if (spriteAspect > rectAspect) {
        const float h = rectAspect / spriteAspect;
        return {0, (1 - h) * 0.5f, 1, h};
    }
    const float w = spriteAspect / rectAspect;
    return {(1 - w) * 0.5f, 0, w, 1};
}

void Image::FillTriangles(std::vector<Vector2>& out) const {
    out.clear();
    if (type == Type::Simple) {
        Quad(out, 0, 0, 1, 1);
        return;
    }
    // fillAmount is a public field that code can set past the clamp done on loading. An amount of
    // 0 leaves the list empty.
    const float amount = mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // Any origin other than Right grows from the left. With Right and an amount of 0.3 the bar
        // spans x from 0.7 to 1.
        if (fillOrigin == Right)
            Quad(out, 1 - amount, 0, 1, 1);
        else
            Quad(out, 0, 0, amount, 1);
        return;
    case FillMethod::Vertical:
        if (fillOrigin == Top)
            Quad(out, 0, 1 - amount, 1, 1);
        else
            Quad(out, 0, 0, 1, amount);
        return;
    case FillMethod::Radial360: {
        // Degrees counter-clockwise from the right, indexed by Origin360; the clamp below keeps
        // other origins inside the table.
        static constexpr float kStart[4] = {-90, 0, 90, 180}; // Bottom, Right, Top, Left
        const float start = kStart[std::clamp(fillOrigin, 0, 3)];
        const float sweep = 360 * amount;
        // The pie from angle `lo` to `hi` counter-clockwise: the two edge points and every corner
        // of the square between them.
        const float lo = fillClockwise ? start - sweep : start, hi = lo + sweep;
        // The corners have to be rim points, or a triangle would cut straight across them. A
        // clockwise quarter from the bottom has lo -180 and hi -90, so the rim is (0, 0.5), the
        // corner (0, 0) and (0.5, 0), which makes two triangles.
        std::vector<Vector2> rim{Edge(lo)};
        // Starts at -675, below the smallest possible lo of -90 - 360 = -450, and steps through
        // the corner angles. The strict comparisons leave out a corner that is already an end
        // point of the pie.
        for (float corner = 45 - 360 * 2; corner < hi; corner += 90)
            if (corner > lo) rim.push_back(Edge(corner));
        rim.push_back(Edge(hi));
        for (size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {kCentre, rim[i], rim[i + 1]});
        return;
    }
    }
}

} // namespace engine
