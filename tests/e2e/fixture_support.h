#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace fixture {

inline std::filesystem::path source(const std::string& rel) { return std::filesystem::path(CARSERVICE_SOURCE_DIR) / rel; }

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& p) {
    std::vector<nlohmann::json> events;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

// The folders a test process made go when it ends, unless a test failed: then they stay
// for a look.
class TempDirs {
public:
    ~TempDirs() {
        if (::testing::UnitTest::GetInstance()->Failed()) return;
        std::error_code ec;
        for (const auto& dir : dirs) std::filesystem::remove_all(dir, ec);
    }
    std::vector<std::filesystem::path> dirs;
};

inline std::filesystem::path tempDir(const std::string& name) {
    static TempDirs made;
    auto dir = std::filesystem::temp_directory_path() / ("carservice-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    made.dirs.push_back(dir);
    return dir;
}

// The fixture scene's one behaviour: a tap starts a sequence that waits, then slides the
// box to x = 2 and logs when it arrives; its other button quits the game.
class FixtureMover : public eng::Behaviour {
public:
    eng::GameObject* box = nullptr;
    float seconds = 0.5f;

    eng::Task Go() {
        co_await eng::wait(0.5f);
        moveTween(box).x(2).time(seconds).ease(eng::Ease::EaseInOutSine).onComplete(gameObject(), "Arrived");
    }
    void Arrived() { log("box arrived"); }
    void Quit() { world().screen().quitRequested = true; }
};

inline void registerFixtureTypes() {
    eng::Registry::global()
        .add<FixtureMover>("FixtureMover")
        .field("box", &FixtureMover::box)
        .field("seconds", &FixtureMover::seconds)
        .method("Go", &FixtureMover::Go)
        .method("Arrived", &FixtureMover::Arrived)
        .method("Quit", &FixtureMover::Quit);
}

}  // namespace fixture
