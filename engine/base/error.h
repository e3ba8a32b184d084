#pragma once
// Exceptions the engine raises. Every message names the file, key or object at fault.

#include <stdexcept>
#include <string>

namespace engine {

/// Base of the engine's errors.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A scene or template file that cannot be built: bad JSON, an unknown component or field.
class TemplateError : public EngineError {
public:
    using EngineError::EngineError;
};

/// Use of an object or component through a handle after it was destroyed.
class MissingReferenceError : public EngineError {
public:
    using EngineError::EngineError;
};

} // namespace engine
