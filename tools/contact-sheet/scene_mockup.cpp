/*
 * Composes a still view of the climb from built textures and animation frames. Draw places
 * everything in world units with y upwards; Sprite turns each placement into view pixels with y
 * downwards and collects it as an Item. That conversion reads m_cameraY, so the camera must be
 * settled before the first Sprite call. At the end the items are sorted by their order and drawn
 * inside one clipped, scaled group of the canvas.
 */
#include "tools/contact-sheet/scene_mockup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools {

namespace {
// Pixels per world unit: the half sizes 5.4 and 9.6 then make 1080 x 1920.
constexpr double kPpu = 100;
constexpr double kHalfWidth = 5.4;
constexpr double kHalfHeight = 9.6; // a 1080 x 1920 screen
// In world units, so successive metre marks lie 315 pixels apart.
constexpr double kMetre = 3.15;
constexpr int kDigitWidth = 56;
} // namespace

SceneMockup::SceneMockup(SvgCanvas& canvas, std::filesystem::path resourcesDir)
    : m_canvas(canvas), m_resources(std::move(resourcesDir)) {}

// `entry` is a position in the state's frame list, not a cell of the sheet. Past the end it means
// the last frame; with an empty list at() throws.
SceneMockup::Frame SceneMockup::AnimFrame(const std::string& animator, const std::string& state,
                                          size_t entry) const {
    const std::filesystem::path file = m_resources / (animator + ".json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": missing");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    if (!doc.contains("states") || !doc["states"].contains(state))
        throw std::runtime_error(file.string() + ": no state '" + state + "'");
    const auto& frames = doc["states"][state]["frames"];
    const int index = frames.at(std::min(entry, frames.size() - 1)).get<int>();
    Frame f;
    f.sheet = doc.at("sheet").get<std::string>();
    const double fw = doc.at("frameSize")[0].get<double>(), fh = doc.at("frameSize")[1].get<double>();
    // A state may have a pivot of its own (the climber's victory stands higher than its climb).
    const auto& pivot = doc["states"][state].contains("pivot") ? doc["states"][state]["pivot"] : doc.at("pivot");
    f.pivotX = pivot[0].get<double>();
    f.pivotY = pivot[1].get<double>();
    const int columns = std::max(1, int(m_canvas.TextureSize(f.sheet).first / fw));
    f.rect = {(index % columns) * fw, (index / columns) * fh, fw, fh};
    return f;
}

// The pivot is a fraction of the scaled size, counted from the lower left corner, and lands on the
// world point. With the camera at 0, a 200 x 100 sprite at (5.4, -9.6) with pivot (1, 0) gets x =
// 880 and y = 1820: flush with the lower right corner of the view.
void SceneMockup::Sprite(std::vector<Item>& items, int order, const std::string& texture, PixelRect rect,
                         double worldX, double worldY, double pivotX, double pivotY, double scaleX,
                         double scaleY) {
    // An empty rectangle stands for the whole texture.
    if (rect.w <= 0) {
        const auto [w, h] = m_canvas.TextureSize(texture);
        rect = {0, 0, double(w), double(h)};
    }
    const double w = rect.w * scaleX, h = rect.h * scaleY;
    const double left = worldX * kPpu - pivotX * w, bottom = worldY * kPpu - pivotY * h;
    const double x = left + kHalfWidth * kPpu, y = (m_cameraY + kHalfHeight) * kPpu - (bottom + h);
    items.push_back({order, int(items.size()), texture, rect, x, y, w, h});
}

void SceneMockup::Draw(const View& view, double x, double y, double scale) {
    const std::string set = std::to_string(view.set);
    const std::string dir = "ClimbSceneTextures/";
    std::vector<Item> items;

    // The pillar: a two-metre bottom, five-metre pieces, one-metre pieces, a one-metre top.
    struct Piece {
        std::string texture;
        int metres;
        // Height of the piece's first mark above its own foot: 5.41 puts the first mark of the
        // bottom piece at -9.6 + 5.41 = -4.19.
        double firstMark;
    };
    std::vector<Piece> pieces{{dir + "PillarsBottom" + set, 2, 5.41}};
    // What is left after the bottom's two metres and the top's one. A height of 12 leaves 9: one
    // five-metre piece and four single ones. Below 3 the bottom and top still stand.
    const int middle = std::max(0, view.heightMetres - 3);
    for (int i = 0; i < middle / 5; ++i) pieces.push_back({dir + "PillarsCycle" + set, 5, 0});
    for (int i = 0; i < middle % 5; ++i) pieces.push_back({dir + "PillarsOne" + set, 1, 0});
    pieces.push_back({dir + "PillarsTop" + set, 1, 0});
    double top = -kHalfHeight;
    // Summed from the real texture heights rather than from the metres, so the top matches the
    // pieces as drawn.
    for (const Piece& p : pieces) top += m_canvas.TextureSize(p.texture).second / kPpu;

    // Where the camera looks: at the climber, as the camera follow does. Climbing, she is struck by
    // the branch at metre 3 (y 3.0) across her chest.
    const double climberX = view.victory ? 3.2 : -0.6;
    const double climberY = view.victory ? top - 4 : 3.2;
    // Follows her only between 0 and the pillar's top. At 3.2 the view reaches from -6.4 to 12.8.
    m_cameraY = (climberY >= 0 && climberY < top) ? climberY : 0;

    double cur = -kHalfHeight;
    int number = 0;
    const int digitHeight = m_canvas.TextureSize(dir + "img_biaochi").second;
    for (const Piece& p : pieces) {
        Sprite(items, -12, p.texture, {}, kHalfWidth, cur, 1, 0);
        for (int i = 0; i < p.metres; ++i) {
            const double my = cur + i * kMetre + p.firstMark;
            Sprite(items, 988, dir + "img_mishu", {}, kHalfWidth, my, 1, 0);
            // Runs on across the pieces, so the numbering does not restart at a joint.
            ++number;
            // Digits are cut from a strip, 56 pixels each. For 12 the units digit starts at pixel
            // 112 and the tens digit at 56, drawn half a unit further left.
            Sprite(items, 1000, dir + "img_biaochi",
                   {double((number % 10) * kDigitWidth), 0, kDigitWidth, double(digitHeight)},
                   kHalfWidth - 2.2, my, 0, 0);
            if (number >= 10)
                Sprite(items, 1000, dir + "img_biaochi",
                       {double((number / 10) * kDigitWidth), 0, kDigitWidth, double(digitHeight)},
                       kHalfWidth - 2.7, my, 0, 0);
        }
        cur += m_canvas.TextureSize(p.texture).second / kPpu;
    }

    // Sky in two pieces: the stretched bottom strip, then the whole texture; it follows at a ratio.
    const std::string sky = dir + "bg" + set + "_sky";
    const auto [skyW, skyH] = m_canvas.TextureSize(sky);
    const double bgHeight = 10 + skyH / kPpu;
    // Chosen so that a camera rise of the pillar's full height uses up just the part of the sky
    // that exceeds the screen. With a sky of 24.2 and a pillar of 50 the ratio is 1 - 5 / 50 =
    // 0.9: when the camera rises 10, the sky rises 9 and sinks 1 in the view.
    const double ratio = 1 - (bgHeight - 2 * kHalfHeight) / (top + kHalfHeight);
    const double skyY = m_cameraY * ratio;
    // The lowest 100 pixel rows, stretched tenfold to 10 units.
    Sprite(items, -15, sky, {0, double(skyH - 100), double(skyW), 100}, 0, -kHalfHeight + skyY, 0.5, 0, 1,
           10);
    // Starts half a unit below the strip's upper edge, so the overlap hides the seam.
    Sprite(items, -15, sky, {}, 0, 10 - kHalfHeight - 0.5 + skyY, 0.5, 0);
    Sprite(items, -14, dir + "bg" + set + "_ground", {}, 0, -kHalfHeight, 0.5, 0);
    Sprite(items, -13, dir + "baseground", {}, 0, -kHalfHeight, 0.5, 0);

    // A branch at metre 3 striking across the climber's column, another one resting higher up.
    for (int metre : {3, 7, view.heightMetres - 5}) {
        // Metre 3 gives 4 * 3.15 - 9.6 = 3.0, and metre 7 gives 15.6.
        const double by = (metre + 1) * kMetre - kHalfHeight;
        Sprite(items, 5, dir + "img_shuzhi" + set, {}, 0.5, by, 0, 0.5);
        if (metre == 3) {
            const Frame f = AnimFrame("Anim/Branch", "Strike", 0);
            Sprite(items, 6, f.sheet, f.rect, 0.6, by, f.pivotX, f.pivotY);
        }
    }
    Sprite(items, 7, "Actors/luckybox", {}, 1, top * 0.5, 0.5, 0.5);
    const Frame monkey = AnimFrame("Anim/Monkey", view.victory ? "Idle" : "Move", 0);
    Sprite(items, 9, monkey.sheet, monkey.rect, -0.1, view.victory ? top - 14 : climberY - 4.5,
           monkey.pivotX, monkey.pivotY);
    const Frame climber =
        AnimFrame("Anim/Climber" + std::to_string(view.hero), view.victory ? "Victory" : "Move", 0);
    Sprite(items, 10, climber.sheet, climber.rect, climberX, climberY, climber.pivotX, climber.pivotY);
    const Frame bird = AnimFrame("Anim/Bird", "Fly", 0);
    // Tied to the camera, so its pivot is 310 pixels below the view's upper edge at any height.
    Sprite(items, 20, bird.sheet, bird.rect, -2.8, m_cameraY + 6.5, bird.pivotX, bird.pivotY);

    // Stable, because sprites of equal order must keep the sequence they were added in: the whole
    // sky has to cover its stretched strip.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
    const std::string clip = "view" + std::to_string(m_views++);
    std::ostringstream open;
    // The clip is measured inside the group's transform, so it keeps the full 1080 x 1920 at
    // whatever scale.
    open << "<clipPath id=\"" << clip << "\"><rect width=\"1080\" height=\"1920\"/></clipPath>\n"
         << "<g transform=\"translate(" << x << "," << y << ") scale(" << scale << ")\" clip-path=\"url(#"
         << clip << ")\">";
    m_canvas.Raw(open.str());
    m_canvas.Rect(0, 0, 1080, 1920, "#000000");
    for (const Item& it : items) m_canvas.Place(it.texture, it.rect, it.x, it.y, it.w, it.h);
    // Closes the group opened above; without it, whatever the canvas gets next would be scaled and
    // clipped too.
    m_canvas.Raw("</g>");
}

} // namespace tools
