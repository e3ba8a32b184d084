#pragma once
// The world of a running scene drawn by plain SDL2 code that knows nothing of the engine's
// renderer: the picture is read from the scene's own sprite renderers and particle systems (their
// textures, places by the world scale, sorting orders), then drawn in one of two ways:
//   - StraightDrawer: as a first program would: every texture blended, the background filled,
//     every quad copied in order, UI widgets after them. The reference our frames must equal.
//   - FastDrawer: the fastest way plain SDL2 can draw that picture: textures in the target's own
//     pixel layout, opaque ones copied unblended, nothing drawn that is off the view or under a
//     later opaque quad, the background filled only where no quad covers it. The floor our
//     renderer's speed is measured against.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace engine {
class Engine;
class EventSystem;
class Sdl2TextRenderer;
} // namespace engine

namespace plainsdl {

/// One rectangle of a texture placed on the screen (pixels, y from the top), turned clockwise by
/// `angle` degrees about its centre. No file: a rectangle of plain colour.
struct Quad {
    std::filesystem::path file;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
};

struct Picture {
    SDL_Color background{0, 0, 0, 255};
    std::vector<Quad> quads; ///< back to front
};

/// The world of the engine's scene on a screen of `width` x `height` pixels, seen by its main
/// camera: 100 texture pixels a world unit, the camera's orthographic size the half height of the
/// view; higher sorting orders in front, equal ones in the order they were made.
Picture WorldOf(engine::Engine& engine, int width, int height);

class StraightDrawer {
public:
    explicit StraightDrawer(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~StraightDrawer();
    StraightDrawer(const StraightDrawer&) = delete;
    StraightDrawer& operator=(const StraightDrawer&) = delete;

    void Draw(const Picture& picture, int width, int height);
    /// The UI canvases over it, every widget blended in order; texts through `text`.
    void DrawUI(engine::EventSystem& events, engine::Sdl2TextRenderer& text, int height);

private:
    SDL_Texture* TextureOf(const std::filesystem::path& file);

    SDL_Renderer* m_renderer;
    std::map<std::filesystem::path, SDL_Texture*> m_textures;
};

class FastDrawer {
public:
    explicit FastDrawer(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~FastDrawer();
    FastDrawer(const FastDrawer&) = delete;
    FastDrawer& operator=(const FastDrawer&) = delete;

    /// Works out what to draw (decodes textures the first time).
    void Prepare(const Picture& picture, int width, int height);
    /// Draws what Prepare chose.
    void Draw();
    int copies() const { return static_cast<int>(m_copies.size()); }

private:
    struct Loaded {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    struct Copy {
        Loaded texture;
        Quad quad;
    };
    Loaded TextureOf(const std::filesystem::path& file);

    SDL_Renderer* m_renderer;
    std::map<std::filesystem::path, Loaded> m_textures;
    SDL_Color m_background{};
    std::vector<SDL_Rect> m_backgroundRows;
    std::vector<Copy> m_copies;
};

/// The RGB pixels of the renderer's target (rows from the top).
std::vector<uint8_t> ReadRgb(SDL_Renderer* renderer, int width, int height);
/// How many pixels differ between two pictures of `width` pixels a row, and where the first is.
struct PixelDifference {
    long count = 0;
    int firstX = -1, firstY = -1;
};
PixelDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width);

} // namespace plainsdl
