// Scenes and templates built from JSON: loading, what survives a load, finding, fields.

#include "support.h"

#include "engine/audio/audio_clip.h"
#include "engine/base/error.h"
#include "engine/object/object_builder.h"
#include "engine/object/template.h"
#include "engine/object/world.h"
#include "engine/render/sprite.h"

using engine::GameObject;
using engine::HeadlessApp;

namespace {

// Every kind of field a file can set.
class Probe : public engine::Component {
public:
    float number = 0;
    int count = 0;
    bool flag = false;
    std::string text;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Color color;
    // A file gives references as the name of an object; they are resolved to live objects while
    // the template is built.
    engine::ObjRef other;
    engine::CompRef<Probe> otherProbe;
    std::shared_ptr<engine::Texture> texture;
    engine::Sprite sprite;
    std::shared_ptr<engine::AudioClip> clip;
    std::vector<std::shared_ptr<engine::Template>> templates;
    std::vector<engine::ObjRef> objects;
    // Starts at -1 while `number` starts at 0, so a test can tell an Awake that never ran from one
    // that ran before the fields were set.
    float numberAtAwake = -1;

    // Links the keys a file may use to the members they fill. A key that is not listed here is
    // refused with an error, so a new member needs its own line. numberAtAwake is left out because
    // Awake sets it, not a file.
    static void Fields(engine::FieldList& f) {
        f.Add("number", &Probe::number)
            .Add("count", &Probe::count)
            .Add("flag", &Probe::flag)
            .Add("text", &Probe::text)
            .Add("v2", &Probe::v2)
            .Add("v3", &Probe::v3)
            .Add("color", &Probe::color)
            .Add("other", &Probe::other)
            .Add("otherProbe", &Probe::otherProbe)
            .Add("texture", &Probe::texture)
            .Add("sprite", &Probe::sprite)
            .Add("clip", &Probe::clip)
            .Add("templates", &Probe::templates)
            .Add("objects", &Probe::objects);
    }
    void Awake() override { numberAtAwake = number; }
};

class Scenes : public ::testing::Test {
protected:
    // Creates no app: a test first writes its own files and then starts the engine on the folder.
    void SetUp() override {
        enginetest::RegisterTestTypes();
        // The name must be registered before a scene or template with "type": "Probe" is built, or
        // the build fails on an unknown type.
        engine::ComponentRegistry::Instance().Register<Probe>("Probe");
        assets.WritePng("Resources/Tex/pillar.png", 1080, 315);
        assets.WriteWav("Resources/Audio/beep.wav", 0.25f);
    }
    enginetest::TestAssets assets;
};

TEST_F(Scenes, LoadTakesEffectAtTheStartOfTheNextFrame) {
    HeadlessApp app(assets.Options());
    app.LoadScene("Basic");
    EXPECT_NE(app.Find("FrontLayer/Bird"), nullptr);
    // Only asks for the change. The app's own LoadScene used above differs: its objects can be
    // found as soon as it returns.
    engine::SceneManager::LoadScene("Other");
    EXPECT_NE(app.Find("FrontLayer"), nullptr) << "still the old scene until the next frame";
    app.Step();
    EXPECT_EQ(app.Find("FrontLayer"), nullptr);
    EXPECT_NE(app.Find("OtherRoot"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Other");
}

TEST_F(Scenes, ObjectsKeptAcrossLoadsSurvive) {
    HeadlessApp app(assets.Options());
    app.LoadScene("Basic");
    auto* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    // A reference and not a pointer, because the load destroys the bird and a plain pointer would
    // then dangle.
    const engine::ObjRef bird(app.Find("FrontLayer/Bird"));
    app.LoadScene("Other");
    EXPECT_FALSE(bird);
    // Compares addresses, so the kept object itself must survive and not a copy of the same name.
    EXPECT_EQ(app.Find("Keeper"), keeper);
}

TEST_F(Scenes, FindByPathTagsAndActiveInHierarchy) {
    HeadlessApp app(assets.Options());
    app.LoadScene("Basic");
    GameObject* bird = app.Find("FrontLayer/Bird");
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), app.Find("Main Camera"));
    GameObject* hidden = app.Find("Hidden/Inside");
    ASSERT_NE(hidden, nullptr) << "inactive objects are found too";
    // The object's own flag is on; a parent that is off makes it inactive in the hierarchy.
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(hidden->activeInHierarchy());
    // A path whose last part is missing gives null, not the nearest parent found.
    EXPECT_EQ(app.Find("FrontLayer/Nope"), nullptr);
    EXPECT_EQ(bird->transform().localPosition(), (engine::Vector3{15.4f, 0, 0}));
}

TEST_F(Scenes, EveryKindOfFieldIsReadFromTheFile) {
    // Object references are paths from the object that holds the component: "Child" is its child
    // and "." is the object itself. Textures, clips and templates are given by their Resources
    // path without extension.
    assets.WriteText("Resources/Things/Probe.json", R"({
      "name": "Root",
      "components": [{"type": "Probe", "number": 2.5, "count": 3, "flag": true, "text": "hi",
                      "v2": [1, 2], "v3": [1, 2, 3], "color": "#FF000080",
                      "other": "Child", "otherProbe": "Child", "texture": "Tex/pillar",
                      "sprite": {"texture": "Tex/pillar", "rect": [0, 0, 1080, 100], "pivot": [0.5, 0]},
                      "clip": "Audio/beep", "templates": ["Things/Plain", "Things/Plain"],
                      "objects": [".", "Child"]}],
      "children": [{"name": "Child", "components": [{"type": "Probe", "text": "child"}]}]})");
    // The probe names this template twice, and the list must keep both entries.
    assets.WriteText("Resources/Things/Plain.json", R"({"name": "Plain"})");
    HeadlessApp app(assets.Options());
    app.Step();
    auto t = engine::Resources::Load<engine::Template>("Things/Probe");
    ASSERT_TRUE(t);
    // Places the root at (1, 2, 0), turned by 90 degrees; the file itself gives no position.
    GameObject* root = GameObject::Instantiate(*t, {1, 2, 0}, 90);
    auto* p = root->GetComponent<Probe>();
    EXPECT_EQ(p->numberAtAwake, 2.5f) << "fields are set before Awake";
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->text, "hi");
    EXPECT_EQ(p->v2, (engine::Vector2{1, 2}));
    EXPECT_EQ(p->v3, (engine::Vector3{1, 2, 3}));
    // The last two digits of #FF000080 are alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->color.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(p->other.Get(), root->transform().Find("Child")->gameObject());
    // Stops the test here when the reference is empty, since the next line follows it.
    ASSERT_TRUE(p->otherProbe);
    EXPECT_EQ(p->otherProbe->text, "child");
    ASSERT_TRUE(p->texture);
    EXPECT_EQ(p->texture->height(), 315);
    EXPECT_EQ(p->sprite.rect, (engine::Rect{0, 0, 1080, 100}));
    EXPECT_EQ(p->sprite.pivot, (engine::Vector2{0.5f, 0}));
    // The rect is 100 pixels high and the size comes out as 1, so 100 pixels make one unit.
    EXPECT_FLOAT_EQ(p->sprite.size().y, 1.0f);
    ASSERT_TRUE(p->clip);
    EXPECT_NEAR(p->clip->length(), 0.25f, 1e-3);
    EXPECT_EQ(p->templates.size(), 2u);
    EXPECT_EQ(p->objects.size(), 2u);
    EXPECT_EQ(p->objects[0].Get(), root);
    EXPECT_EQ(root->transform().position(), (engine::Vector3{1, 2, 0}));
    EXPECT_FLOAT_EQ(root->transform().rotation(), 90);
}

