/*
 * Plays one scripted headless session and checks what its trace recorded: scene loads, ad calls,
 * sounds, errors and state dumps. The suite's set-up runs the session and stores the exit code and
 * events in static members, which the tests only read, so they can run in any order. Order is
 * checked by comparing positions in the event list. State is read from dumps picked by number, so
 * an extra dump early in the trace shifts the indices the tests use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"

namespace {

using nlohmann::json;

// Plays the road from app start to the washing station's Next button once, headless, and
// keeps the trace for the checks below.
class WashingRoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        auto dir = fixture::tempDir("road");
        app::Options o;
        o.headless = true;
        o.content = fixture::source("content");
        o.script = fixture::source("tests/e2e/washing_road.script");
        o.trace = dir / "trace.jsonl";
        o.dataDir = dir / "data";
        o.seed = 3;
        code_ = app::runHeadless(o);
        events_ = fixture::readTrace(dir / "trace.jsonl");
    }

    static std::vector<json> where(const std::function<bool(const json&)>& pred) {
        std::vector<json> out;
        std::copy_if(events_.begin(), events_.end(), std::back_inserter(out), pred);
        return out;
    }
    // SIZE_MAX stands for no match, so a missing event is not mistaken for position 0.
    static size_t indexOf(const std::function<bool(const json&)>& pred) {
        auto it = std::find_if(events_.begin(), events_.end(), pred);
        return it == events_.end() ? SIZE_MAX : size_t(it - events_.begin());
    }
    // A load request and the load itself share event and name; the presence of a "request" key
    // tells them apart, and its value is not looked at. The lambda captures copies, so it stays
    // valid after the arguments are gone.
    static auto scene(const std::string& name, bool request = false) {
        return [name, request](const json& e) {
            return e["event"] == "scene" && e["name"] == name && e.contains("request") == request;
        };
    }
    static auto ad(const std::string& call) {
        return [call](const json& e) { return e["event"] == "ad" && e["call"] == call; };
    }
    static std::vector<json> dumps() { return where([](const json& e) { return e["event"] == "dump"; }); }
    // The pointer leads into the dump passed in, so callers keep the result of dumps() in a local
    // for as long as they use it.
    static const json* object(const json& dump, const std::string& path) {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static bool carries(const json& dump, const std::string& path, const std::string& type) {
        const json* o = object(dump, path);
        if (!o || !o->contains("behaviours")) return false;
        auto& b = (*o)["behaviours"];
        return std::find(b.begin(), b.end(), type) != b.end();
    }

    // Starts at -1 so that a run that never finished does not read as exit code 0.
    static inline int code_ = -1;
    static inline std::vector<json> events_;
};

TEST_F(WashingRoad, ScriptRunsToTheEndWithoutCrashing) {
    EXPECT_EQ(code_, 0);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.front()["event"], "scene");
    EXPECT_EQ(events_.front()["index"], 0);
}

TEST_F(WashingRoad, MenuShowsBannerAndSelectionHidesIt) {
    size_t menu = indexOf(scene("1Menu"));
    size_t banner = indexOf(ad("showBanner"));
    size_t selection = indexOf(scene("2Selection"));
    size_t hide = indexOf(ad("hideBanner"));
    EXPECT_LT(menu, banner);
    EXPECT_LT(banner, selection);
    EXPECT_LT(selection, hide);
}

TEST_F(WashingRoad, LoadingBarTakesTwoAndAHalfSeconds) {
    // The Play tap plays the click "Sound"; the bar then fills at 0.4 per second.
    auto clicks = where([](const json& e) { return e["event"] == "sound" && e["object"] == "Sound"; });
    ASSERT_FALSE(clicks.empty());
    auto loaded = where(scene("2Selection"));
    ASSERT_EQ(loaded.size(), 1u);
    // A bar filling at 0.4 per second is full after 1 / 0.4 = 2.5 s.
    EXPECT_NEAR(loaded[0]["t"].get<double>() - clicks[0]["t"].get<double>(), 2.5, 0.05);
}

TEST_F(WashingRoad, ChosenCarIsStoredAndInterstitialFollowsTheLoadRequest) {
    size_t request = indexOf(scene("3Washing", true));
    size_t showfb = indexOf(ad("showfb"));
    size_t loaded = indexOf(scene("3Washing"));
    EXPECT_LT(request, showfb);
    EXPECT_LT(showfb, loaded);
    auto d = dumps();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0]["scene"], "3Washing");
    EXPECT_EQ(d[0]["game"]["carNmbr"], 2);
}

TEST_F(WashingRoad, ToolsAreHandedOutInOrder) {
    auto d = dumps();
    ASSERT_GE(d.size(), 5u);
    // Dump 0 belongs to the arrival check above, so hand-out i is read from dump i + 1: the
    // sponge, for instance, from dump 2. The shower comes twice, at dumps 1 and 3.
    const char* tools[] = {"Tools/Shower", "Tools/Sponge", "Tools/Shower", "Tools/Cleaner"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(carries(d[i + 1], tools[i], "SaloonDrag")) << "hand-out " << i;
        // Compared as std::string, since comparing the char pointers would compare addresses and
        // not names.
        for (const char* other : {"Tools/Shower", "Tools/Sponge", "Tools/Cleaner"})
            if (std::string(other) != tools[i]) EXPECT_FALSE(carries(d[i + 1], other, "SaloonDrag")) << other;
    }
    EXPECT_EQ(d[2]["game"]["SoapVal"], 0);
    EXPECT_EQ(d[3]["game"]["SoapVal"], 5);  // every spot foamed and counted once
}

TEST_F(WashingRoad, NextButtonSlidesInAndAsksForTheDentStation) {
    auto d = dumps();
    ASSERT_GE(d.size(), 7u);
    // Dumps 1 to 4 cover the hand-outs, so dump 5 is the first one past them.
    const json* next = object(d[5], "NextBtn");
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR((*next)["x"].get<double>(), 3.83, 1e-3);
    EXPECT_NEAR((*next)["y"].get<double>(), -1.05, 1e-3);
    for (const char* tool : {"Tools/Shower", "Tools/Sponge", "Tools/Cleaner"}) {
        const json* t = object(d[5], tool);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR((*t)["y"].get<double>(), -4.4181, 1e-3) << tool << " parked";
    }
    size_t request = indexOf(scene("4DentRepairing", true));
    ASSERT_NE(request, SIZE_MAX);
    // The scene is not built yet: a clear error, and play goes on in the washing station.
    auto errors = where([](const json& e) {
        return e["event"] == "error" && e["text"].get<std::string>().find("4DentRepairing") != std::string::npos;
    });
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(d.back()["scene"], "3Washing");
}

}  // namespace
