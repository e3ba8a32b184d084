#pragma once
// The markup of UI texts: `<color=#RRGGBB>...</color>` (or #RRGGBBAA) colours a part of the text
// and `<b>...</b>` makes it bold; tags nest. Anything else that looks like a tag, and a closing
// tag with nothing open, is ordinary text. A tag left open runs to the end of the text.

#include "engine/base/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of text drawn in one colour and weight.
struct TextRun {
    std::string text;
    /// The colour of its tag; none: the widget's own colour.
    std::optional<Color> color;
    bool bold = false;

    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    /// Splits `text` into runs (adjacent runs differ in colour or weight). Without `markup` the
    /// whole text is one run.
    static std::vector<TextRun> Parse(std::string_view text, bool markup = true);
    /// The text without its tags.
    static std::string StripTags(std::string_view text);
};

} // namespace engine
