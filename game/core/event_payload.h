#pragma once
// The common base of every record sent on the bus. A sender makes a record with its no-argument
// constructor, fills it and sends it; everyone who keeps the pointer afterwards shares it.

#include "game/core/core_errors.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

/// Base of every payload record; carries no data of its own.
class EventPayload {
public:
    virtual ~EventPayload() = default;
};

using PayloadPtr = std::shared_ptr<EventPayload>;

/// The payload as the record type `T` of its event; throws PayloadTypeError naming `eventName`
/// when it is empty or of another type.
template <class T> std::shared_ptr<T> PayloadCast(const PayloadPtr& payload, std::string_view eventName) {
    auto record = std::dynamic_pointer_cast<T>(payload);
    if (!record)
        throw PayloadTypeError("the event \"" + std::string(eventName) + "\" carried " +
                               (payload ? "a payload of another record type" : "no payload") +
                               " where its record was expected");
    return record;
}

} // namespace game
