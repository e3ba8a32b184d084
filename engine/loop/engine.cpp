/*
 * Builds the engine's subsystems around one backend and runs them frame by frame in a fixed order.
 * The constructor makes the new engine the current one, which static accessors elsewhere find
 * through Current. Component types and resource loaders are registered once per process. Each
 * frame goes from clock and input through scene loading, physics, updates and routines to drawing,
 * and flushes destroyed objects at the end.
 */
#include "engine/loop/engine.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/error.h"
#include "engine/base/json_file.h"
#include "engine/base/log.h"
#include "engine/object/component_registry.h"
#include "engine/object/template.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"


namespace engine {

namespace {

Engine* g_current = nullptr;

// A physics.json that cannot be read gives default layers; one that holds bad JSON or values of
// the wrong type throws an EngineError naming the file.
CollisionLayers ReadLayers(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / "Settings" / "physics.json";
    const std::optional<Json> doc = ReadJsonFile(file);
    if (!doc) return CollisionLayers{};
    return ReadingJson(file.string(), [&] { return CollisionLayers::FromJson(*doc, file.string()); });
}

// Every subsystem that reads "the current engine" must point at this one before anything of it
// runs, including the constructors of the members after it.
const EngineOptions& Prepare(const EngineOptions& options) {
    RegisterEngineTypes();
    return options;
}

} // namespace

void RegisterEngineTypes() {
    // Each Engine built calls this function; the flag, one for the process, lets only the first
    // call register.
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<Camera>("Camera");
    r.Register<Animator>("Animator");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<AudioSource>("AudioSource");
    r.Register<BoxCollider2D>("BoxCollider2D");
    r.Register<CircleCollider2D>("CircleCollider2D");
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<CanvasScaler>("CanvasScaler");
    r.Register<GraphicRaycaster>("GraphicRaycaster");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");

    ResourceStore::RegisterLoader<Texture>(".png", [](const std::filesystem::path& file, const std::string& path) {
        // The pointer loses its static type here but still frees the object as a Texture, so the
        // type given to RegisterLoader must match what the lambda builds.
        return std::static_pointer_cast<void>(Texture::FromPng(file, std::filesystem::path(path).filename().string()));
    });
    ResourceStore::RegisterLoader<AudioClip>(".wav", [](const std::filesystem::path& file, const std::string& path) {
        return std::static_pointer_cast<void>(AudioClip::FromWav(file, std::filesystem::path(path).filename().string()));
    });
    ResourceStore::RegisterLoader<Template>(".json", [](const std::filesystem::path& file, const std::string& path) {
        return std::static_pointer_cast<void>(Template::FromFile(file, path));
    });
    // Same extension as Template above, under another asset type.
    ResourceStore::RegisterLoader<AnimatorController>(
        ".json", [](const std::filesystem::path& file, const std::string& path) {
            return std::static_pointer_cast<void>(AnimatorController::FromFile(file, path));
        });
}

Engine::Engine(EngineOptions options, Backend& backend)
    : m_options(Prepare(options)), m_backend(backend), m_random(options.seed), m_routines(m_clock),
      m_world(m_clock, m_routines), m_resources(options.assetsDir), m_prefs(options.dataDir / "prefs.db"),
      m_physics(m_world, ReadLayers(options.assetsDir)), m_scenes(m_world, options.assetsDir / "Scenes"),
      m_device(m_prefs, backend), m_platformMessages(m_world, m_clock) {
    // Set only in the body, after the members are built: until here Current() throws or returns an
    // earlier engine.
    g_current = this;
    m_routines.MakeCurrent();
    m_world.MakeCurrent();
    m_physics.MakeCurrent();
    m_tweens.MakeCurrent();
}

// Objects go first, then services from the back of the list, so a service is destroyed before
// those ahead of it.
Engine::~Engine() {
    // Components' OnDisable / OnDestroy still see a complete engine.
    m_world.DestroyAll();
    while (!m_services.empty()) m_services.pop_back();
    // If an engine built later has taken over, the pointer is that engine's and stays.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    if (!g_current) throw EngineError("no engine is running");
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::NotifySoundPlayed(const AudioClip& clip, bool music) {
    for (auto& listener : onSoundPlayed) listener(clip, music);
}

void Engine::DeliverFocusChanges() {
    for (bool hasFocus : m_input.focusChanges())
        m_world.Broadcast([hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); });
}

// One frame. The order is part of the game's behaviour: do not reorder casually.
void Engine::Frame(double dt) {
    m_clock.Advance(dt);                // 0. scaled and unscaled clocks
    // Clears last frame's presses before PollInput adds new ones; the other way round, no press
    // would be seen.
    m_input.BeginFrame();
    m_backend.PollInput(m_input);       // 1. presses, back key, focus
    // Goes out before the pending load, so components created by that load are not told of these
    // changes.
    DeliverFocusChanges();
    m_scenes.ApplyPendingLoad();        // 2. Awake / OnEnable of the new scene
    m_world.StartPending();             // 3. Start before the first Update
    m_physics.Step();                   // 4. OnTriggerEnter2D on both sides
    m_world.Update();                   // 5.
    for (auto& hook : beforeRoutines) hook();
    // Ahead of Resume, so a routine waiting for an answer can go on in the frame it arrives.
    m_platformMessages.Deliver();       //    SDK answers, in arrival order
    m_routines.Resume();                // 6. waits that are over
    m_tweens.Advance(m_clock);          // 7.
    m_world.LateUpdate();               // 8. then drawing
    // Comes after LateUpdate, so drawing sees the positions and states this frame ended with.
    m_backend.Render(*this);
    m_world.FlushDestroyed();           // 9. last: objects live until the frame ends
}

} // namespace engine
