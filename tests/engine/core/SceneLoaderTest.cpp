/*
 * Checks the way from scene file to live objects and back: saving, loading, templates, cloning,
 * background loading and resource lookup. The fixture builds a temporary resource folder and
 * starts an engine on it. Most tests write a small scene as JSON, load it by name and look up the
 * resulting objects. References between objects get the closest attention, since they must lead to
 * the new objects after a load or a clone.
 */
#include "engine/core/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Json.h"
#include "engine/core/ResourceCache.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/support/TempDataDir.h"

using namespace engine;
using coretest::Recorder;
namespace fs = std::filesystem;

namespace {

/// The test's resource folder: an empty "Scenes" and a copy of the templates. A base class
/// so that it exists before the engine that reads it.
struct SceneFolder {
    // Runs before the engine's constructor. The templates are copied, so the tests work on the
    // temporary folder and not on the source data.
    SceneFolder() {
        fs::create_directories(m_folder.path / "Scenes");
        fs::copy(fs::path(STONEDELVER_TEST_DATA_DIR) / "core" / "Templates", m_folder.path / "Templates");
    }
    testsupport::TempDataDir m_folder{"scenes"};
};

// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// loader opens it.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Base classes are constructed in the order listed and destroyed in reverse. SceneFolder must stay
// first: the constructor below passes m_folder.path to the engine, and the folder must outlast
// that engine.
class SceneLoaderTest : private SceneFolder, public coretest::EngineTest {
protected:
    SceneLoaderTest()
        : EngineTest(EngineConfig{.resourceDir = m_folder.path}) {}
    void WriteScene(const std::string& name, const std::string& text) {
        WriteFile(engine.config().resourceDir / "Scenes" / (name + ".scene"), text);
    }
};

TEST_F(SceneLoaderTest, RoundTripKeepsHierarchyFieldsAndCrossReferences) {
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    b->transform()->SetLocalPosition({1.5f, -2, 0});
    b->SetActive(false);
    auto* rb = b->AddComponent<Recorder>();
    // Two siblings with one name: the saver must fall back to ids.
    GameObject* twin1 = GameObject::Create("Twin");
    GameObject* twin2 = GameObject::Create("Twin");
    // The 22 marks the second twin, so the test can tell after loading which of the two `target`
    // leads to.
    twin2->AddComponent<Recorder>()->value = 22;
    ra->other = rb;
    ra->target = twin2;
    ra->numbers = {1, 2, 3};
    rb->target = a;
    rb->value = 9;
    // Poking B adds 4 to A's value, which lets the end of the test check that the binding survived
    // the file.
    rb->onPoke.AddPersistentListener(ra, "Add", {Value(4)});
    (void)twin1;

    Value saved = SceneLoader::SaveScene(engine.scenes().GetActiveScene()->GetRootGameObjects());
    WriteScene("round", ToJson(saved, 2));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("round"));

    Scene* s = engine.scenes().GetActiveScene();
    GameObject* a2 = s->FindByPath("/A");
    GameObject* b2 = s->FindByPath("/A/B");
    ASSERT_TRUE(a2 && b2);
    // The pointers from before the load belong to the old scene, so everything is looked up again
    // by path.
    EXPECT_NE(a2, a);
    EXPECT_FALSE(b2->activeSelf());
    EXPECT_FLOAT_EQ(b2->transform()->localPosition().x, 1.5f);
    auto* ra2 = a2->GetComponent<Recorder>();
    auto* rb2 = b2->GetComponent<Recorder>();
    EXPECT_EQ(ra2->other.Get(), rb2);
    EXPECT_EQ(rb2->target.Get(), a2);
    ASSERT_NE(ra2->target.Get(), nullptr);
    EXPECT_EQ(ra2->target->GetComponent<Recorder>()->value, 22);
    EXPECT_EQ(ra2->numbers, (std::vector<int>{1, 2, 3}));

    // Saves the loaded scene before anything in it changes. Comparing the text also checks that
    // key order and ids come out the same.
    Value again = SceneLoader::SaveScene(s->GetRootGameObjects());
    EXPECT_EQ(ToJson(again), ToJson(saved)) << "saving the loaded scene gives the same file";
    // Must come after the second save: the call changes A's value from 0 to 4, which would make
    // the two texts differ.
    rb2->onPoke.Invoke();
    EXPECT_EQ(ra2->value, 4);
}

TEST_F(SceneLoaderTest, EveryCreatedStepRunsBeforeAnyStart) {
    WriteScene("two", R"({"objects": [
        {"name": "X", "components": [{"type": "Recorder"}]},
        {"name": "Y", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("two"));
    engine.Step(1.f / 30);
    // Awake and OnEnable run object by object during the load, while both Start calls wait for the
    // first step. A Start can therefore count on the other objects of the scene being awake.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"X.Awake", "X.OnEnable", "Y.Awake", "Y.OnEnable",
                                                       "X.Start", "Y.Start"}));
}

