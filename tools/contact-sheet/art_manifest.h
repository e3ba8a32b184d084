#pragma once
// The list of every texture, animator and sound the game loads (assets/art/manifest.json), with
// the sources they are made from and what each must be like.

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct TextureEntry {
    std::string name;   ///< resource path, "ClimbSceneTextures/bg1_sky"
    std::string source; ///< SVG, relative to assets/
    int width = 0;
    int height = 0;
};

struct AnimatorEntry {
    std::string name;   ///< "Anim/Climber1"
    std::string source; ///< JSON, relative to assets/
    std::string sheet;  ///< texture resource path
    std::vector<std::string> triggers;
};

struct SoundEntry {
    std::string name;   ///< "Audio/ui_go"
    std::string source; ///< recipe, relative to assets/
    double minLength = 0;
    double maxLength = 0;
    bool loop = false;
};

class ArtManifest {
public:
    /// Throws std::runtime_error naming the file and the entry at fault.
    static ArtManifest FromFile(const std::filesystem::path& file);

    std::vector<TextureEntry> textures;
    std::vector<AnimatorEntry> animators;
    std::vector<SoundEntry> sounds;

    const TextureEntry* FindTexture(const std::string& name) const;
};

} // namespace tools
