/*
 * Decodes an image file through SDL_image into RGBA pixels packed row after row without padding,
 * throwing with the file's name when loading or conversion fails.
 */
#include "png_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

namespace assettest {

PngImage PngImage::Load(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) throw std::runtime_error(file.string() + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw std::runtime_error(file.string() + ": " + SDL_GetError());
    PngImage image;
    image.m_width = rgba->w;
    image.m_height = rgba->h;
    image.m_pixels.resize(static_cast<size_t>(rgba->w) * rgba->h);
    // Rows are copied singly because an SDL surface may pad them: its pitch can exceed the width
    // times 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.m_pixels[static_cast<size_t>(y) * rgba->w],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace assettest
