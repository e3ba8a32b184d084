/*
 * Turns the calls and answers that SdkMonitor reports into trace lines. The constructor registers
 * two listeners, each holding its own copy of the writer, which pass it a key, a value and the
 * remaining members as JSON; the destructor removes both.
 */
#include "app/sdk_trace_lines.h"

#include "game/sdk/sdk_monitor.h"
#include "game/sdk/utf16.h"

#include <string>

namespace app {

namespace {

engine::Json ValueJson(const game::SdkArg& a) {
    if (const auto* text = std::get_if<std::string>(&a)) return game::SanitizeUtf8(*text);
    if (const auto* flag = std::get_if<bool>(&a)) return *flag;
    // Text and flag are ruled out by now, so an SdkArg holding anything but an int makes std::get
    // throw std::bad_variant_access.
    return std::get<int>(a);
}

} // namespace

SdkTraceLines::SdkTraceLines(Write write) {
    m_calls = game::SdkMonitor::AddCallListener([write](const game::JavaMethod& method,
                                                        std::span<const game::SdkArg> args,
                                                        const game::SdkValue& result) {
        // Starting from an empty array keeps "args" in the line, as [], for a call without
        // arguments.
        engine::Json extra = {{"args", engine::Json::array()}};
        for (const game::SdkArg& a : args) extra["args"].push_back(ValueJson(a));
        if (const auto* text = std::get_if<std::string>(&result)) extra["result"] = game::SanitizeUtf8(*text);
        if (const auto* flag = std::get_if<bool>(&result)) extra["result"] = *flag;
        if (const auto* number = std::get_if<int>(&result)) extra["result"] = *number;
        write("sdk", std::string(method.name), std::move(extra));
    });
    m_answers =
        game::SdkMonitor::AddAnswerListener([write](std::string_view entryPoint, std::string_view argument) {
            write("sdkAnswer", std::string(entryPoint), engine::Json{{"arg", game::SanitizeUtf8(argument)}});
        });
}

SdkTraceLines::~SdkTraceLines() {
    game::SdkMonitor::Remove(m_calls);
    game::SdkMonitor::Remove(m_answers);
}

} // namespace app
