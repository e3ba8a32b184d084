#pragma once
// Breaking a text's runs into lines: at spaces where it can, inside a word only when the word alone
// is wider than a line, and always at '\n'. Widths come from a measure function, so that the same
// layout serves the font renderer of a backend and tests with made-up widths.

#include "engine/ui/rich_text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A part of a line in one style, `x` pixels from the line's start.
struct TextPiece {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    /// Without the spaces at its end.
    float width = 0;
};

class TextLayout {
public:
    using Measure = std::function<float(std::string_view text, bool bold)>;

    /// With `wrap` false lines only break at '\n'.
    static std::vector<TextLine> Break(const std::vector<TextRun>& runs, float maxWidth, bool wrap,
                                       const Measure& measure);
};

} // namespace engine
