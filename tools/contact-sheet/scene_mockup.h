#pragma once
// A picture of the climbing world as the game lays it out, drawn from the built textures: sky,
// ground, pillar with its ruler, a stump with its branch striking, the climber, the monkey, the bird
// and the lucky box. The layout numbers are the game's own (100 px per unit, view x -5.4..5.4).

#include "tools/contact-sheet/svg_canvas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

class SceneMockup {
public:
    struct View {
        int set = 1;           ///< scenery set 1..3
        int heightMetres = 12; ///< pillar height
        int hero = 1;
        bool victory = false; ///< the climber on the top after the victory flip
    };

    SceneMockup(SvgCanvas& canvas, std::filesystem::path resourcesDir);

    /// Draws one 1080 x 1920 view with its top left at (x, y), scaled by `scale`.
    void Draw(const View& view, double x, double y, double scale);

private:
    struct Frame {
        std::string sheet;
        PixelRect rect;
        double pivotX = 0.5, pivotY = 0.5;
    };
    struct Item {
        int order;
        int sequence;
        std::string texture;
        PixelRect rect;
        double x, y, w, h;
    };

    /// Frame `entry` of a state's frame list, from an animator file of the built assets.
    Frame AnimFrame(const std::string& animator, const std::string& state, size_t entry) const;
    void Sprite(std::vector<Item>& items, int order, const std::string& texture, PixelRect rect,
                double worldX, double worldY, double pivotX, double pivotY, double scaleX = 1,
                double scaleY = 1);

    SvgCanvas& m_canvas;
    std::filesystem::path m_resources;
    double m_cameraY = 0;
    int m_views = 0;
};

} // namespace tools
