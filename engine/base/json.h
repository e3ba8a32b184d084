#pragma once
// The JSON type of scene, template and settings files: member order is kept as written.

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
