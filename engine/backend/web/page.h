#pragma once
// What the engine reads from and tells the page it runs in: the parameters of the page's address
// (?seed=1&taps=4.2), a message for the player when the game cannot start, and a small state
// record (Module.pillarState) that the page and the browser test watch.

#include <optional>
#include <string>

namespace engine::page {

/// The value of `name` in the page's query string, decoded; none when absent.
std::optional<std::string> Parameter(const char* name);
/// The port the page was served from (0 when none is given in its address).
int ServedPort();
/// Shows `text` over the page and logs it as an error; the game does not run.
void Fail(const std::string& text);
/// Shows `text` over the page, for the player (the game has ended).
void Say(const std::string& text);
/// Sets Module.pillarState[key] to the number `value`.
void SetState(const char* key, double value);
/// Sets Module.pillarState[key] to the text `value`.
void SetState(const char* key, const std::string& value);
/// Adds a line of the runner's trace to Module.pillarTrace (and the console).
void AddTraceLine(const std::string& line);
/// Hands a picture file to the page as Module.pillarShots[index] (its bytes; none when not
/// `written`), and removes the file.
void HandOverPicture(int index, const std::string& file, bool written);

} // namespace engine::page
