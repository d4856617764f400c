/*
 * Gives driver tests a live engine with a known scene and a way to run scripts against it. The
 * fixture's constructor starts the engine, registers the reflected types so that scripts can find
 * them by name, and builds the objects. Run then writes the text to a file in the temporary
 * directory, lets a runner execute it, and hands back the exit code, the output lines and the
 * error text. Engine and scene live as long as the fixture, so several runs in one test build on
 * each other's state.
 */
#pragma once
// Test doubles for the driver: a probe component with one field of each kind, a small
// scene built in code, and a helper that runs a script text through a real ScriptRunner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/driver/ScriptRunner.h"
#include "tests/support/TempDataDir.h"

namespace drivertest {

enum class Mood { Calm, Angry, Sleepy };

struct Stats {
    int hp = 10;
    float speed = 1.5f;
    std::string title;

    static void Reflect(engine::TypeBuilder<Stats>& t) {
        t.Field("hp", &Stats::hp);
        t.Field("speed", &Stats::speed);
        t.Field("title", &Stats::title);
    }
};

} // namespace drivertest

// Lets scripts read and write the values by name, as in "Angry".
SD_REFLECT_ENUM(drivertest::Mood, Calm, Angry, Sleepy)

namespace drivertest {

class Probe : public engine::Behaviour {
public:
    int count = 0;
    float ratio = 0.5f;
    std::string label = "hello";
    Mood mood = Mood::Calm;
    engine::Vector2 aim;
    engine::Color tint = engine::Color::White();
    std::vector<int> numbers{1, 2, 3};
    std::vector<Stats> party;
    std::map<std::string, int> scores;
    Stats stats;
    engine::Ref<Probe> friendRef;
    engine::Ref<engine::GameObject> target;
    std::shared_ptr<engine::TextAsset> note;

    // Counts per frame: a bool adds 0 or 1, so a key held over two frames gives m_keyDowns 1 and
    // m_keyHeldFrames 2.
    void Update() override {
        ++m_ticks;
        m_keyDowns += engine::Input::GetKeyDown(engine::KeyCode::A);
        m_keyHeldFrames += engine::Input::GetKey(engine::KeyCode::A);
        m_keyUps += engine::Input::GetKeyUp(engine::KeyCode::A);
    }

    void Configure(Mood m, engine::Vector2 a, std::string l) {
        mood = m;
        aim = a;
        label = std::move(l);
    }
    int Sum(int a, int b) const { return a + b; }
    void Shout(std::string text) { engine::Log::Info(text); }
    void Vanish() { engine::Destroy(gameObject()); }
    void RequestQuit() { engine::Application::Quit(); }

    static void Reflect(engine::TypeBuilder<Probe>& t) {
        // Brings in the inherited members that scripts reach through Probe, such as enabled and
        // gameObject.
        Behaviour::Reflect(t);
        t.Field("count", &Probe::count);
        t.Field("ratio", &Probe::ratio);
        t.Field("label", &Probe::label);
        t.Field("mood", &Probe::mood);
        t.Field("aim", &Probe::aim);
        t.Field("tint", &Probe::tint);
        t.Field("numbers", &Probe::numbers);
        t.Field("party", &Probe::party);
        t.Field("scores", &Probe::scores);
        t.Field("stats", &Probe::stats);
        t.Field("friendRef", &Probe::friendRef);
        t.Field("target", &Probe::target);
        t.Field("note", &Probe::note);
        t.State("m_ticks", &Probe::m_ticks);
        t.State("m_keyDowns", &Probe::m_keyDowns);
        t.State("m_keyHeldFrames", &Probe::m_keyHeldFrames);
        t.State("m_keyUps", &Probe::m_keyUps);
        t.Op("Configure", &Probe::Configure);
        t.Op("Sum", &Probe::Sum);
        t.Op("Shout", &Probe::Shout);
        t.Op("Vanish", &Probe::Vanish);
        t.Op("RequestQuit", &Probe::RequestQuit);
    }

    int m_ticks = 0;
    int m_keyDowns = 0;
    int m_keyHeldFrames = 0;
    int m_keyUps = 0;
};

struct RunResult {
    int code = -1;
    std::vector<std::string> lines; // stdout, one JSON object each
    std::string errors;
};

/// Scene "/Hidden" (inactive, with a Probe) comes first, then "/World" with children A and B
/// (each with a Probe; A's friendRef is B's, its target is C) and C (no Probe).
class DriverTest : public ::testing::Test {
protected:
    explicit DriverTest(engine::EngineConfig config = {})
        : tempDir(m_temp.path) {
        // A relative name lands below the temporary directory. An empty one stays empty, because
        // joining it would turn it into a real path.
        if (!config.dataDir.empty()) config.dataDir = tempDir / config.dataDir;
        if (config.resourceDir.empty()) config.resourceDir = STONEDELVER_TEST_DATA_DIR "/driver";
        eng = std::make_unique<engine::Engine>(std::move(config));
        engine::Log::SetConsole(false);
        // Scripts name types by text, which instantiates nothing, so both types are registered
        // here by hand. With Stats known, a script that uses it as a component hears that it is
        // not a component type, instead of that no such type exists.
        engine::TypeOf<Probe>();
        engine::TypeOf<Stats>();
        eng->scenes().CreateScene("driver");
        auto* hidden = engine::GameObject::Create("Hidden");
        hidden->AddComponent<Probe>()->label = "hidden";
        // Made first and then switched off, so a bare "Probe" in a script has to pass over it to
        // reach the one on A.
        hidden->SetActive(false);
        auto* world = engine::GameObject::Create("World");
        auto* a = Child(world, "A");
        auto* b = Child(world, "B");
        auto* c = Child(world, "C");
        probeA = a->AddComponent<Probe>();
        probeB = b->AddComponent<Probe>();
        probeA->label = "a";
        probeB->label = "b";
        probeA->friendRef = probeB;
        probeA->target = c;
        probeB->party = {{7, 2.f, "knight"}, {3, 1.f, "squire"}};
    }
    ~DriverTest() override {
        // The engine goes first, so that what it logs while shutting down stays off the console.
        eng.reset();
        engine::Log::SetConsole(true);
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    RunResult Run(const std::string& script, engine::ScriptRunner::Hooks hooks = {}) {
        // A counter gives the runs of one test separate files.
        auto file = tempDir / ("script" + std::to_string(m_scripts++) + ".txt");
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before the runner opens the file.
        std::ofstream(file) << script;
        std::ostringstream out, err;
        engine::ScriptRunner runner(*eng, file, out, std::move(hooks), err);
        RunResult r;
        r.code = runner.Run();
        std::istringstream lines(out.str());
        // getline stops after the last newline, so the list gets no empty entry at the end.
        for (std::string l; std::getline(lines, l);)
            r.lines.push_back(l);
        r.errors = err.str();
        return r;
    }

    uint64_t frames() const { return eng->time().frameCount; }

    testsupport::TempDataDir m_temp{"driver"}; // declared before tempDir, which names it
    std::filesystem::path tempDir;
    std::unique_ptr<engine::Engine> eng;
    Probe* probeA = nullptr;
    Probe* probeB = nullptr;

private:
    int m_scripts = 0;
};

} // namespace drivertest
