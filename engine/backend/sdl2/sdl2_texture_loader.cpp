#include "engine/backend/sdl2/sdl2_texture_loader.h"

#include <SDL_image.h>

namespace engine {

namespace {

bool EveryPixelOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

} // namespace

LoadedTexture LoadTexture(SDL_Renderer* renderer, const std::filesystem::path& file) {
    SDL_Surface* decoded = IMG_Load(file.string().c_str());
    if (!decoded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    LoadedTexture loaded;
    if (argb) {
        const bool hasAlpha = decoded->format->Amask != 0 || SDL_HasColorKey(decoded);
        loaded.opaque = !hasAlpha || EveryPixelOpaque(argb);
        // A see-through texture keeps the layout it was decoded in: SDL's blending rounds a
        // little differently for each pair of layouts, and the picture must stay as it was.
        loaded.texture = SDL_CreateTextureFromSurface(renderer, loaded.opaque ? argb : decoded);
        SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(decoded);
    if (loaded.texture)
        SDL_SetTextureBlendMode(loaded.texture, loaded.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return loaded;
}

} // namespace engine
