/*
 * Breaks styled runs into lines in two stages. Split regroups the runs into words, spaces and
 * newlines, so that a word keeps together across a style change. Break then feeds these atoms to a
 * LineBuilder, which tracks the cursor, merges neighbouring pieces of one style and trims a line
 * when it is finished. A word wider than a whole line is cut up by CutHead.
 */
#include "engine/ui/text_layout.h"

namespace engine {

namespace {

struct Segment {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
};

// A word (no spaces inside, maybe in several styles), a run of spaces, or a line break.
struct Atom {
    enum Kind { Word, Space, Newline } kind = Word;
    std::vector<Segment> segments;
};

// Length of the UTF-8 sequence a lead byte starts, from its high bits: 0xC3 >> 5 is 6, so two
// bytes.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1; // not a lead byte: step over it alone
}

// Going byte by byte works because no byte of a multi-byte UTF-8 character equals a space or '\n'.
std::vector<Atom> Split(const std::vector<TextRun>& runs) {
    std::vector<Atom> atoms;
    for (const TextRun& run : runs) {
        for (char ch : run.text) {
            const Atom::Kind kind = ch == '\n' ? Atom::Newline : ch == ' ' ? Atom::Space : Atom::Word;
            if (kind == Atom::Newline) {
                atoms.push_back({Atom::Newline, {}});
                continue;
            }
            if (atoms.empty() || atoms.back().kind != kind) atoms.push_back({kind, {}});
            auto& segs = atoms.back().segments;
            // A style change inside a word adds a segment, not an atom, so it gives no place to
            // break.
            if (segs.empty() || segs.back().color != run.color || segs.back().bold != run.bold)
                segs.push_back({"", run.color, run.bold});
            segs.back().text += ch;
        }
    }
    return atoms;
}

class LineBuilder {
public:
    LineBuilder(const TextLayout::Measure& measure) : m_measure(measure) {}

    float Width(const Atom& a) const {
        float w = 0;
        for (const Segment& s : a.segments) w += m_measure(s.text, s.bold);
        return w;
    }
    bool empty() const { return m_line.pieces.empty(); }
    float width() const { return m_cursor; }

    void Append(const Atom& a) {
        for (const Segment& s : a.segments) {
            const float w = m_measure(s.text, s.bold);
            auto& pieces = m_line.pieces;
            if (!pieces.empty() && pieces.back().color == s.color && pieces.back().bold == s.bold) {
                pieces.back().text += s.text;
                pieces.back().width += w;
            } else {
                pieces.push_back({s.text, s.color, s.bold, m_cursor, w});
            }
            m_cursor += w;
        }
        // The line's width stops at the last word, while the cursor also counts the spaces after
        // it.
        if (a.kind == Atom::Word) m_line.width = m_cursor;
    }

    void Finish(std::vector<TextLine>& out) {
        // Spaces at the end do not count, so that alignment ignores them.
        auto& pieces = m_line.pieces;
        while (!pieces.empty()) {
            TextPiece& p = pieces.back();
            const size_t last = p.text.find_last_not_of(' ');
            if (last == std::string::npos) {
                pieces.pop_back();
                continue;
            }
            if (last + 1 < p.text.size()) {
                p.text.erase(last + 1);
                p.width = m_measure(p.text, p.bold);
            }
            break;
        }
        out.push_back(std::move(m_line));
        m_line = {};
        m_cursor = 0;
    }

private:
    // Held by reference, so the function must outlive the builder.
    const TextLayout::Measure& m_measure;
    TextLine m_line;
    float m_cursor = 0;
};

// Cuts the longest head of `word` that fits `room` (at least one character).
Atom CutHead(Atom& word, float room, const LineBuilder& b) {
    Atom head{Atom::Word, {}};
    while (!word.segments.empty()) {
        Segment& s = word.segments.front();
        size_t i = 0;
        while (i < s.text.size()) {
            const size_t n = Utf8Length(static_cast<unsigned char>(s.text[i]));
            Atom trial = head;
            if (trial.segments.empty() || trial.segments.back().color != s.color ||
                trial.segments.back().bold != s.bold)
                trial.segments.push_back({"", s.color, s.bold});
            trial.segments.back().text += s.text.substr(i, n);
            if (b.Width(trial) > room && !head.segments.empty()) {
                s.text.erase(0, i);
                return head;
            }
            head = std::move(trial);
            i += n;
        }
        word.segments.erase(word.segments.begin());
    }
    return head;
}

} // namespace

std::vector<TextLine> TextLayout::Break(const std::vector<TextRun>& runs, float maxWidth, bool wrap,
                                        const Measure& measure) {
    std::vector<TextLine> lines;
    LineBuilder line(measure);
    for (Atom& atom : Split(runs)) {
        if (atom.kind == Atom::Newline) {
            line.Finish(lines);
            continue;
        }
        if (!wrap) {
            line.Append(atom);
            continue;
        }
        if (atom.kind == Atom::Space) {
            if (!line.empty()) line.Append(atom); // a wrapped line does not start with spaces
            continue;
        }
        float w = line.Width(atom);
        // The cursor includes the space before the word: with a limit of 5 and characters 1 wide,
        // "aa bbb" measures 3 + 3 = 6 and breaks, and Finish drops the space.
        if (!line.empty() && line.width() + w > maxWidth) {
            line.Finish(lines);
        }
        // With the same widths, a word of 12 characters becomes lines of 5 and 5, and the
        // remaining 2 stay on the open line for the next atoms to join.
        while (line.empty() && w > maxWidth && !atom.segments.empty()) {
            Atom head = CutHead(atom, maxWidth, line);
            line.Append(head);
            if (atom.segments.empty()) break;
            line.Finish(lines);
            w = line.Width(atom);
        }
        if (!atom.segments.empty()) line.Append(atom);
    }
    // Closes the last line even if it is empty, so an empty text gives one line and "a\n" gives
    // two.
    line.Finish(lines);
    return lines;
}

} // namespace engine
