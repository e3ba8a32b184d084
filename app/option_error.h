#pragma once
// A command-line option that cannot be taken: both programs print the message and exit with 2.

#include <stdexcept>

namespace app {

class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace app
