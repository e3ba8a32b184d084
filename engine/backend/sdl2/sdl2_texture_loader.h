#pragma once
// Decodes a PNG into a texture of an SDL renderer and tells whether it is opaque: no pixel lets
// anything under it through, so that it can be copied without blending.

#include <SDL.h>

#include <filesystem>

namespace engine {

struct LoadedTexture {
    SDL_Texture* texture = nullptr; ///< none when the file cannot be decoded (IMG_GetError says why)
    bool opaque = false;
};

/// An opaque texture is put in the 32-bit layout of the software renderer's surfaces, so that
/// copies of it there are plain row copies.
LoadedTexture LoadTexture(SDL_Renderer* renderer, const std::filesystem::path& file);

} // namespace engine
