#pragma once
// An object template: the JSON description of one object tree, loaded from "Resources/<path>.json".
// GameObject::Instantiate builds live objects from it.

#include "engine/base/json.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Template {
public:
    Template(std::string path, std::filesystem::path file, Json root)
        : m_path(std::move(path)), m_file(std::move(file)), m_root(std::move(root)) {}

    /// Parses a template file; throws TemplateError naming the file when it is not valid JSON.
    static std::shared_ptr<Template> FromFile(const std::filesystem::path& file, std::string path);

    /// Resource path, e.g. "Actors/Monkey".
    const std::string& path() const { return m_path; }
    const std::filesystem::path& file() const { return m_file; }
    const Json& root() const { return m_root; }

private:
    std::string m_path;
    std::filesystem::path m_file;
    Json m_root;
};

} // namespace engine
