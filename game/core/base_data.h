#pragma once
// A data table shipped with the game: named sections of key=value lines.
//
//     [1]
//     Id="1"
//     Height=15
//
// Lines are separated by line feeds only. A line beginning with '[' starts a section named by what
// lies between the first and the last character, trimmed. Every other non-blank line is a key, an
// '=' and a value, none of them trimmed; text from a second '=' on is dropped. Every fault raises a
// DataTableError whose message names the file, the line where it applies and what is wrong.

#include <map>
#include <string>
#include <string_view>

namespace game {

class BaseData {
public:
    virtual ~BaseData() = default;

    /// Reads and parses `fileName` from the data folder, replacing any table loaded before.
    void InitData(const std::string& fileName);
    /// Parses `text` as a table, replacing any table loaded before; `source` names it in messages.
    void InitDataFromText(std::string_view text, std::string source);
    /// Where `fileName` lies for this platform: inside the package on Android, under Raw/ on iOS,
    /// and under Datas/ of the read-only data folder elsewhere.
    std::string GetDataFilePath(const std::string& fileName) const;
    /// The number of section lines read by the last load.
    int GetDataNum() const { return m_num; }

    /// The number of sections in the table.
    int SectionCount() const { return static_cast<int>(m_dictData.size()); }
    bool HasSection(std::string_view section) const { return m_dictData.find(section) != m_dictData.end(); }
    /// The raw value of `key` in `section`; throws when either is missing.
    const std::string& GetValue(std::string_view section, std::string_view key) const;
    /// The value parsed as a 32-bit signed decimal integer; throws when it is not one.
    int GetInt(std::string_view section, std::string_view key) const;
    /// The value without its first and last character (its quotes); throws when it is shorter
    /// than two characters.
    std::string GetQuoted(std::string_view section, std::string_view key) const;
    /// The keys of `section` in text order of their names (for checks of a whole table).
    std::map<std::string, std::string, std::less<>> SectionEntries(std::string_view section) const;

protected:
    int m_num = 0;
    /// Section name to its keys and raw values.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_dictData;

private:
    void Parse(std::string_view text);
    [[noreturn]] void Fail(int line, const std::string& what) const;
    int LineOf(std::string_view section, std::string_view key) const;

    std::string m_source; // the locator of the last load, for messages
    struct SectionLines {
        int line = 0;
        std::map<std::string, int, std::less<>> keys;
    };
    std::map<std::string, SectionLines, std::less<>> m_lines;
};

} // namespace game
