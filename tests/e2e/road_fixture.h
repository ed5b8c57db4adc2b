#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"
#include "engine/scene/content_check.h"
#include "game/core/state/test_reset.h"
#include "game/register_types.h"
#include "tests/support/road_script.h"

namespace road {

using nlohmann::json;

// The road is one script piece a scene, tests/e2e/road/<scene>.script, joined in the order
// of the chain (tests/support/road_script.h). Every piece begins where the one before it
// left off (`wait-scene` of its own scene), so a station adds its piece and nothing else.
// It plays the whole game twice: after the showcase's replay a second car with other
// choices goes round again, and home ends it in the first scene.
inline roadscript::Road assembled(const json& settings = json::object()) {
    return roadscript::assemble(
        {.content = fixture::source("content"), .pieces = {fixture::source("tests/e2e/road")}, .settings = settings});
}
inline std::string script(const json& settings = json::object()) { return assembled(settings).text; }

// Why the road cannot be played as it stands: the content check's faults or a missing
// piece; empty when it can. A broken chain fails the content check's own test once, and
// the road's tests stand aside instead of failing one after the other.
inline const std::string& problem() {
    static const std::string p = [] {
        game::registerGameTypes(eng::Registry::global());
        std::string all;
        for (const std::string& e : eng::checkContent(fixture::source("content")).errors) all += e + "\n";
        if (std::string missing = assembled().error; !missing.empty()) all += missing + "\n";
        return all;
    }();
    return p;
}

// The base of every road test.
template <class Base = testing::Test> class RoadTest : public Base {
protected:
    void SetUp() override {
        if (!problem().empty()) GTEST_SKIP() << "the road cannot be played:\n" << problem();
    }
};

inline auto scene(const std::string& name, bool request = false) {
    return [name, request](const json& e) {
        return e["event"] == "scene" && e["name"] == name && e.contains("request") == request;
    };
}

// Plays the whole road once per test program, headless at `frameTime`, and keeps its trace.
class Trip {
public:
    explicit Trip(float frameTime = 1.0f / 60, const std::string& name = "road")
        : Trip(script(), "", frameTime, name) {}

    // A stretch of the road played alone from the start of `startScene` (app start if
    // empty), for stations the road does not reach yet.
    // `settings` (an object, may be empty) are played over the road's own settings file
    // (tests/e2e/road/settings.json), given by --config.
    // `content` is the content folder played; `size` the screen's (1280 x 720 unless given).
    Trip(const std::string& text, const std::string& startScene, float frameTime, const std::string& name,
         const json& settings = json::object(), const std::filesystem::path& content = fixture::source("content"),
         std::optional<app::Options::Size> size = std::nullopt) {
        auto dir = fixture::tempDir(name);
        std::ofstream(dir / "road.script") << text;
        app::Options o;
        if (!startScene.empty()) o.scene = startScene;
        // The road plays the game as its rules stand: its own settings turn the grown-ups'
        // check off, as every link out is played and traced without it.
        json all = json::parse(fixture::readFile(fixture::source("tests/e2e/road/settings.json")));
        all.merge_patch(settings);
        std::ofstream(dir / "config.json") << all.dump();
        o.config = dir / "config.json";
        o.headless = true;
        o.content = content;
        o.script = dir / "road.script";
        o.trace = dir / "trace.jsonl";
        o.dataDir = dir / "data";
        o.seed = 3;
        o.frameTime = frameTime;
        o.internet = true;  // the road takes the online path of the rate-us check on any machine
        o.size = size;
        // The road from app start is a fresh start of the app, also when a test program
        // plays it more than once; a stretch starts from the state its test set up.
        if (startScene.empty()) game::resetGameForTests();
        code = app::runHeadless(o);
        events = fixture::readTrace(dir / "trace.jsonl");
    }

    int code = -1;
    std::vector<json> events;

    // The road goes round the chain more than once: lap 0 runs from app start, lap n from
    // the n-th return to car selection, each up to the next return (or the end).
    Trip lap(size_t n) const {
        std::vector<size_t> starts = {0};
        for (size_t i = 0; i < events.size(); ++i)
            if (scene("2Selection")(events[i])) starts.push_back(i);
        if (starts.size() > 1) starts.erase(starts.begin() + 1);  // the first selection belongs to lap 0
        starts.push_back(events.size());
        if (n + 1 >= starts.size()) return Trip(code, std::vector<json>{});
        return Trip(code, std::vector<json>(events.begin() + starts[n], events.begin() + starts[n + 1]));
    }

    std::vector<json> where(const std::function<bool(const json&)>& pred) const {
        std::vector<json> out;
        std::copy_if(events.begin(), events.end(), std::back_inserter(out), pred);
        return out;
    }
    size_t indexOf(const std::function<bool(const json&)>& pred, size_t from = 0) const {
        auto it = std::find_if(events.begin() + std::min(from, events.size()), events.end(), pred);
        return it == events.end() ? SIZE_MAX : size_t(it - events.begin());
    }
    // The dumps taken while `sceneName` was loaded (all of them for an empty name).
    std::vector<json> dumps(const std::string& sceneName = "") const {
        return where([&](const json& e) { return e["event"] == "dump" && (sceneName.empty() || e["scene"] == sceneName); });
    }

private:
    Trip(int exitCode, std::vector<json> laps) : code(exitCode), events(std::move(laps)) {}
};

inline auto ad(const std::string& call) {
    return [call](const json& e) { return e["event"] == "ad" && e["call"] == call; };
}
inline const json* object(const json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}
inline bool carries(const json& dump, const std::string& path, const std::string& type) {
    const json* o = object(dump, path);
    if (!o || !o->contains("behaviours")) return false;
    auto& b = (*o)["behaviours"];
    return std::find(b.begin(), b.end(), type) != b.end();
}

// The road at 1/60 s, played once for every test of the program that asks for it.
inline const Trip& trip() {
    static const Trip t;
    return t;
}

// The road at 1/30 s, played once for every test of the program that asks for it.
inline const Trip& trip30() {
    static const Trip t(1.0f / 30, "road30");
    return t;
}

}  // namespace road
