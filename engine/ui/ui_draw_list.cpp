/*
 * Rebuilds the flat list of things to draw from the canvases. Build lays out each canvas before
 * collecting its graphics, then passes images to AddImage and texts to AddText, which append at
 * most one item per call. Items keep the order of SortedCanvases and CollectGraphics, since
 * nothing sorts them again. They hold bare pointers to the widgets, so a list must not be used
 * after its widgets are gone.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <cmath>

namespace engine {

namespace {

void AddImage(Image& image, RectTransform& rt, std::vector<UIDrawItem>& out) {
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Mesh;
    item.graphic = &image;
    item.color = image.drawColor();
    if (item.color.a <= 0) return;
    item.texture = image.sprite.texture;
    const Rect r = rt.rect();
    const Rect area = image.DrawnArea();
    const Transform& t = *rt.transform();
    std::vector<Vector2> triangles;
    image.FillTriangles(triangles);
    const Sprite& s = image.sprite;
    const float tw = s.texture ? static_cast<float>(s.texture->width()) : 1;
    const float th = s.texture ? static_cast<float>(s.texture->height()) : 1;
    item.vertices.reserve(triangles.size());
    for (const Vector2& f : triangles) {
        // f is a fraction of the drawn area, itself a fraction of the rectangle: with r.x = -50,
        // r.width = 100, area.x = 0.25 and area.width = 0.5, f.x = 1 gives 25.
        const float lx = r.x + r.width * (area.x + area.width * f.x);
        const float ly = r.y + r.height * (area.y + area.height * f.y);
        const Vector3 screen = t.TransformPoint({lx, ly, 0});
        Vector2 uv = f;
        // Sprite rectangles are in texture pixels: x 64 and width 32 in a texture 128 wide put f.x
        // = 0.5 at 80 / 128 = 0.625.
        if (s.texture) uv = {(s.rect.x + s.rect.width * f.x) / tw, (s.rect.y + s.rect.height * f.y) / th};
        item.vertices.push_back({{screen.x, screen.y}, uv});
    }
    if (!item.vertices.empty()) out.push_back(std::move(item));
}

void AddText(Text& text, RectTransform& rt, std::vector<UIDrawItem>& out) {
    if (text.text.empty() || text.drawColor().a <= 0) return;
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Text;
    item.graphic = &text;
    item.text = &text;
    item.color = text.drawColor();
    item.screenRect = rt.ScreenRect();
    // The absolute value keeps text with a negative scale in the list; only a zero scale drops it.
    item.pixelScale = std::abs(rt.transform()->lossyScale().y);
    if (item.pixelScale <= 0) return;
    out.push_back(std::move(item));
}

} // namespace

void UIDrawList::Build(EventSystem& events, std::vector<UIDrawItem>& out) {
    out.clear();
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : events.SortedCanvases()) {
        canvas->Layout();
        graphics.clear();
        canvas->CollectGraphics(graphics);
        for (Graphic* g : graphics) {
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            if (auto* image = dynamic_cast<Image*>(g))
                AddImage(*image, *rt, out);
            else if (auto* text = dynamic_cast<Text*>(g))
                AddText(*text, *rt, out);
        }
    }
}

} // namespace engine
