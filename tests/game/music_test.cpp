// The background music keeper: one music object across every load, never restarted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/backend/headless/driver.h"
#include "engine/platform/trace.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"
#include "game/core/class_state.h"
#include "game/core/game_manager.h"
#include "game/effects/bg_sound_controller.h"
#include "game/register_types.h"

namespace {

const std::filesystem::path kContent = CARSERVICE_SOURCE_DIR "/content";
const std::filesystem::path kFixture = CARSERVICE_SOURCE_DIR "/tests/fixtures/frontend";

// Keeps one world at a time, with a trace file that outlives it. Each test calls open() to build
// the world and its driver, then steps frames by hand and checks the live objects or the trace.
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager and the class state live outside any world, so values left by an earlier
        // test in this process would otherwise carry over.
        game::GameManager::resetForTests();
        game::ClassState::resetAll();
        game::registerGameTypes(eng::Registry::global());
        // The test's name goes into the file name, so tests of this fixture do not read each
        // other's trace.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        tracePath_ = std::filesystem::path(::testing::TempDir()) / ("music_" + test + ".jsonl");
        ASSERT_TRUE(trace_.open(tracePath_));
    }

    // Replaces any world already open, so a test may call it twice. It steps one frame after the
    // load, so callers look at a scene that has already run.
    eng::World& open(const std::filesystem::path& content, const std::string& firstScene) {
        // The driver was built on a reference to the world, so it has to go first.
        drive_.reset();
        world_.reset();
        eng::Platform p;
        p.trace = &trace_;
        p.echoLog = false;
        world_ = std::make_unique<eng::World>(p);
        world_->setContentDir(content);
        std::ifstream order(content / "scenes" / "build.json");
        world_->setBuildOrder(nlohmann::json::parse(order).get<std::vector<std::string>>());
        drive_ = std::make_unique<eng::HeadlessDriver>(*world_);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method must
        // return a world.
        EXPECT_TRUE(world_->loadSceneNow(firstScene));
        drive_->frames(1);
        return *world_;
    }

    // Every live object of that name, wherever it sits.
    std::vector<eng::GameObject*> all(std::string_view name) {
        std::vector<eng::GameObject*> out;
        // A lambda cannot name itself, so it is handed in as its own first argument. A destroyed
        // object is skipped together with its whole subtree.
        auto visit = [&](auto& self, eng::GameObject* o) -> void {
            if (o->destroyed()) return;
            if (o->name() == name) out.push_back(o);
            for (eng::GameObject* c : o->children()) self(self, c);
        };
        for (eng::GameObject* r : world_->roots()) visit(visit, r);
        return out;
    }

    // Counts starts from the trace rather than from isPlaying(), which could not tell a restart
    // from music that played on. The flush comes first so that lines still buffered are in the
    // file when it is read back.
    int musicStarts() {
        trace_.flush();
        std::ifstream in(tracePath_);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            // The condition adds 0 or 1. An event without one of these keys yields null there,
            // which equals no string, so it is not counted.
            n += e["event"] == "sound" && e["object"] == "BgSound" && e["action"] == "play";
        }
        return n;
    }

    // Members are destroyed in reverse order: the driver, then the world, then the trace the
    // world's platform points to. Keep this order.
    std::filesystem::path tracePath_;
    eng::Trace trace_;
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::HeadlessDriver> drive_;
};

TEST_F(Music, OneMusicObjectPlaysOnAcrossReturnsToTheMenu) {
    open(kContent, "1Menu");
    ASSERT_EQ(all("BgSound").size(), 1u);
    eng::GameObject* music = all("BgSound")[0];
    EXPECT_TRUE(music->audio().isPlaying());
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(world_->loadSceneNow("2Selection"));
        drive_->frames(1);
        EXPECT_TRUE(music->audio().isPlaying());
        drive_->escape();
        ASSERT_EQ(world_->sceneName(), "1Menu");
        drive_->frames(1);
        ASSERT_EQ(all("BgSound").size(), 1u);
        EXPECT_EQ(all("BgSound")[0], music);
        EXPECT_TRUE(music->audio().isPlaying());
    }
    // The menu was loaded three times, once by open() and twice by going back, yet there is a
    // single start.
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_EQ(game::BgSoundController::Instance, music->get<game::BgSoundController>());
}

// Should the surviving keeper ever go, the next music object must take its place instead
// of removing itself against a keeper that no longer exists.
TEST_F(Music, AKeeperThatIsGoneLeavesRoomForTheNext) {
    open(kContent, "1Menu");
    all("BgSound")[0]->destroy();
    drive_->frames(1);
    EXPECT_EQ(game::BgSoundController::Instance, nullptr);
    ASSERT_TRUE(world_->loadSceneNow("1Menu"));
    drive_->frames(1);
    ASSERT_EQ(all("BgSound").size(), 1u);
    EXPECT_TRUE(all("BgSound")[0]->persistent());
    EXPECT_TRUE(all("BgSound")[0]->audio().isPlaying());

    open(kContent, "1Menu");  // a new world: the old keeper went with the old one
    ASSERT_EQ(all("BgSound").size(), 1u);
    EXPECT_TRUE(all("BgSound")[0]->audio().isPlaying());
}

TEST_F(Music, AKeeperInsideAGroupSurvivesAloneAsARoot) {
    open(kFixture, "Nested");
    eng::GameObject* music = all("BgSound")[0];
    EXPECT_EQ(music->parent(), nullptr);
    music->audio().play();
    ASSERT_TRUE(world_->loadSceneNow("Other"));
    drive_->frames(1);
    // The group is gone with its scene, so the music playing on does not depend on its former
    // parent.
    EXPECT_EQ(all("Menu").size(), 0u);
    ASSERT_EQ(all("BgSound").size(), 1u);
    EXPECT_TRUE(music->audio().isPlaying());
    ASSERT_TRUE(world_->loadSceneNow("Nested"));
    drive_->frames(1);
    // The reloaded scene brings its group back, but its own music object gives way to the
    // survivor.
    EXPECT_EQ(all("BgSound").size(), 1u);
    EXPECT_EQ(all("Menu").size(), 1u);
}

}  // namespace
