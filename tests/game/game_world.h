#pragma once
// What the game tests share: a world on the real content or on a small fixture folder,
// with its own folder for the trace and the game's data, driven headless on the fixed
// frame time, and the game's types and class state fresh for each test.
#include <gtest/gtest.h>

#include "tests/support/vec_near.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/driver.h"
#include "engine/input/button.h"
#include "engine/platform/trace.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/build_order.h"
#include "engine/scene/content_check.h"
#include "engine/scene/content_check.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "game/core/state/state_dump.h"
#include "game/core/state/test_reset.h"
#include "game/monetisation/install.h"
#include "game/register_types.h"

namespace gametest {

namespace fs = std::filesystem;
inline const fs::path kContent = CARSERVICE_SOURCE_DIR "/content";
inline const fs::path kFixtures = CARSERVICE_SOURCE_DIR "/tests/fixtures/game";

class GameWorld {
public:
    explicit GameWorld(const fs::path& content = kContent, float frameTime = 1.0f / 60.0f)
        : frameTime_(frameTime) {
        game::resetGameForTests();
        game::registerGameTypes(eng::Registry::global());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        dir_ = fs::path(::testing::TempDir()) / ("game_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (!trace_.open(dir_ / "trace.jsonl")) ADD_FAILURE() << "cannot open the trace in " << dir_;
        reopen(content);
    }
    ~GameWorld() {
        game::resetMonetisation();
        drive.reset();
        world.reset();
        game::resetGameForTests();
    }

    // A new world in place of the current one, on the same trace; the game's class state
    // carries over, as it does between worlds in one process.
    void reopen(const fs::path& content) {
        game::resetMonetisation();  // what was installed belongs to the old world
        drive.reset();
        world.reset();
        eng::Platform platform;
        platform.trace = &trace_;
        platform.urls = &urls_;
        platform.echoLog = false;
        world = std::make_unique<eng::World>(platform);
        world->setContentDir(content);
        world->setBuildOrder(eng::readBuildOrder(content));
        game::installStateDump(*world);
        drive = std::make_unique<eng::HeadlessDriver>(*world, frameTime_);
    }
    // The desktop sandbox ad networks and analytics sink, writing into the data folder.
    void installMonetisation() { game::installSandboxMonetisation(*world, dir_); }
    const fs::path& dataDir() const { return dir_; }

    eng::GameObject* obj(std::string_view name) const { return world->tryFind(name); }
    bool enabled(std::string_view button) const { return obj(button)->button().enabled(); }

    // The trace events of one type (every event for "") since the test began, in order.
    std::vector<nlohmann::json> traced(std::string_view type) {
        std::ifstream in(dir_ / "trace.jsonl");
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (type.empty() || e["event"] == type) out.push_back(e);
        }
        return out;
    }
    // How many times sounds whose path starts with `prefix` were started.
    int plays(std::string_view prefix) {
        int n = 0;
        for (auto& e : traced("sound"))
            if (e["action"] == "play" && e["object"].get<std::string>().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::HeadlessDriver> drive;

private:
    float frameTime_;
    fs::path dir_;
    eng::Trace trace_;
    // Links are checked and traced, never handed to a browser.
    eng::UrlOpener urls_{{}, [this](const std::string& line) {
        if (world) world->log(line);
    }};
};

// The washing station on the real content, brought up to a given point of play.
class Washing : public GameWorld {
public:
    Washing() {
        if (!world->loadSceneNow("3Washing")) ADD_FAILURE() << "3Washing did not load";
    }
    // The car has arrived and the board waits for its tap.
    void arrive() { drive->wait(3.6); }
    // The board is tapped and the first tool button armed.
    void startTask() {
        arrive();
        drive->tap("Board");
        drive->wait(0.4);
    }
    // Taps an armed tool button and waits until its tool is handed out.
    void handOut(std::string_view button) {
        drive->tap(button);
        drive->wait(1.1);
    }
    // Picks a tool up at its centre and carries it to a world point.
    void grab(std::string_view tool, eng::Vec3 to, double over = 0.3) {
        drive->press(obj(tool)->position());
        drive->move(to, over);
    }
};

// The content check's faults for a copy of one real scene with some of its text replaced
// (each `{what, by}` once), checked alone with the shared pieces, one fault a line.
inline std::string checkChangedScene(const std::string& sceneName,
                                     const std::vector<std::pair<std::string, std::string>>& changes) {
    std::ifstream in(kContent / "scenes" / (sceneName + ".json"));
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [what, by] : changes) {
        size_t at = scene.find(what);
        if (at == std::string::npos) {
            ADD_FAILURE() << sceneName << " has no " << what;
            continue;
        }
        scene.replace(at, what.size(), by);
    }
    fs::path dir = fs::path(::testing::TempDir()) / ("changed_" + sceneName);
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / (sceneName + ".json")) << scene;
    std::ofstream(dir / "scenes" / "build.json") << nlohmann::json::array({sceneName}).dump();
    fs::copy(kContent / "pieces", dir / "pieces");
    for (const char* shared : {"art", "sounds"}) fs::create_directory_symlink(kContent / shared, dir / shared);
    game::registerGameTypes(eng::Registry::global());
    std::string all;
    for (const std::string& e : eng::checkContent(dir).errors) all += e + "\n";
    return all;
}

using testsupport::near;

}  // namespace gametest
