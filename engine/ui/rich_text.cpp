/*
 * Turns marked-up text into styled runs in one pass over its bytes. At a '<' the parser asks
 * ReadTag for a tag; a recognised one flushes the collected text as a run and changes the style,
 * and everything else is collected as plain characters. Open colours are a stack and bold is a
 * counter, kept apart, so the two kinds of tag may overlap without nesting properly.
 */
#include "engine/ui/rich_text.h"

namespace engine {

namespace {

struct Style {
    std::optional<Color> color;
    bool bold = false;
};

enum class TagKind { None, OpenColor, CloseColor, OpenBold, CloseBold };

// Reads a tag at the start of `s`; its length goes to `length`.
TagKind ReadTag(std::string_view s, size_t& length, Color& color) {
    // The first '>' may belong to a later tag: in "a < b <b>x" the body read at the first '<' is "
    // b <b", which matches nothing, so that '<' becomes text and the second one is tried on its
    // own.
    const size_t end = s.find('>');
    if (s.empty() || s[0] != '<' || end == std::string_view::npos) return TagKind::None;
    const std::string_view body = s.substr(1, end - 1);
    length = end + 1;
    if (body == "b") return TagKind::OpenBold;
    if (body == "/b") return TagKind::CloseBold;
    if (body == "/color") return TagKind::CloseColor;
    constexpr std::string_view kColor = "color=";
    if (body.starts_with(kColor)) {
        std::string_view value = body.substr(kColor.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (Color::FromHex(value, color)) return TagKind::OpenColor;
    }
    return TagKind::None;
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, bool markup) {
    std::vector<TextRun> runs;
    if (!markup) {
        if (!text.empty()) runs.push_back({std::string(text), std::nullopt, false});
        return runs;
    }
    std::vector<Color> colors; // open colour tags, innermost last
    int boldDepth = 0;
    std::string pending;
    Style pendingStyle;
    auto flush = [&] {
        if (pending.empty()) return;
        // Merges across tags that enclosed nothing: "a<b></b>b" gives the one run "ab".
        if (!runs.empty() && runs.back().color == pendingStyle.color && runs.back().bold == pendingStyle.bold)
            runs.back().text += pending;
        else
            runs.push_back({pending, pendingStyle.color, pendingStyle.bold});
        pending.clear();
    };
    auto current = [&] {
        Style s;
        if (!colors.empty()) s.color = colors.back();
        s.bold = boldDepth > 0;
        return s;
    };
    for (size_t i = 0; i < text.size();) {
        size_t length = 0;
        Color color;
        TagKind kind = text[i] == '<' ? ReadTag(text.substr(i), length, color) : TagKind::None;
        // Also keeps the pop_back below off an empty stack.
        if (kind == TagKind::CloseColor && colors.empty()) kind = TagKind::None;
        if (kind == TagKind::CloseBold && boldDepth == 0) kind = TagKind::None;
        if (kind == TagKind::None) {
            pending += text[i++];
            continue;
        }
        // Must come before the style changes, since the pending text was collected under the old
        // one.
        flush();
        switch (kind) {
        case TagKind::OpenColor:
            colors.push_back(color);
            break;
        case TagKind::CloseColor:
            colors.pop_back();
            break;
        case TagKind::OpenBold:
            ++boldDepth;
            break;
        case TagKind::CloseBold:
            --boldDepth;
            break;
        case TagKind::None:
            break;
        }
        pendingStyle = current();
        i += length;
    }
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text)) out += r.text;
    return out;
}

} // namespace engine
