#pragma once
// A frame of a running scene as plain SDL2 code sees it, knowing nothing of the engine's renderer:
// the world read from the scene's own sprite renderers and particle systems (their textures, places
// by the world scale, sorting orders), then the UI read from the canvases' widgets (images as
// rectangles or triangles, texts with their runs and settings). Two plain programs draw it:
//   - StraightDrawer (plain_straight_drawer.h): as a first program would. The reference our
//     frames must equal.
//   - FastDrawer (plain_fast_drawer.h): the fastest way plain SDL2 can. The floor our renderer's
//     speed is measured against.

#include "engine/ui/rich_text.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
} // namespace engine

namespace plainsdl {

/// A UI text: its runs, each with the colour it is drawn in, and how they are set.
struct Label {
    std::vector<engine::TextRun> runs; ///< every run's colour given
    std::string font;                  ///< Fonts/<font>.ttf, Fonts/<font>-Bold.ttf for bold
    bool bold = false;
    int pixelSize = 40;
    float alignX = 0; ///< 0 left, 0.5 centre, 1 right
    float alignY = 1; ///< 0 bottom, 0.5 middle, 1 top
    bool wrap = true;
    float lineSpacing = 1;
};

/// One thing drawn, in screen pixels (y from the top).
struct Quad {
    enum class Kind {
        Copy,      ///< a rectangle of a texture (no file: of plain colour), turned clockwise by `angle`
        Triangles, ///< a UI shape that is no upright rectangle (a pie fill); `dst` bounds it
        Text,      ///< a UI text set inside `dst`
    };
    Kind kind = Kind::Copy;
    std::filesystem::path file;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    std::vector<SDL_Vertex> triangles;
    std::shared_ptr<const Label> label;
};

struct Picture {
    SDL_Color background{0, 0, 0, 255};
    std::vector<Quad> quads; ///< back to front
};

/// The frame of the engine's scene on a screen of `width` x `height` pixels: the world seen by its
/// main camera (100 texture pixels a world unit, the camera's orthographic size the half height of
/// the view; higher sorting orders in front, equal ones in the order they were made), then every
/// canvas's widgets, back to front.
Picture PictureOf(engine::Engine& engine, int width, int height);

/// An engine colour in bytes, each channel rounded to the nearest.
SDL_Color Bytes(const engine::Color& c);

/// The RGB pixels of the renderer's target (rows from the top).
std::vector<uint8_t> ReadRgb(SDL_Renderer* renderer, int width, int height);
/// How many pixels differ between two pictures of `width` pixels a row, and where the first is.
struct PixelDifference {
    long count = 0;
    int firstX = -1, firstY = -1;
};
PixelDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width);

} // namespace plainsdl
