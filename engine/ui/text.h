#pragma once
// A UI text: one font (a file of the assets' Fonts/ folder by name), a size in canvas units, a
// colour, an alignment inside the object's rectangle, and line wrapping. With `richText` the
// markup of RichText colours parts of it.

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

#include <string>
#include <vector>

namespace engine {

class FieldList;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };

class Text final : public Graphic {
public:
    static constexpr const char* kDefaultFont = "DejaVuSans";

    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    /// Fonts/<font>.ttf of the built assets; the bold style uses Fonts/<font>-Bold.ttf.
    std::string font = kDefaultFont;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Breaks lines at the rectangle's width (else only at '\n').
    bool wrap = true;
    bool richText = true;
    /// Line height as a multiple of the font's.
    float lineSpacing = 1;

    static void Fields(FieldList& f);

    /// The text split into runs by its markup (cached until `text` or `richText` change).
    const std::vector<TextRun>& runs() const;
    /// The colour a run is drawn in: its tag's colour with the widget's opacity, else drawColor().
    Color RunColor(const TextRun& run) const;
    /// 0, 0.5 or 1: where lines sit across (left, centre, right) and the block sits up (bottom, middle, top).
    float horizontalAlignment() const;
    float verticalAlignment() const;

private:
    mutable std::vector<TextRun> m_runs;
    mutable std::string m_parsedText;
    mutable bool m_parsedRich = true;
    mutable bool m_parsed = false;
};

} // namespace engine
