/*
 * Gives a test its own folder on disk, a shared record of component calls and a view of the log. A
 * TestAssets must outlive the app built from its Options, because those point at the folder that
 * its destructor deletes. Options also registers the component types before an app is made. The
 * call record is one static list for the whole process, so entries of an earlier test stay until a
 * test clears them.
 */
#include "support.h"

#include "tests/support/test_files.h"

#include "engine/loop/engine.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace enginetest {

TestAssets::TestAssets() {
    // mkdtemp overwrites the X characters in place, so it needs a writable string, and m_dir is
    // taken from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "pillar-assets-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_dir = pattern;
    std::filesystem::copy(ENGINE_TEST_ASSETS, m_dir, std::filesystem::copy_options::recursive);
}

TestAssets::~TestAssets() {
    std::error_code ec;
    // With an error_code a failed removal is not thrown, which would end the program from a
    // destructor.
    std::filesystem::remove_all(m_dir, ec);
}

void TestAssets::WriteText(const std::string& relative, const std::string& text) const {
    const auto file = m_dir / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void TestAssets::WritePng(const std::string& relative, int width, int height) const {
    const auto file = m_dir / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(sig), 8);
    // A PNG chunk starts with its data length: 13 is 4 bytes of width, 4 of height and the 5 in
    // rest.
    const unsigned char len[4] = {0, 0, 0, 13};
    out.write(reinterpret_cast<const char*>(len), 4);
    out.write("IHDR", 4);
    auto be = [&](uint32_t v) {
        const unsigned char b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    be(static_cast<uint32_t>(width));
    be(static_cast<uint32_t>(height));
    const unsigned char rest[5] = {8, 6, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), 5);
}

void TestAssets::WriteWav(const std::string& relative, float seconds) const {
    testfiles::WriteSilentWav(m_dir / relative, seconds);
}

engine::HeadlessOptions TestAssets::Options() const {
    RegisterTestTypes();
    engine::HeadlessOptions o;
    o.assetsDir = m_dir;
    return o;
}

std::vector<std::string>& Recorder::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Recorder::Update() {
    Calls().push_back(Label() + ":Update");
    if (destroySelfInUpdate) engine::GameObject::Destroy(gameObject());
}

LogCapture::LogCapture() {
    // The listener holds this, so the destructor has to remove it; the line is a view and is
    // copied to be kept.
    m_id = engine::Log::AddListener([this](engine::LogLevel, std::string_view line) { m_lines.emplace_back(line); });
}
LogCapture::~LogCapture() { engine::Log::RemoveListener(m_id); }

int LogCapture::Count(const std::string& needle) const {
    int n = 0;
    for (const auto& l : m_lines)
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

void RegisterTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    engine::ComponentRegistry::Instance().Register<Recorder>("Recorder");
}

} // namespace enginetest
