#pragma once
// Helpers of the engine tests: a private copy of the fixture assets that a test can add files to,
// a recording component, and log capture.

#include "engine/backend/headless/headless_app.h"
#include "engine/base/log.h"
#include "engine/object/component.h"
#include "engine/object/component_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace enginetest {

/// tests/engine/assets copied into a fresh temporary folder, removed afterwards.
class TestAssets {
public:
    TestAssets();
    ~TestAssets();
    const std::filesystem::path& dir() const { return m_dir; }
    void WriteText(const std::string& relative, const std::string& text) const;
    /// A PNG whose header says `width` x `height` (the engine reads no pixels headless).
    void WritePng(const std::string& relative, int width, int height) const;
    /// A silent 16-bit mono WAV of the given length.
    void WriteWav(const std::string& relative, float seconds) const;
    engine::HeadlessOptions Options() const;

private:
    std::filesystem::path m_dir;
};

/// Records lifecycle calls as "name:Hook" into a shared list.
class Recorder : public engine::Component {
public:
    static std::vector<std::string>& Calls();
    std::string label;
    bool destroySelfInUpdate = false;

    static void Fields(engine::FieldList& f) { f.Add("label", &Recorder::label); }
    void Awake() override { Calls().push_back(Label() + ":Awake"); }
    void OnEnable() override { Calls().push_back(Label() + ":OnEnable"); }
    void Start() override { Calls().push_back(Label() + ":Start"); }
    void Update() override;
    void OnDisable() override { Calls().push_back(Label() + ":OnDisable"); }
    void OnDestroy() override { Calls().push_back(Label() + ":OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Calls().push_back(Label() + (focus ? ":Focus" : ":Blur")); }

private:
    std::string Label() const { return label.empty() ? gameObject()->name() : label; }
};

/// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    int Count(const std::string& needle) const;
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    int m_id;
    std::vector<std::string> m_lines;
};

/// Registers the test components once.
void RegisterTestTypes();

} // namespace enginetest
