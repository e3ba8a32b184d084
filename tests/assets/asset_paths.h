#pragma once
// Where the asset tests find the manifest and the built resources.

#include "tools/contact-sheet/art_manifest.h"

#include <filesystem>
#include <string>

namespace assettest {

inline std::filesystem::path Resources() {
    return std::filesystem::path(PILLAR_BUILT_ASSETS) / "Resources";
}
inline std::filesystem::path Built(const std::string& name, const char* extension) {
    return Resources() / (name + extension);
}
inline const tools::ArtManifest& Manifest() {
    static const tools::ArtManifest manifest = tools::ArtManifest::FromFile(PILLAR_ART_MANIFEST);
    return manifest;
}

} // namespace assettest
