/*
 * Collects characters into lines and hands each one to the page at its newline.
 */
#include "app/page_lines.h"

#include "engine/backend/web/page.h"

namespace app {

PageLines::PageLines() : std::ostream(static_cast<std::streambuf*>(this)) {}

int PageLines::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n')
        Emit();
    else
        m_line += static_cast<char>(c);
    return c;
}

std::streamsize PageLines::xsputn(const char* s, std::streamsize n) {
    // Through unsigned char, since a plain char of byte 0xFF could become -1 and be taken for end
    // of file.
    for (std::streamsize i = 0; i < n; ++i) overflow(static_cast<unsigned char>(s[i]));
    return n;
}

void PageLines::Emit() {
    engine::page::AddTraceLine(m_line);
    m_line.clear();
}

} // namespace app
