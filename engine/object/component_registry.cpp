/*
 * Keeps one table of component types for the whole process; looking up an unregistered name gives
 * null.
 */
#include "engine/object/component_registry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : &it->second;
}

} // namespace engine
