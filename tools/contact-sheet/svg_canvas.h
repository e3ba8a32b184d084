#pragma once
// An SVG document that embeds built PNG textures once each (as data URIs in <defs>) and places
// whole textures or parts of them anywhere, scaled. Coordinates are SVG pixels, y downwards.

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace tools {

struct PixelRect {
    double x = 0, y = 0, w = 0, h = 0; ///< y measured from the top of the texture
};

class SvgCanvas {
public:
    SvgCanvas(std::filesystem::path resourcesDir, int width, int height);

    /// Size of a built texture in pixels; throws std::runtime_error naming the file if it is no PNG.
    std::pair<int, int> TextureSize(const std::string& name);

    /// Draws `source` (a part of the texture, whole if empty) into the box at (x, y).
    void Place(const std::string& texture, PixelRect source, double x, double y, double w, double h);
    void Rect(double x, double y, double w, double h, const std::string& fill, double rx = 0,
              const std::string& extra = "");
    void Text(double x, double y, const std::string& text, double size, const std::string& fill = "#222222",
              const std::string& anchor = "start", bool bold = false);
    /// Raw SVG markup added to the body.
    void Raw(const std::string& markup) { m_body << markup << "\n"; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    std::string Document() const;

    static std::string Escape(const std::string& text);
    static std::string Base64(const std::string& bytes);

private:
    struct Embedded {
        std::string id;
        int width = 0, height = 0;
    };
    const Embedded& Embed(const std::string& name);

    std::filesystem::path m_resources;
    int m_width, m_height;
    std::map<std::string, Embedded> m_images;
    std::ostringstream m_defs, m_body;
};

} // namespace tools
