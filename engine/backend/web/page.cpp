#include "engine/backend/web/page.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine::page {

namespace {

EM_JS(char*, pillar_page_parameter, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value == = null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

EM_JS(int, pillar_page_port, (), { return Number(location.port) || 0; });

EM_JS(void, pillar_page_fail, (const char* text), {
    const message = UTF8ToString(text);
    console.error('Pillar Climb: ' + message);
    (Module.pillarState = Module.pillarState || {}).failed = message;
    const box = document.getElementById('message');
    if (box) {
        box.textContent = message;
        box.hidden = false;
    }
});

EM_JS(void, pillar_page_state_number, (const char* key, double value),
      { (Module.pillarState = Module.pillarState || {})[UTF8ToString(key)] = value; });

EM_JS(void, pillar_page_state_text, (const char* key, const char* value),
      { (Module.pillarState = Module.pillarState || {})[UTF8ToString(key)] = UTF8ToString(value); });

} // namespace

std::optional<std::string> Parameter(const char* name) {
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
    pillar_page_fail(text.c_str());
}

void SetState(const char* key, double value) {
    pillar_page_state_number(key, value);
}

void SetState(const char* key, const std::string& value) {
    pillar_page_state_text(key, value.c_str());
}

} // namespace engine::page
