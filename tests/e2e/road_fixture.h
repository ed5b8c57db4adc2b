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
#include "game/core/state/test_reset.h"

namespace road {

using nlohmann::json;

// The road is one script in pieces: tests/e2e/road/NN_station.script, played in name order
// from app start. Each station adds its piece; every piece begins where the one before it
// left off (usually `wait-scene` of its own scene), so the road grows without edits to
// the pieces before it. It plays the whole game twice: after the showcase's replay a second
// car with other choices goes round again, and home ends it in the first scene.
inline std::string script() {
    std::vector<std::filesystem::path> pieces;
    for (auto& e : std::filesystem::directory_iterator(fixture::source("tests/e2e/road")))
        if (e.path().extension() == ".script") pieces.push_back(e.path());
    std::sort(pieces.begin(), pieces.end());
    std::string all;
    for (auto& p : pieces) all += "# --- " + p.filename().string() + "\n" + fixture::readFile(p);
    return all;
}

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
    // `settings` (an object, may be empty) are played as a settings file given by --config.
    Trip(const std::string& text, const std::string& startScene, float frameTime, const std::string& name,
         const json& settings = json::object()) {
        auto dir = fixture::tempDir(name);
        std::ofstream(dir / "road.script") << text;
        app::Options o;
        if (!startScene.empty()) o.scene = startScene;
        if (!settings.empty()) {
            std::ofstream(dir / "config.json") << settings.dump();
            o.config = dir / "config.json";
        }
        o.headless = true;
        o.content = fixture::source("content");
        o.script = dir / "road.script";
        o.trace = dir / "trace.jsonl";
        o.dataDir = dir / "data";
        o.seed = 3;
        o.frameTime = frameTime;
        o.internet = true;  // the road takes the online path of the rate-us check on any machine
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
