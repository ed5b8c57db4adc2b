#pragma once
// The e2e road as the benchmarks play it: its pieces joined into one script, and the game
// time its trace says it covered.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/road_script.h"

namespace benchsupport {

inline std::filesystem::path source(const std::string& rel) { return std::filesystem::path(CARSERVICE_SOURCE_DIR) / rel; }

// Writes the road, joined in the chain's order (tests/support/road_script.h), as one
// script under `dir`: all of it, or from app start up to the piece of `lastScene`.
inline std::filesystem::path roadScript(const std::filesystem::path& dir, const std::string& lastScene = "") {
    roadscript::Road road = roadscript::assemble(
        {.content = source("content"), .pieces = {source("tests/e2e/road")}, .lastScene = lastScene});
    std::filesystem::create_directories(dir);
    std::filesystem::path out = dir / "road.script";
    std::ofstream(out) << road.text;
    return road.error.empty() ? out : std::filesystem::path();
}

// The game seconds of the last event in a trace; 0 when there is none.
inline double traceSeconds(const std::filesystem::path& trace) {
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    auto j = nlohmann::json::parse(last, nullptr, false);
    return j.is_object() ? j.value("t", 0.0) : 0.0;
}

}  // namespace benchsupport
