#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"
#include "game/core/state/test_reset.h"

// The rate-us check across restarts of the game: one data folder kept between runs of the
// dent station, as a device keeps its preferences.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The dent station played to its finish, then a dump.
const char* kToTheFinish = R"(wait 3.6
tap Board
wait 0.5
tap WelderBtn
wait 1.2
press Welder
move-to Seam 0.3
wait 5.3
release
wait 0.3
tap HammerBtn
wait 1.2
press Hammer
move-to PHammer 0.4
release
wait 0.2
tap PHammer
wait 7
tap PHammer
wait 7
tap PHammer
wait 7.5
dump
)";

struct GameRun {
    int code;
    std::vector<json> events;

    const json& finish() const {
        for (auto& e : events)
            if (e["event"] == "dump") return e;
        static const json none;
        return none;
    }
    bool dialogOpen() const {
        for (auto& o : finish()["objects"])
            if (o["path"] == "RateUsBox") return o["active"];
        return false;
    }
    bool nextEnabled() const {
        for (auto& o : finish()["objects"])
            if (o["path"] == "NextBtn") return o["button"]["enabled"];
        return false;
    }
    int count(const std::string& event, const std::string& key, const std::string& value) const {
        int n = 0;
        for (auto& e : events) n += e["event"] == event && e.contains(key) && e[key] == value;
        return n;
    }
    bool nextRequested() const {
        for (auto& e : events)
            if (e["event"] == "scene" && e.contains("request") && e["name"] == "5EngineRepairing") return true;
        return false;
    }
};

class RateUsAcrossRestarts : public testing::Test {
protected:
    // One start of the game in the dent station with the kept data folder; `then` is played
    // after the finish's dump.
    GameRun play(const std::string& then, bool online = true) {
        ++runs_;
        fs::path script = dir_ / ("run" + std::to_string(runs_) + ".script");
        std::ofstream(script) << kToTheFinish << then;
        app::Options o;
        o.headless = true;
        o.content = fixture::source("content");
        o.scene = "4DentRepairing";
        o.script = script;
        o.trace = dir_ / ("run" + std::to_string(runs_) + ".jsonl");
        o.dataDir = dir_ / "data";
        o.internet = online;
        o.config = fixture::source("tests/e2e/road/settings.json");  // the store page opens without the check
        game::resetGameForTests();  // a new process: only the data folder carries over
        GameRun r{app::runHeadless(o), {}};
        r.events = fixture::readTrace(*o.trace);
        return r;
    }

    fs::path dir_ = fixture::tempDir("rateus");
    int runs_ = 0;
};

TEST_F(RateUsAcrossRestarts, DialogOnOddFinishesUntilYesThenNeverAgain) {
    // First finish: the dialog, and Next cannot be tapped until it is answered.
    GameRun first = play("tap NextBtn\nwait 0.2\ntap BtnNo\nwait 0.2\ntap NextBtn\nwait 0.2\n");
    ASSERT_EQ(first.code, 0);
    EXPECT_TRUE(first.dialogOpen());
    EXPECT_FALSE(first.nextEnabled());
    EXPECT_EQ(first.finish()["prefs"]["rateUsCheck"], 1);
    EXPECT_TRUE(first.nextRequested());
    size_t requests = 0;
    for (auto& e : first.events) requests += e["event"] == "scene" && e.contains("request");
    EXPECT_EQ(requests, 1u);  // only the tap after the answer

    // Second finish, after no: no dialog, Next works at once.
    GameRun second = play("tap NextBtn\nwait 0.2\n");
    ASSERT_EQ(second.code, 0);
    EXPECT_FALSE(second.dialogOpen());
    EXPECT_TRUE(second.nextEnabled());
    EXPECT_EQ(second.finish()["game"]["currentaddnumber"], 2);
    EXPECT_TRUE(second.nextRequested());

    // Third: the dialog again; yes remembers the rating and opens the store page once.
    GameRun third = play("tap BtnYes\nwait 0.2\ndump\ntap NextBtn\nwait 0.2\n");
    ASSERT_EQ(third.code, 0);
    EXPECT_TRUE(third.dialogOpen());
    EXPECT_EQ(third.count("url", "event", "url"), 1);
    EXPECT_TRUE(third.nextRequested());

    // From then on no check at all: no dialog, the count stays where it was.
    for (int i = 0; i < 2; ++i) {
        GameRun later = play("tap NextBtn\nwait 0.2\n");
        ASSERT_EQ(later.code, 0);
        EXPECT_FALSE(later.dialogOpen());
        EXPECT_TRUE(later.nextEnabled());
        EXPECT_EQ(later.finish()["prefs"]["rated"], 1);
        EXPECT_EQ(later.finish()["prefs"]["rateUsCheck"], 3);
        EXPECT_EQ(later.count("url", "event", "url"), 0);
        EXPECT_TRUE(later.nextRequested());
    }
}

TEST_F(RateUsAcrossRestarts, OfflineTheCountAdvancesWithoutADialog) {
    for (int finish = 1; finish <= 2; ++finish) {
        GameRun r = play("tap NextBtn\nwait 0.2\n", false);
        ASSERT_EQ(r.code, 0);
        EXPECT_FALSE(r.dialogOpen());
        EXPECT_TRUE(r.nextEnabled());
        EXPECT_EQ(r.finish()["prefs"]["rateUsCheck"], finish);
        EXPECT_EQ(r.count("log", "text", "Error. Check internet connection!"), 1);
        EXPECT_EQ(r.count("log", "text", "Network is ok!"), 0);
        EXPECT_TRUE(r.nextRequested());
    }
}

}  // namespace