// One broken file: `name` becomes the end of the test's name, `json` is the content of the file,
// and `mustSay` is a piece of text the error has to contain.
struct BadFile {
    const char* name;
    const char* json;
    const char* mustSay;
};

// Adds a parameter to the Scenes fixture, so the Probe type and the asset files are set up here
// too.
class BrokenTemplates : public Scenes, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BrokenTemplates, NameTheFileAndWhatIsWrong) {
    assets.WriteText("Resources/Things/Bad.json", GetParam().json);
    HeadlessApp app(assets.Options());
    app.Step();
    // Counted after the first step, so that objects the engine itself may have made are included
    // and the later comparison sees just what the failed build left.
    const size_t before = engine::World::Current().objectCount();
    // A file may fail while it is loaded, as broken JSON does, or while its objects are built.
    // Both calls are inside the try, and either must throw a TemplateError that names the file.
    try {
        auto t = engine::Resources::Load<engine::Template>("Things/Bad");
        ASSERT_TRUE(t);
        GameObject::Instantiate(*t);
        // Reached when neither call threw. It ends the test as failed.
        FAIL() << "expected an error";
    } catch (const engine::TemplateError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().mustSay), std::string::npos) << what;
    }
    // A template can fail after its root or some children exist, so these have to be removed again
    // before the error leaves Instantiate.
    EXPECT_EQ(engine::World::Current().objectCount(), before) << "nothing half-built is left behind";
}

