#pragma once
// Errors of the core services. Every message names the event, file or key at fault.

#include <stdexcept>

namespace game {

/// A second registration of the same observer object for the same event name.
class DuplicateObserverError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// An observer was handed a payload of another record type than its event carries (or none).
class PayloadTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A data table that cannot be read or does not hold what is asked of it.
class DataTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace game
