/*
 * Collects an SVG in two text streams, one for definitions and one for the body, and joins them
 * only when the document is asked for. Every use of a texture goes through Embed, which reads and
 * checks the PNG the first time and answers from a cache afterwards, so placing a texture
 * repeatedly adds only a short reference to its id. Body elements are appended as they are called,
 * and since SVG paints in document order, later calls cover earlier ones.
 */
#include "tools/contact-sheet/svg_canvas.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tools {

SvgCanvas::SvgCanvas(std::filesystem::path resourcesDir, int width, int height)
    : m_resources(std::move(resourcesDir)), m_width(width), m_height(height) {}

// Returns a reference into the map, which stays valid while further textures are added because
// std::map does not move its entries. A failed load throws before anything is written or cached,
// so the canvas is left as it was.
const SvgCanvas::Embedded& SvgCanvas::Embed(const std::string& name) {
    if (auto it = m_images.find(name); it != m_images.end()) return it->second;
    const std::filesystem::path file = m_resources / (name + ".png");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": missing");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const char kSignature[8] = {char(0x89), 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover the signature (8), the chunk length (4), the chunk type (4), the width
    // (4) and the height (4). Only this header is checked; the remaining bytes are embedded as
    // they are.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        throw std::runtime_error(file.string() + ": not a PNG");
    // PNG stores its integers with the high byte first. Reading through unsigned char keeps bytes
    // of 0x80 and above from being sign-extended; 00 00 04 38 gives 1080.
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return static_cast<int>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                p[3]);
    };
    // The id comes from the cache size before the insertion, so the first texture is tex0 and the
    // second tex1. Ids stay unique because entries are never removed.
    Embedded e{"tex" + std::to_string(m_images.size()), be32(16), be32(20)};
    m_defs << "<image id=\"" << e.id << "\" width=\"" << e.width << "\" height=\"" << e.height
           << "\" xlink:href=\"data:image/png;base64," << Base64(bytes) << "\"/>\n";
    return m_images.emplace(name, e).first->second;
}

std::pair<int, int> SvgCanvas::TextureSize(const std::string& name) {
    const Embedded& e = Embed(name);
    return {e.width, e.height};
}

void SvgCanvas::Place(const std::string& texture, PixelRect src, double x, double y, double w, double h) {
    const Embedded& e = Embed(texture);
    // A source without a positive width and height stands for the whole texture, so a default
    // PixelRect draws all of it.
    if (src.w <= 0 || src.h <= 0) src = {0, 0, double(e.width), double(e.height)};
    // A nested viewport crops the texture to `src` and stretches it over the box.
    m_body << "<svg x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h
           << "\" viewBox=\"" << src.x << " " << src.y << " " << src.w << " " << src.h
           << "\" preserveAspectRatio=\"none\"><use xlink:href=\"#" << e.id << "\"/></svg>\n";
}

// The fill and the extra attributes go into the markup unescaped, so the caller must pass valid
// attribute text.
void SvgCanvas::Rect(double x, double y, double w, double h, const std::string& fill, double rx,
                     const std::string& extra) {
    m_body << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h << "\" rx=\""
           << rx << "\" fill=\"" << fill << "\" " << extra << "/>\n";
}

// Only the text itself is escaped; fill and anchor are written as given. In SVG, y is the baseline
// of the text and not its top edge.
void SvgCanvas::Text(double x, double y, const std::string& text, double size, const std::string& fill,
                     const std::string& anchor, bool bold) {
    m_body << "<text x=\"" << x << "\" y=\"" << y << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\""
           << size << "\" fill=\"" << fill << "\" text-anchor=\"" << anchor << "\""
           << (bold ? " font-weight=\"bold\"" : "") << ">" << Escape(text) << "</text>\n";
}

// Leaves both streams untouched, so it can be called again after more drawing. The size is read
// here, which lets SetHeight be called once the content is laid out. The checker pattern is always
// defined, ready for a fill that refers to its id.
std::string SvgCanvas::Document() const {
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        << m_width << "\" height=\"" << m_height << "\" viewBox=\"0 0 " << m_width << " " << m_height
        << "\">\n"
        << "<defs>\n"
        << "<pattern id=\"checker\" width=\"24\" height=\"24\" patternUnits=\"userSpaceOnUse\">"
           "<rect width=\"24\" height=\"24\" fill=\"#d8dbe0\"/><rect width=\"12\" height=\"12\" "
           "fill=\"#f2f3f5\"/>"
           "<rect x=\"12\" y=\"12\" width=\"12\" height=\"12\" fill=\"#f2f3f5\"/></pattern>\n"
        << m_defs.str() << "</defs>\n"
        << m_body.str() << "</svg>\n";
    return out.str();
}

// Works on each input character once, so the ampersands it produces are not escaped again. Text
// that is already escaped would be escaped twice. Bytes of multi-byte characters pass through
// unchanged.
std::string SvgCanvas::Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string SvgCanvas::Base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for strings shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One leftover byte gives two characters and two padding signs, two give three and one. The
    // single byte 'M' becomes "TQ==".
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace tools
