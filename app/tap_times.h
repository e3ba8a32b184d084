#pragma once
// The --taps text of both programs: comma-separated groups, each START (one tap) or
// START+EVERYxCOUNT (COUNT taps EVERY seconds apart from START): "4.2,4.5,4.8" or "4.2+0.25x40".

#include <string>
#include <vector>

namespace app {

/// The tap times in seconds, sorted; throws OptionError naming the group at fault.
std::vector<double> ParseTapTimes(const std::string& text);

} // namespace app
