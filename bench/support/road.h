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

namespace benchsupport {

inline std::filesystem::path source(const std::string& rel) { return std::filesystem::path(CARSERVICE_SOURCE_DIR) / rel; }

// Writes the road's pieces, in name order, as one script under `dir`: all of them, or
// those whose names lie from `first` to `last`.
inline std::filesystem::path roadScript(const std::filesystem::path& dir, const std::string& first = "",
                                        const std::string& last = "~") {
    std::vector<std::filesystem::path> pieces;
    for (auto& e : std::filesystem::directory_iterator(source("tests/e2e/road"))) {
        std::string stem = e.path().stem().string();
        if (e.path().extension() == ".script" && stem >= first && stem <= last) pieces.push_back(e.path());
    }
    std::sort(pieces.begin(), pieces.end());
    std::filesystem::create_directories(dir);
    std::filesystem::path out = dir / "road.script";
    std::ofstream script(out);
    for (auto& p : pieces) script << std::ifstream(p).rdbuf() << '\n';
    return out;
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
