/*
 * Lays out the art as one tall SVG and has an outside converter turn an SVG into a PNG. Svg()
 * carries a running `y` down through the title, the scene mock-ups, the textures, the animator
 * states and the sounds, with each section starting where the one before it ended. The final
 * height is known only at the end, so width() and height() describe the result once Svg() or
 * SceneSvg() has returned. Rasterise() works on files alone and needs no sheet object.
 */
#include "tools/contact-sheet/contact_sheet.h"

#include "tools/contact-sheet/scene_mockup.h"
#include "tools/contact-sheet/svg_canvas.h"
#include "tools/synth/wav_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this; Rasterise hands it on so that the converter gets
// our environment.
extern char** environ;

namespace tools {

namespace {
constexpr int kMargin = 40;
constexpr double kTileHeight = 240, kTileWidth = 480;

// The part before the first slash: "Audio/ui_go" gives "Audio".
std::string Folder(const std::string& name) {
    return name.substr(0, name.find('/'));
}

std::string Fixed(double v, int digits) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(digits);
    out << v;
    return out.str();
}
} // namespace

ContactSheet::ContactSheet(ArtManifest manifest, std::filesystem::path assetsDir)
    : m_manifest(std::move(manifest)), m_assets(std::move(assetsDir)) {}

std::string ContactSheet::Svg() {
    const std::filesystem::path resources = m_assets / "Resources";
    SvgCanvas canvas(resources, m_width, 100);
    // Drawn first to lie beneath everything, and far taller than needed because the height is not
    // known yet; SetHeight settles it at the end.
    canvas.Rect(0, 0, m_width, 200000, "#eceef2");
    double y = 70;
    canvas.Text(kMargin, y,
                "Pillar Climb art: " + std::to_string(m_manifest.textures.size()) + " textures, " +
                    std::to_string(m_manifest.animators.size()) + " animators, " +
                    std::to_string(m_manifest.sounds.size()) + " sounds",
                40, "#222222", "start", true);

    // The three scenery sets as the game lays them out: climbing near the foot, and the victory.
    y += 40;
    // Each view becomes 324 x 576. Six of them with gaps of 36 take 2124, which fits in the width
    // of 2400.
    const double scale = 0.3;
    double x = kMargin;
    // Sets count from 1, so entry 0 is only a filler.
    static const char* kMoods[] = {"", "day forest", "dusk", "night"};
    for (int set = 1; set <= 3; ++set) {
        for (bool victory : {false, true}) {
            canvas.Text(x, y + 24,
                        "set " + std::to_string(set) + " (" + kMoods[set] + "), " +
                            (victory ? "victory on the top" : "climbing, a branch strikes"),
                        20);
            SceneMockup(canvas, resources).Draw({set, 12, victory ? 2 : 1, victory}, x, y + 36, scale);
            x += 1080 * scale + 36;
        }
    }
    y += 36 + 1920 * scale + 60;

    // Every texture, folder by folder.
    std::map<std::string, std::vector<const TextureEntry*>> folders;
    // The map sorts the folders by name, while textures keep their manifest order within a folder.
    // The pointers hold because the manifest does not change here.
    for (const TextureEntry& t : m_manifest.textures) folders[Folder(t.name)].push_back(&t);
    for (const auto& [folder, entries] : folders) {
        canvas.Text(kMargin, y + 34, folder + "/", 32, "#333333", "start", true);
        y += 56;
        x = kMargin;
        for (const TextureEntry* t : entries) {
            const auto [w, h] = canvas.TextureSize(t->name);
            // Shrinks to fit the tile but never enlarges. A 1080 x 1920 texture gets min(1, 0.125,
            // 0.444) = 0.125 and shows as 135 x 240.
            const double s = std::min({1.0, kTileHeight / h, kTileWidth / w});
            // A narrow texture still takes 230, which leaves room for its caption.
            const double tileW = std::max(w * s, 230.0);
            if (x + tileW > m_width - kMargin) {
                x = kMargin;
                y += kTileHeight + 70;
            }
            canvas.Rect(x, y, w * s, h * s, "url(#checker)", 0, "stroke=\"#b0b4bc\"");
            canvas.Place(t->name, {}, x, y, w * s, h * s);
            canvas.Text(x, y + kTileHeight + 24, t->name.substr(folder.size() + 1), 17, "#222222");
            // A wrong size does not stop the sheet; it is written in red beside the size the
            // manifest asks for.
            const bool sizeOk = w == t->width && h == t->height;
            canvas.Text(x, y + kTileHeight + 46,
                        std::to_string(w) + " x " + std::to_string(h) +
                            (sizeOk ? ""
                                    : "  (manifest says " + std::to_string(t->width) + " x " +
                                          std::to_string(t->height) + ")"),
                        15, sizeOk ? "#666666" : "#d02020");
            x += tileW + 24;
        }
        y += kTileHeight + 90;
    }

    // Every animator state, frame by frame, with how long each frame shows.
    canvas.Text(kMargin, y + 34, "Animator states", 32, "#333333", "start", true);
    y += 60;
    for (const AnimatorEntry& a : m_manifest.animators) {
        std::ifstream in(resources / (a.name + ".json"));
        if (!in) throw std::runtime_error((resources / (a.name + ".json")).string() + ": missing");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str());
        const std::string sheet = doc.at("sheet").get<std::string>();
        const double fw = doc.at("frameSize")[0].get<double>(), fh = doc.at("frameSize")[1].get<double>();
        // At least 1, since the frame index is divided by it below.
        const int columns = std::max(1, int(canvas.TextureSize(sheet).first / fw));
        // Fits a frame into 150 x 150. Unlike the textures, small frames are enlarged.
        const double s = std::min(150.0 / fh, 150.0 / fw);
        // The states of one animator flow from left to right, wrapping like text.
        x = kMargin;
        for (auto& [state, params] : doc.at("states").items()) {
            const double fps = params.value("fps", 12.0);
            const auto& frames = params.at("frames");
            const std::string label = a.name + " " + state + ": " + std::to_string(frames.size()) + " at " +
                                      Fixed(fps, 0) + " fps = " + Fixed(frames.size() / fps, 2) + " s" +
                                      (params.value("loop", true) ? ", loops" : "");
            const double step = std::max(fw * s, 76.0) + 8;
            size_t shown = 0;
            // A dry run that only counts cells, because the block's width must be known before
            // anything is drawn. Equal neighbours share a cell: frames 0 0 1 1 1 0 make three.
            for (size_t i = 0; i < frames.size(); ++shown) {
                size_t run = 1;
                while (i + run < frames.size() && frames[i + run] == frames[i]) ++run;
                i += run;
            }
            // A state with more frames than fit on a line goes on over several lines.
            const size_t perLine = std::max<size_t>(1, size_t((m_width - 2 * kMargin) / step));
            // The wider of the label, estimated at 9.5 a character, and the first line of cells,
            // plus a gap. A label of 30 characters needs 285, five cells of 84 need 420, so the
            // block takes 460.
            const double blockW = std::max(label.size() * 9.5, std::min(shown, perLine) * step) + 40;
            // The second test keeps a block that is too wide even for an empty line from leaving a
            // blank one above it.
            if (x + blockW > m_width - kMargin && x > kMargin) {
                x = kMargin;
                y += fh * s + 80;
            }
            canvas.Text(x, y + 20, label, 17);
            size_t cell = 0;
            for (size_t i = 0; i < frames.size(); ++cell) {
                const int index = frames[i].get<int>();
                size_t run = 1;
                while (i + run < frames.size() && frames[i + run].get<int>() == index) ++run;
                // `y` itself moves down, so the next state and the next animator start below the
                // extra lines.
                if (cell > 0 && cell % perLine == 0) y += fh * s + 40;
                const double fx = x + (cell % perLine) * step;
                canvas.Rect(fx, y + 30, fw * s, fh * s, "url(#checker)");
                // Frames are numbered row by row: with 4 columns, index 6 is column 2 of row 1.
                canvas.Place(sheet, {(index % columns) * fw, (index / columns) * fh, fw, fh}, fx, y + 30,
                             fw * s, fh * s);
                // The time is that of the whole run: 3 equal frames at 12 fps show "0.25s".
                canvas.Text(fx + 2, y + 30 + fh * s + 18,
                            "#" + std::to_string(index) + " " + Fixed(run / fps, 2) + "s", 13, "#555555");
                i += run;
            }
            x += blockW;
        }
        y += fh * s + 90;
    }

    // Every sound: its waveform, length and peak.
    canvas.Text(kMargin, y + 34, "Sounds", 32, "#333333", "start", true);
    y += 60;
    for (const SoundEntry& snd : m_manifest.sounds) {
        const WavData wav = WavFile::Read(resources / (snd.name + ".wav"));
        const double seconds = double(wav.samples.size()) / wav.rate;
        int peak = 0;
        // Widened to int first, because -32768 has no positive counterpart in 16 bits.
        for (int16_t v : wav.samples) peak = std::max(peak, std::abs(int(v)));
        canvas.Text(kMargin, y + 36,
                    snd.name + "  " + Fixed(seconds, 2) + " s, peak " + Fixed(peak / 32767.0, 2) +
                        (snd.loop ? ", loops" : ""),
                    18);
        const double wx = 560, ww = m_width - wx - kMargin, wh = 50;
        canvas.Rect(wx, y + 6, ww, wh, "#ffffff", 6);
        std::ostringstream pts;
        const int columns = int(ww);
        for (int c = 0; c < columns; ++c) {
            // Column c covers samples a to b - 1. With 16000 samples in 1800 columns, column 0
            // takes 0 to 7 and column 1 takes 8 to 16. A sound with fewer samples than columns
            // still gives each column one, shared with its neighbours.
            const size_t a = wav.samples.size() * c / columns,
                         b = std::max(a + 1, wav.samples.size() * (c + 1) / columns);
            // Starting from 0 ties every stroke to the middle line, so silence draws as a flat
            // line.
            int lo = 0, hi = 0;
            for (size_t i = a; i < b && i < wav.samples.size(); ++i)
                lo = std::min<int>(lo, wav.samples[i]), hi = std::max<int>(hi, wav.samples[i]);
            // SVG's y grows downwards, so the loudest positive sample is subtracted: 16384 lies
            // 12.5 above the middle. Two points a column let one polyline draw the vertical
            // strokes.
            pts << (wx + c) << "," << (y + 6 + wh / 2 - hi / 32768.0 * wh / 2) << " " << (wx + c) << ","
                << (y + 6 + wh / 2 - lo / 32768.0 * wh / 2) << " ";
        }
        canvas.Raw("<polyline points=\"" + pts.str() +
                   "\" fill=\"none\" stroke=\"#3a7bd5\" stroke-width=\"1\"/>");
        y += wh + 16;
    }
    m_height = int(y + kMargin);
    canvas.SetHeight(m_height);
    return canvas.Document();
}

