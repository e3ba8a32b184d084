#pragma once
// An output stream whose lines go to the page: each complete line is added to Module.pillarTrace
// (read by the browser test) and written to the console. The runner's trace writes into it as it
// writes into a file on the desktop.

#include <ostream>
#include <streambuf>
#include <string>

namespace app {

class PageLines final : private std::streambuf, public std::ostream {
public:
    PageLines();

private:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    void Emit();

    std::string m_line;
};

} // namespace app