TEST_F(SceneLoaderTest, BadFilesAreRefusedWholeWithFileAndObjectNamed) {
    struct Case {
        const char* scene;
        const char* message;
    };
    // Each scene holds one mistake, and the expected text is matched as a part of the log line.
    // The last one is not valid JSON because of its trailing comma, so it fails before objects are
    // looked at.
    const Case cases[] = {
        {R"({"objects": [{"name": "R", "children": [{"name": "K", "components": [{"type": "Nope"}]}]}]})",
         "object /R/K: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "valu": 1}]}]})",
         "object /R: Recorder: unknown field \"valu\""},
        {R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "value": "three"}]}]})",
         "object /R: Recorder.value: expected"},
        {R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "other": "/Ghost:Recorder"}]}]})",
         "object /R: Recorder.other: no object at \"/Ghost\""},
        {R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "onPoke": [{"target": "/R:Recorder", "op": "Fly"}]}]}]})",
         "has no operation \"Fly\""},
        {R"({"objects": [{"name": "R", "colour": 1}]})", "object /R: unknown key \"colour\""},
        {R"({"objects": [{"name": "R", "template": "Templates/Missing"}]})",
         "template \"Templates/Missing\" cannot be loaded"},
        {R"({"objects": [ {"name": "R", } ]})", "parse error"},
    };
    GameObject::Create("Existing");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.scene);
        // The rows share one scene name, so the file has to be read anew for each of them.
        WriteScene("bad", k.scene);
        LogCapture log;
        EXPECT_FALSE(engine.scenes().LoadSceneNow("bad"));
        EXPECT_TRUE(log.Contains("bad.scene")) << "the file is named";
        EXPECT_TRUE(log.Contains(k.message));
        EXPECT_NE(GameObject::Find("Existing"), nullptr) << "the current scene stays";
        // R is valid up to the mistake in several rows, so finding it would mean that a half-built
        // scene was left behind.
        EXPECT_EQ(GameObject::Find("R"), nullptr);
    }
}

TEST_F(SceneLoaderTest, ClonesRemapInnerReferencesAndKeepOuterOnes) {
    GameObject* tpl = engine.resources().LoadTemplate("Templates/Crate");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_TRUE(TakeJournal().empty()) << "a template never runs";

    GameObject* outside = GameObject::Create("Outside");
    GameObject* one = Instantiate(tpl);
    GameObject* two = Instantiate(tpl);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->name(), "Crate(Clone)");
    auto* r1 = one->GetComponent<Recorder>();
    auto* lid1 = one->transform()->Find("Lid")->gameObject()->GetComponent<Recorder>();
    EXPECT_EQ(r1->value, 3);
    EXPECT_EQ(r1->other.Get(), lid1);
    EXPECT_EQ(lid1->target.Get(), one);
    r1->onPoke.Invoke();
    // The poke reaches the Lid of this clone and adds 2. The other clone's Lid stays at 0, which
    // shows that the bound listener was moved to the copy's own child.
    EXPECT_EQ(lid1->value, 2);
    EXPECT_EQ(two->transform()->Find("Lid")->gameObject()->GetComponent<Recorder>()->value, 0);

    // A live object with a reference leaving its tree keeps that target.
    r1->target = outside;
    // Clones a live object this time. `outside` is not part of the cloned tree and stays the
    // target, while `other` must lead to the new clone's own Lid.
    GameObject* three = Instantiate(one);
    EXPECT_EQ(three->GetComponent<Recorder>()->target.Get(), outside);
    EXPECT_EQ(three->GetComponent<Recorder>()->other.Get(),
              three->transform()->Find("Lid")->gameObject()->GetComponent<Recorder>());
}

TEST_F(SceneLoaderTest, TemplateInstancesInAScene) {
    // The scene overrides the scale alone, so the y position of 2 checked below comes from the
    // template. "Extra" is added next to the template's own Lid and does not replace it.
    WriteScene("t", R"({"objects": [{"name": "Big", "template": "Templates/Crate",
        "transform": {"localScale": [2, 2, 1]}, "children": [{"name": "Extra"}]}]})");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("t"));
    GameObject* big = GameObject::Find("Big");
    ASSERT_NE(big, nullptr);
    EXPECT_FLOAT_EQ(big->transform()->localScale().x, 2);
    EXPECT_FLOAT_EQ(big->transform()->localPosition().y, 2) << "template values stay unless overridden";
    EXPECT_NE(big->transform()->Find("Lid"), nullptr);
    EXPECT_NE(big->transform()->Find("Extra"), nullptr);
}

TEST_F(SceneLoaderTest, BackgroundLoadWaitsForActivation) {
    WriteScene("later", R"({"objects": [{"name": "L"}]})");
    auto op = engine.scenes().LoadSceneAsync("later");
    // Has to be cleared before the first step, or the scene could become active as soon as its
    // file has been read.
    op->allowSceneActivation = false;
    // The file is read on a worker thread: give it real time.
    for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
        // Up to 2000 rounds of at least 1 ms each give the worker two seconds or more. The loop
        // ends early once progress reaches 0.9, where it stays while activation is held back.
        engine.Step(1.f / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("L"), nullptr);
    op->allowSceneActivation = true;
    engine.Step(1.f / 30);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("L"), nullptr);
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "later");
}

TEST_F(SceneLoaderTest, ResourcePathsStayInsideTheResourceFolder) {
    LogCapture log;
    // One path climbs out with "..", the other is absolute; both must give null.
    EXPECT_EQ(engine.resources().Load<TextAsset>("../../etc/passwd"), nullptr);
    EXPECT_EQ(engine.resources().Load<TextAsset>("/etc/passwd"), nullptr);
    WriteFile(engine.config().resourceDir / "Notes" / "a.txt", "hello");
    // The path carries no extension, yet it finds a.txt; the asset's name is the last part of the
    // path.
    auto t = engine.resources().Load<TextAsset>("Notes/a");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "hello");
    EXPECT_EQ(t->name(), "a");
    EXPECT_EQ(engine.resources().Load<TextAsset>("Notes/a"), t) << "cached";
    EXPECT_EQ(engine.resources().Load<TextAsset>("Notes/missing"), nullptr);
    // Asked for twice on purpose: the second miss must add no line to the log.
    EXPECT_EQ(engine.resources().Load<TextAsset>("Notes/missing"), nullptr);
    EXPECT_EQ(log.Count("Notes/missing"), 1u) << "a missing path is reported once";
}

} // namespace
