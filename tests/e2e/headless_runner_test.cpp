// What a headless run does at its edges: the game quitting, objects a finger cannot reach,
// and the placement fields of a dump.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"

namespace {

using fixture::source;
using nlohmann::json;

class Runner : public testing::Test {
protected:
    void SetUp() override { fixture::registerFixtureTypes(); }

    // Plays `script` on the fixture scene; keeps its trace and standard error.
    int play(const std::string& script) {
        std::ofstream(dir / "s.script") << script;
        app::Options o;
        o.headless = true;
        o.content = source("tests/fixtures/mini");
        o.script = dir / "s.script";
        o.trace = dir / "t.jsonl";
        o.dataDir = dir / "data";
        testing::internal::CaptureStderr();
        int code = app::runHeadless(o);
        err = testing::internal::GetCapturedStderr();
        events = fixture::readTrace(dir / "t.jsonl");
        return code;
    }

    std::filesystem::path dir = fixture::tempDir("runner");
    std::string err;
    std::vector<json> events;
};

TEST_F(Runner, AQuitEndsTheRunWithItsOwnEventAndExitZero) {
    // Nothing after the quit runs: not the wait, not the tap of a missing object.
    EXPECT_EQ(play("wait 0.5\ntap QuitButton\nwait 5\ntap Nothing\ndump\n"), 0) << err;
    ASSERT_FALSE(events.empty());
    const json& last = events.back();
    EXPECT_EQ(last["event"], "quit");
    // Pressed at frame 31, released (the tap, which quits) at frame 32.
    EXPECT_EQ(last["frame"], 32);
    for (auto& e : events) EXPECT_NE(e["event"], "dump");
}

TEST_F(Runner, ATapOrPressOutOfViewIsAScriptErrorWithItsLine) {
    for (const char* verb : {"tap", "press"}) {
        SCOPED_TRACE(verb);
        EXPECT_EQ(play(std::string("wait 0.1\n") + verb + " Parked\n"), 2);
        EXPECT_NE(err.find(std::string("script:2: ") + verb + ": \"Parked\" is outside the view"), std::string::npos) << err;
    }
    // A drag may still go anywhere the pointer can be moved.
    EXPECT_EQ(play("press Button\nmove-to Parked 0.1\nrelease\n"), 0) << err;
}

TEST_F(Runner, DumpCarriesLocalScaleRotationAndSortingOrder) {
    ASSERT_EQ(play("dump\n"), 0) << err;
    ASSERT_EQ(events.back()["event"], "dump");
    struct Case { const char* path; json scale; double rotation; json order; };
    const Case cases[] = {
        {"Tilted", {2.0, 0.5}, 30.0, 3},
        {"Box", {1.0, 1.0}, 0.0, 1},
        {"Mover", {1.0, 1.0}, 0.0, nullptr},  // nothing drawn, no order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const json* found = nullptr;
        for (auto& o : events.back()["objects"])
            if (o["path"] == c.path) found = &o;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ((*found)["scale"], c.scale);
        EXPECT_DOUBLE_EQ((*found)["rotation"].get<double>(), c.rotation);
        EXPECT_EQ(found->value("order", json()), c.order);
    }
}

}  // namespace
