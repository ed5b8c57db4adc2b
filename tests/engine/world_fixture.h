#pragma once
// What the engine tests share: a world with its own content folder and trace file (so a
// test writes scene files and reads back the errors the world reports), frame stepping on
// the fixed frame time, pointer events at world points, and a probe behaviour that logs
// its hooks and runs a test's code in them.
#include <gtest/gtest.h>

#include "tests/support/vec_near.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "engine/platform/trace.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace enginetest {

namespace fs = std::filesystem;
inline constexpr float kFrame = 1.0f / 60.0f;

inline void frames(eng::World& w, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) w.frame(dt);
}

// Runs whole frames covering `s` seconds of game time.
inline void seconds(eng::World& w, float s) { frames(w, int(std::lround(s / kFrame))); }

inline void pointer(eng::World& w, eng::PointerEvent::Type type, eng::Vec3 at) {
    w.pushPointer({type, w.camera().worldToScreen(at)});
}
inline void press(eng::World& w, eng::Vec3 at) { pointer(w, eng::PointerEvent::Type::Down, at); }
inline void release(eng::World& w, eng::Vec3 at) { pointer(w, eng::PointerEvent::Type::Up, at); }

// Logs every hook as "<object>.<hook>" (trigger hooks as "<object>.enter:<other>") in one
// shared log, and runs the code a test put under that hook's name in `on`.
class Probe : public eng::Behaviour {
public:
    static inline std::vector<std::string> log;

    float Speed = 0;
    int Count = 0;
    bool Flag = false;
    std::string Label;
    eng::Vec2 Drift;
    eng::GameObject* Target = nullptr;
    std::vector<eng::GameObject*> Targets;

    std::map<std::string, std::function<void()>> on;

    // The protected helpers game code uses, open to the tests.
    using Behaviour::cancelRepeats;
    using Behaviour::find;
    using Behaviour::repeatEvery;
    using Behaviour::loadScene;
    using Behaviour::moveTween;
    using Behaviour::rotateTween;
    using Behaviour::scaleTween;
    using Behaviour::stopSequences;
    using Behaviour::time;

    void wake() override { note("wake"); }
    void whenEnabled() override { note("whenEnabled"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void whenDisabled() override { note("whenDisabled"); }
    void whenDestroyed() override { note("whenDestroyed"); }
    void onPointerDown() override { note("down"); }
    void onPointerDrag() override { note("drag"); }
    void onPointerUp() override { note("up"); }
    void onTriggerEnter(eng::BoxCollider& o) override { note("enter", o); }
    void onTriggerStay(eng::BoxCollider& o) override { note("stay", o); }
    void onTriggerExit(eng::BoxCollider& o) override { note("exit", o); }

    void tap(int arg) { note("tap:" + std::to_string(arg)); }
    void done() { note("done"); }

private:
    void note(const std::string& hook) {
        log.push_back(gameObject()->name() + "." + hook);
        if (auto it = on.find(hook); it != on.end() && it->second) it->second();
    }
    void note(const std::string& hook, eng::BoxCollider& other) {
        log.push_back(gameObject()->name() + "." + hook + ":" + other.gameObject()->name());
        if (auto it = on.find(hook); it != on.end() && it->second) it->second();
    }
};

inline void registerProbe() {
    static const bool once = [] {
        eng::Registry::global()
            .add<Probe>("TestProbe")
            .field("Speed", &Probe::Speed)
            .field("Count", &Probe::Count)
            .field("Flag", &Probe::Flag)
            .field("Label", &Probe::Label)
            .field("Drift", &Probe::Drift)
            .field("Target", &Probe::Target, false)
            .field("Targets", &Probe::Targets, false)
            .method("Tap", &Probe::tap)
            .method("Done", &Probe::done);
        return true;
    }();
    (void)once;
}

inline Probe* addProbe(eng::GameObject* o) {
    registerProbe();
    return static_cast<Probe*>(o->addBehaviour("TestProbe"));
}

inline int logged(const std::string& entry) {
    return int(std::count(Probe::log.begin(), Probe::log.end(), entry));
}

// The probe log entries of one object, in order, with its name stripped.
inline std::vector<std::string> hooksOf(const std::string& object) {
    std::vector<std::string> out;
    for (const std::string& e : Probe::log)
        if (e.rfind(object + ".", 0) == 0) out.push_back(e.substr(object.size() + 1));
    return out;
}

// A temporary folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("engine_tests_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A world whose content folder and trace file live in a temporary folder.
class TracedWorld {
public:
    TracedWorld() : world(platform(&trace_)) {
        trace_.open(dir_.path() / "trace.jsonl");
        world.setContentDir(dir_.path());
        fs::create_directories(dir_.path() / "scenes");
    }

    fs::path writeScene(const std::string& name, const std::string& text) {
        fs::path file = dir_.path() / "scenes" / (name + ".json");
        std::ofstream(file) << text;
        return file;
    }

    fs::path traceFile() const { return dir_.path() / "trace.jsonl"; }

    // Every event of one type traced so far, in order.
    std::vector<nlohmann::json> events(const std::string& type) {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_.path() / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_object() && e.value("event", "") == type) out.push_back(std::move(e));
        }
        return out;
    }

    // Every error the world reported so far, in order.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const nlohmann::json& e : events("error")) out.push_back(e.value("text", ""));
        return out;
    }

private:
    static eng::Platform platform(eng::Trace* trace) {
        eng::Platform p;
        p.trace = trace;
        p.echoLog = false;
        return p;
    }
    TempDir dir_;
    eng::Trace trace_;

public:
    eng::World world;
};

// Base of the tests on one world: a fresh probe log, the test types registered.
class WorldTest : public testing::Test {
protected:
    WorldTest() {
        registerProbe();
        Probe::log.clear();
    }
    TracedWorld traced;
    eng::World& w = traced.world;
};

using testsupport::near;

}  // namespace enginetest
