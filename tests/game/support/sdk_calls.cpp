/*
 * Turns bridge calls into text and collects them in order through a monitor listener that lives as
 * long as its SdkCalls object.
 */
#include "tests/game/support/sdk_calls.h"

#include "game/sdk/sdk_monitor.h"

namespace gametest {

std::string SdkCallText(std::string_view method, std::span<const game::SdkArg> args) {
    std::string text = std::string(method) + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        // Texts are quoted without escaping; what is neither text nor bool must be an int, or
        // std::get throws.
        if (const auto* s = std::get_if<std::string>(&args[i]))
            text += "\"" + *s + "\"";
        else if (const auto* b = std::get_if<bool>(&args[i]))
            text += *b ? "true" : "false";
        else
            text += std::to_string(std::get<int>(args[i]));
    }
    return text + ")";
}

SdkCalls::SdkCalls() {
    // The listener holds `this`, so the destructor must remove it, and a copy would share the same
    // listener number.
    m_listener = game::SdkMonitor::AddCallListener(
        [this](const game::JavaMethod& method, std::span<const game::SdkArg> args, const game::SdkValue&) {
            all.push_back(SdkCallText(method.name, args));
        });
}

SdkCalls::~SdkCalls() {
    game::SdkMonitor::Remove(m_listener);
}

std::vector<std::string> SdkCalls::Names() const {
    std::vector<std::string> names;
    // The first "(" ends the name, whatever the arguments contain.
    for (const std::string& c : all) names.push_back(c.substr(0, c.find('(')));
    return names;
}

std::vector<std::string> SdkCalls::Of(const std::string& method) const {
    std::vector<std::string> of;
    for (const std::string& c : all)
        if (c.rfind(method + "(", 0) == 0) of.push_back(c);
    return of;
}

} // namespace gametest
