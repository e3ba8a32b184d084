// contact-sheet: one PNG of every built texture, animator and sound, for reviewing the art.
//
//   contact-sheet --assets build/assets --manifest assets/art/manifest.json --out build/contact_sheet.png

#include "tools/contact-sheet/art_manifest.h"
#include "tools/contact-sheet/contact_sheet.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <fstream>
#include <iostream>

#ifndef PILLAR_RSVG_CONVERT
// Used when the build defines no path of its own; Rasterise then finds the program through PATH.
#define PILLAR_RSVG_CONVERT "rsvg-convert"
#endif

int main(int argc, char** argv) {
    CLI::App app{
        "Renders one PNG showing every built texture with its name, the animator states and the sounds"};
    std::string assets, manifest, out, rsvg = PILLAR_RSVG_CONVERT;
    app.add_option("--assets", assets, "the built assets folder (holds Resources/)")->required();
    app.add_option("--manifest", manifest, "assets/art/manifest.json")->required();
    app.add_option("--out", out, "the PNG to write; its SVG is written beside it")->required();
    app.add_option("--rsvg", rsvg, "rsvg-convert to run");
    // 0 means the whole sheet. The range check refuses 0 on the command line, so only leaving the
    // option out selects it.
    int scene = 0;
    bool victory = false;
    app.add_option("--scene", scene, "instead of the sheet, one 1080x1920 view of scenery set 1, 2 or 3")
        ->check(CLI::Range(1, 3));
    app.add_flag("--victory", victory, "with --scene: the view of the victory on the top");
    // Returns from main itself, both for --help and for bad arguments, with CLI11's own exit code.
    CLI11_PARSE(app, argc, argv);
    try {
        tools::ContactSheet sheet(tools::ArtManifest::FromFile(manifest), assets);
        // Must run before the size check below, since it sets the width and height that the check
        // reads.
        const std::string svgText = scene ? sheet.SceneSvg(scene, victory) : sheet.Svg();
        // "build/contact_sheet.png" gives "build/contact_sheet.svg".
        const std::filesystem::path png = out, svg = std::filesystem::path(out).replace_extension(".svg");
        {
            // The enclosing block closes the stream, so the SVG is fully flushed before the
            // converter opens it.
            std::ofstream file(svg, std::ios::trunc);
            if (!(file << svgText)) throw std::runtime_error(svg.string() + ": cannot be written");
        }
        tools::ContactSheet::Rasterise(rsvg, svg, png);
        // The PNG must be there and as large as the sheet, or the render did not really happen.
        std::ifstream check(png, std::ios::binary);
        // A PNG starts with an 8-byte signature, then the length and type of the header chunk, 4
        // bytes each, then width and height.
        unsigned char header[24] = {};
        if (!check.read(reinterpret_cast<char*>(header), 24) || std::memcmp(header + 1, "PNG", 3) != 0)
            throw std::runtime_error(png.string() + ": no PNG was written");
        // Both numbers are stored with the high byte first: 0, 0, 9, 96 is 9 * 256 + 96 = 2400.
        const int w = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
        const int h = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
        if (w != sheet.width() || h != sheet.height())
            throw std::runtime_error(png.string() + ": " + std::to_string(w) + " x " + std::to_string(h) +
                                     " instead of " + std::to_string(sheet.width()) + " x " +
                                     std::to_string(sheet.height()));
        std::cout << png.string() << ": " << w << " x " << h << "\n";
    } catch (const std::exception& e) {
        std::cerr << "contact-sheet: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
