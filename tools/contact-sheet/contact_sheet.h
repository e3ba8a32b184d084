#pragma once
// One picture of all the game's art: scene mock-ups of the three scenery sets, every built texture
// with its name and size, every animator state frame by frame, and every sound as a waveform.

#include "tools/contact-sheet/art_manifest.h"

#include <filesystem>
#include <string>

namespace tools {

class ContactSheet {
public:
    ContactSheet(ArtManifest manifest, std::filesystem::path assetsDir);

    /// The sheet as an SVG document; throws std::runtime_error naming a built file that is missing.
    std::string Svg();
    /// One full-size view of a scenery set as the game lays it out (1080 x 1920).
    std::string SceneSvg(int set, bool victory);
    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Renders an SVG file to PNG with rsvg-convert (run directly, no shell); throws on failure.
    static void Rasterise(const std::string& rsvgConvert, const std::filesystem::path& svg,
                          const std::filesystem::path& png);

private:
    ArtManifest m_manifest;
    std::filesystem::path m_assets;
    int m_width = 2400;
    int m_height = 0;
};

} // namespace tools