// The three number cases fail at different limits. 9.6e999 is beyond a double, at most about
// 1.8e308, so the parser itself refuses it. 1e39 fits a double but not a float, which ends near
// 3.4e38. 5000000000 is above 2147483647, the largest 32-bit int. The lambda at the end names the
// tests after the cases, so those names must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenTemplates,
    ::testing::Values(
        BadFile{"UnknownField", R"({"name": "A", "components": [{"type": "Probe", "nubmer": 1}]})",
                "'nubmer'"},
        BadFile{"UnknownType", R"({"name": "A", "components": [{"type": "Nope"}]})", "'Nope'"},
        BadFile{"WrongKind", R"({"name": "A", "components": [{"type": "Probe", "count": "three"}]})",
                "Probe.count"},
        BadFile{"MissingRef", R"({"name": "A", "components": [{"type": "Probe", "other": "Ghost"}]})",
                "Ghost"},
        BadFile{
            "RefWithoutComponent",
            R"({"name": "A", "components": [{"type": "Probe", "otherProbe": "B"}], "children": [{"name": "B"}]})",
            "has no"},
        BadFile{"UnknownObjectKey", R"({"name": "A", "colour": 1})", "'colour'"},
        BadFile{"MissingTemplate",
                R"({"name": "A", "components": [{"type": "Probe", "templates": ["Things/Brnach"]}]})",
                "Probe.templates: no template 'Things/Brnach'"},
        BadFile{"NotJson", R"({"name": )", "not valid JSON"},
        BadFile{"NumberBeyondADouble",
                R"({"name": "A", "components": [{"type": "Probe", "number": 9.6e999}]})", "not valid JSON"},
        // A body placed at infinity would stop the physics engine on an assertion.
        BadFile{"NumberBeyondAFloat",
                R"({"name": "A", "position": [1e39, 0], "components": [{"type": "BoxCollider2D"}]})",
                "out of range"},
        BadFile{"IntegerBeyondAnInt",
                R"({"name": "A", "components": [{"type": "Probe", "count": 5000000000}]})", "out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, SceneThatIsNotJsonIsLoggedAndTheOldSceneStays) {
    // The text breaks off inside the list, so parsing fails before there is anything to build.
    assets.WriteText("Scenes/Garbled.json", R"({"objects": [)");
    HeadlessApp app(assets.Options());
    app.LoadScene("Basic");
    enginetest::LogCapture log;
    app.LoadScene("Garbled");
    EXPECT_EQ(log.Count("Garbled.json"), 1);
    // The old scene must not be cleared until the new file has been read, or the bird would be
    // gone.
    EXPECT_NE(app.Find("FrontLayer/Bird"), nullptr);
}

// The scene file itself is valid JSON; the fault lies in a template that one of its fields refers
// to. The error has to carry the whole way down: scene file, object, field, and then the template
// file with its own message.
TEST_F(Scenes, ATemplateThatCannotBeReadFailsTheSceneNamingBothFiles) {
    assets.WriteText("Resources/Things/Garbled.json", R"({"name": )");
    assets.WriteText(
        "Scenes/UsesIt.json",
        R"({"objects": [{"name": "X", "components": [{"type": "Probe", "templates": ["Things/Garbled"]}]}]})");
    HeadlessApp app(assets.Options());
    enginetest::LogCapture log;
    app.LoadScene("UsesIt");
    EXPECT_EQ(log.Count("UsesIt.json: object 'X': Probe.templates: "), 1);
    EXPECT_EQ(log.Count("Garbled.json: not valid JSON"), 1);
    // X failed while its component was being set up, so it must not stay behind without it.
    EXPECT_EQ(app.Find("X"), nullptr);
}

TEST_F(Scenes, SceneWithABadFieldIsLoggedAndLeavesNothingHalfBuilt) {
    // X is correct and comes before Y, whose component has an unknown field. One bad object has to
    // undo the whole load, including the objects listed before it.
    assets.WriteText("Scenes/Broken.json",
                     R"({"objects": [{"name": "X"}, {"name": "Y", "components": [{"type": "Probe", "bad": 1}]}]})");
    HeadlessApp app(assets.Options());
    app.LoadScene("Basic");
    enginetest::LogCapture log;
    app.LoadScene("Broken");
    EXPECT_EQ(log.Count("Broken.json: object 'Y': component Probe has no field 'bad'"), 1);
    EXPECT_EQ(app.Find("X"), nullptr);
}

} // namespace
