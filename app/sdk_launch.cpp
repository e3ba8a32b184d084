#include "app/sdk_launch.h"

#include "game/sdk/sdk_bridge.h"
#include "game/sdk/sdk_mgr.h"
#include "game/sdk/sdk_settings.h"
#include "game/sdk/standin_channel.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

namespace app {

namespace {

// Starts the bridge as the SDK manager does, for runs without the manager, in the first frame. A
// first scene with a manager of its own (the login scene) starts the SDK itself: then the runner
// makes no bridge.
class StandInStart final : public engine::Component {
public:
    void Start() override {
        if (game::SDKMgr::Instacne) {
            engine::GameObject::Destroy(gameObject());
            return;
        }
        gameObject()->AddComponent<game::SDKBridge>();
        game::SDKBridge::InitBridge([] { engine::Log::Info("platform SDK stand-in: ready"); });
    }
};

} // namespace

void AddSdkOptions(CLI::App& cli, SdkOptions& o) {
    cli.add_option("--sdk", o.mode, "platform SDK: absent (none), or standin (the scripted stand-in)")
        ->check(CLI::IsMember({"absent", "standin"}))
        ->capture_default_str();
    cli.add_option("--sdk-script", o.script, "the stand-in SDK's script (docs/sdk.md)")->type_name("FILE");
    cli.add_flag(
        "--sdk-startup", o.startup,
        "add the SDK manager, which runs the start-up chain (init, configuration, login, verification)");
}

std::optional<game::StandInScript> ReadSdkScript(const SdkOptions& o) {
    game::SdkSettings::Current();
    if (o.mode != "standin") {
        if (!o.script.empty())
            throw std::invalid_argument("--sdk-script is the stand-in's script: add --sdk standin");
        return std::nullopt;
    }
    if (!o.script.empty()) return game::StandInScript::Load(o.script);
    if (const auto setting = game::StandInScriptSetting()) return game::StandInScript::Load(*setting);
    return game::StandInScript{};
}

void StartSdk(const SdkOptions& o, std::optional<game::StandInScript> script) {
    if (script)
        game::AndroidSDKBridge::UseChannel(std::make_unique<game::StandInChannel>(std::move(*script)));
    if (o.startup) {
        engine::GameObject::Create("SDKMgr")->AddComponent<game::SDKMgr>(); // with the bridge, kept
        return;
    }
    if (o.mode != "standin") return;
    engine::GameObject* bridge = engine::GameObject::Create("SDKBridge");
    engine::GameObject::DontDestroyOnLoad(bridge);
    bridge->AddComponent<StandInStart>();
}

} // namespace app
