/*
 * Loads a text widget's fields and answers what drawing code needs: parsed runs, their colours and
 * the alignment as fractions. runs() compares the current text and markup flag with those last
 * parsed, so the public fields can be changed without telling the cache. The fractions rest on the
 * numeric order of TextAnchor.
 */
#include "engine/ui/text.h"

#include "engine/object/component_registry.h"

namespace engine {

namespace {
// In the order of TextAnchor: the index of a match is cast straight to the enum.
constexpr const char* kAnchors[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

void Text::Fields(FieldList& f) {
    GraphicFields<Text>(f);
    f.Add("text", &Text::text)
        .Add("font", &Text::font)
        .Custom<Text>("fontStyle",
                      [](Text& t, const Json& j, const LoadContext&) {
                          if (j == "Normal")
                              t.fontStyle = FontStyle::Normal;
                          else if (j == "Bold")
                              t.fontStyle = FontStyle::Bold;
                          else
                              throw FieldError("expected Normal or Bold, got " + j.dump());
                      })
        .Custom<Text>("fontSize",
                      [](Text& t, const Json& j, const LoadContext& ctx) {
                          ReadField(j, t.fontSize, ctx);
                          if (t.fontSize <= 0) throw FieldError("a font size is above 0, got " + j.dump());
                      })
        .Custom<Text>("alignment",
                      [](Text& t, const Json& j, const LoadContext&) {
                          for (int i = 0; i < 9; ++i)
                              if (j == kAnchors[i]) {
                                  t.alignment = static_cast<TextAnchor>(i);
                                  return;
                              }
                          throw FieldError("expected UpperLeft, UpperCenter, ... LowerRight, got " +
                                           j.dump());
                      })
        .Add("wrap", &Text::wrap)
        .Add("richText", &Text::richText)
        .Add("lineSpacing", &Text::lineSpacing);
}

// The returned reference is to the cache, so a call after a change replaces its contents.
const std::vector<TextRun>& Text::runs() const {
    if (!m_parsed || m_parsedText != text || m_parsedRich != richText) {
        m_runs = RichText::Parse(text, richText);
        m_parsedText = text;
        m_parsedRich = richText;
        m_parsed = true;
    }
    return m_runs;
}

Color Text::RunColor(const TextRun& run) const {
    const Color base = drawColor();
    if (!run.color) return base;
    // The tag's red, green and blue are still tinted, so a pressed or disabled look reaches
    // coloured runs too. Opacities multiply: a tag alpha of 0.5 on a base alpha of 0.5 gives 0.25.
    return {run.color->r * tint.r, run.color->g * tint.g, run.color->b * tint.b, run.color->a * base.a};
}

float Text::horizontalAlignment() const {
    // Columns repeat every three values: MiddleRight is 5, 5 % 3 = 2, giving 1.
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}
float Text::verticalAlignment() const {
    // Rows are groups of three from the top: LowerLeft is 6, 6 / 3 = 2, giving 0.
    return 1.0f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

} // namespace engine
