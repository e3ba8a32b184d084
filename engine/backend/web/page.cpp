/*
 * Passes calls on to C functions supplied by the page's script, turning C++ strings, optionals and
 * booleans into C strings, null checks and ints; it keeps no state of its own.
 */
#include "engine/backend/web/page.h"

#include <cstdlib>

extern "C" {
// page_library.js
char* pillar_page_parameter(const char* name);
int pillar_page_port();
void pillar_page_fail(const char* text);
void pillar_page_say(const char* text);
void pillar_page_state_number(const char* key, double value);
void pillar_page_state_text(const char* key, const char* value);
void pillar_page_trace_line(const char* line);
void pillar_page_picture(int index, const char* file, int written);
}

namespace engine::page {

std::optional<std::string> Parameter(const char* name) {
    // The returned string is owned here and must be released with free, after its copy is made.
    // Null means absent, while an empty string is returned as a present, empty value.
    char* text = pillar_page_parameter(name);
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

int ServedPort() {
    return pillar_page_port();
}

void Fail(const std::string& text) {
    // Only a C string crosses over, so text after an embedded zero would be lost.
    pillar_page_fail(text.c_str());
}

void Say(const std::string& text) {
    pillar_page_say(text.c_str());
}

void SetState(const char* key, double value) {
    pillar_page_state_number(key, value);
}

void SetState(const char* key, const std::string& value) {
    pillar_page_state_text(key, value.c_str());
}

void AddTraceLine(const std::string& line) {
    pillar_page_trace_line(line.c_str());
}

void HandOverPicture(int index, const std::string& file, bool written) {
    pillar_page_picture(index, file.c_str(), written ? 1 : 0);
}

} // namespace engine::page
