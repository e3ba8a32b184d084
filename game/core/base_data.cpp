/*
 * Loads a text table into nested maps and answers typed lookups on it. Both load methods reset the
 * section count, record the source name and hand the text to Parse, which fills the values and,
 * beside them, the line number of each section and key. The getters build on GetValue, and faults
 * go through Fail, which uses those line numbers to say where the table is wrong. A load has to
 * succeed before the getters are of use.
 */
#include "game/core/base_data.h"

#include "game/core/core_errors.h"

#include "engine/res/resources.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kWhite = " \t\n\v\f\r";

// The early return matters because an all-blank text has no first character to count from.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kWhite);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kWhite) - first + 1);
}

// The locator as a path on this machine; empty when it points inside a package, which this
// build cannot open.
std::string LocalFile(const std::string& locator) {
    constexpr std::string_view kFile = "file://";
    if (locator.starts_with("jar:")) return {};
    if (locator.starts_with(kFile)) return locator.substr(kFile.size());
    return locator;
}

} // namespace

// The result is a locator and not always a plain path: the two mobile forms carry a scheme prefix
// that LocalFile has to deal with before opening.
std::string BaseData::GetDataFilePath(const std::string& fileName) const {
    using engine::Application;
    const std::string dataPath = Application::dataFolder().string();
    switch (Application::platform()) {
    case Application::Platform::Android:
        return "jar:file://" + dataPath + "!/assets/Datas/" + fileName;
    case Application::Platform::IPhone:
        return "file://" + dataPath + "/Raw/Datas/" + fileName;
    case Application::Platform::Desktop:
        break;
    }
    return (Application::dataFolder() / "Datas" / fileName).string();
}

void BaseData::InitData(const std::string& fileName) {
    m_num = 0;
    m_source = GetDataFilePath(fileName);
    const std::string file = LocalFile(m_source);
    // Binary mode keeps the bytes as they are, so carriage returns reach the check in Parse on
    // every platform.
    std::ifstream in(file, std::ios::binary);
    // An empty path means a packaged file, and it ends in the same error as a file that cannot be
    // opened.
    if (file.empty() || !in) throw DataTableError(m_source + ": the data table cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw DataTableError(m_source + ": the data table cannot be read");
    Parse(text.str());
}

void BaseData::InitDataFromText(std::string_view text, std::string source) {
    m_num = 0;
    m_source = std::move(source);
    Parse(text);
}

// Works in one pass and throws at the first fault. The old table is cleared beforehand, so after a
// throw the object holds just the sections and keys read up to that line.
void BaseData::Parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte-order mark is no content
    m_dictData.clear();
    m_lines.clear();
    std::string current;
    bool inSection = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line feed runs to the end of the text; pos then becomes size + 1,
        // which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // A carriage return would end up in a section name or a value.
        if (line.find('\r') != std::string_view::npos)
            Fail(lineNo, "the line holds a carriage return; the table must use line feeds only");
        if (Trim(line).empty()) continue;
        if (line.front() == '[') {
            // A lone '[' has to be refused here, since size - 2 below would wrap around.
            if (line.size() < 2) Fail(lineNo, "a section line needs a name between '[' and ']'");
            // "[ 1 ]" gives the name "1".
            std::string name(Trim(line.substr(1, line.size() - 2)));
            if (auto seen = m_lines.find(name); seen != m_lines.end())
                Fail(lineNo, "the section [" + name + "] occurs twice (first on line " +
                                 std::to_string(seen->second.line) + ")");
            // Creates the section at once, so one without keys still exists for HasSection and
            // SectionCount.
            m_dictData[name];
            m_lines[name].line = lineNo;
            // The name is moved only now because both maps needed it above.
            current = std::move(name);
            inSection = true;
            ++m_num;
            continue;
        }
        if (!inSection) Fail(lineNo, "a key line before the first section");
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) Fail(lineNo, "the line has no '=' between key and value");
        std::string key(line.substr(0, eq));
        const std::string_view rest = line.substr(eq + 1);
        // For Id="1" the value is "1" with its quotes kept, and for a=b=c it is b.
        std::string value(rest.substr(0, rest.find('=')));
        SectionLines& lines = m_lines[current];
        if (auto seen = lines.keys.find(key); seen != lines.keys.end())
            Fail(lineNo, "the key '" + key + "' occurs twice in section [" + current + "] (first on line " +
                             std::to_string(seen->second) + ")");
        // Both maps get the same section and key, which is what lets LineOf find the line of a
        // stored value.
        lines.keys[key] = lineNo;
        m_dictData[current][key] = std::move(value);
    }
}

void BaseData::Fail(int line, const std::string& what) const {
    throw DataTableError(m_source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what);
}

// Falls back from the key's line to its section's line, and to 0 when the section is unknown.
int BaseData::LineOf(std::string_view section, std::string_view key) const {
    auto s = m_lines.find(section);
    if (s == m_lines.end()) return 0;
    auto k = s->second.keys.find(key);
    return k == s->second.keys.end() ? s->second.line : k->second;
}

// The reference points into the table and ends with the next load.
const std::string& BaseData::GetValue(std::string_view section, std::string_view key) const {
    auto s = m_dictData.find(section);
    if (s == m_dictData.end()) Fail(0, "there is no section [" + std::string(section) + "]");
    auto k = s->second.find(key);
    // The key is missing, so the line reported is that of the section.
    if (k == s->second.end())
        Fail(LineOf(section, key),
             "the section [" + std::string(section) + "] has no key '" + std::string(key) + "'");
    return k->second;
}

int BaseData::GetInt(std::string_view section, std::string_view key) const {
    const std::string& value = GetValue(section, key);
    std::string_view digits = Trim(value);
    // from_chars accepts a minus sign but no plus, so "+15" is read as "15".
    if (digits.starts_with('+')) digits.remove_prefix(1);
    int result = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    // The whole text must be used up: "15x" stops early and fails, and 2147483648 fails as out of
    // range.
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size())
        Fail(LineOf(section, key), "the value of '" + std::string(key) + "' in section [" +
                                       std::string(section) + "] is not a 32-bit integer: '" + value + "'");
    return result;
}

// Cuts by position without looking at the characters, so a value of just two quotes gives an empty
// string.
std::string BaseData::GetQuoted(std::string_view section, std::string_view key) const {
    const std::string& value = GetValue(section, key);
    if (value.size() < 2)
        Fail(LineOf(section, key), "the value of '" + std::string(key) + "' in section [" +
                                       std::string(section) + "] is shorter than its two quotes: '" + value +
                                       "'");
    return value.substr(1, value.size() - 2);
}

// Returns a copy, which stays valid after another load.
std::map<std::string, std::string, std::less<>> BaseData::SectionEntries(std::string_view section) const {
    auto s = m_dictData.find(section);
    if (s == m_dictData.end()) Fail(0, "there is no section [" + std::string(section) + "]");
    return s->second;
}

} // namespace game