std::string ContactSheet::SceneSvg(int set, bool victory) {
    const std::filesystem::path resources = m_assets / "Resources";
    // Set before drawing so that the caller can compare the PNG with width() and height().
    m_width = 1080;
    m_height = 1920;
    SvgCanvas canvas(resources, m_width, m_height);
    SceneMockup(canvas, resources).Draw({set, 12, victory ? 2 : 1, victory}, 0, 0, 1.0);
    return canvas.Document();
}

void ContactSheet::Rasterise(const std::string& rsvgConvert, const std::filesystem::path& svg,
                             const std::filesystem::path& png) {
    const std::string out = "--output=" + png.string();
    const std::string in = svg.string();
    // The spawn call takes non-const pointers, hence the casts. They point into `out`, `in` and
    // `rsvgConvert`, which must live until the call returns; the null ends the list.
    std::vector<char*> argv{const_cast<char*>(rsvgConvert.c_str()), const_cast<char*>("--format=png"),
                            const_cast<char*>(out.c_str()), const_cast<char*>(in.c_str()), nullptr};
    pid_t pid = 0;
    // Returns an error number rather than setting errno, and looks up a bare program name in PATH.
    if (posix_spawnp(&pid, rsvgConvert.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error(rsvgConvert + ": cannot be started");
    int status = 0;
    // Waiting also reaps the child. Death by a signal counts as failure, just as a nonzero exit
    // code does.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(rsvgConvert + " failed on " + in);
}

} // namespace tools
