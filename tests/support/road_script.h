#pragma once
// The road: one script piece a scene, `<scene>.script` in a pieces folder, joined in the
// order of the chain (content/scenes/build.json) with the settings of the run, so a new
// station adds its piece and every road that passes it plays it. The e2e tests, the
// benchmarks and the screenshot run assemble their scripts here.
//
// The road goes round twice: the first lap from app start to the showcase's replay, the
// second from the scene after the first (car selection) to the showcase again. A piece
// may split at a line `# second car`: what comes before it is played on the first lap,
// what comes after on the second; a piece without that line is played whole on both. The
// first scene's second part is the return home that ends the road. A part that plays
// nothing (an empty second part) leaves the scene to the piece in the next folder.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/build_order.h"

namespace roadscript {

namespace fs = std::filesystem;

inline constexpr const char* kSecondCar = "# second car";

struct Road {
    std::string text;
    std::string error;  // what is missing; empty when the road is whole
};

struct Assembly {
    fs::path content;               // its scenes/build.json is the chain
    std::vector<fs::path> pieces;   // searched in this order for each scene's piece
    nlohmann::json settings = nlohmann::json::object();
    std::string lastScene;          // set: the first lap only, up to this scene's piece
};

// Whether a part of a piece holds a command, not only comments and blank lines.
inline bool plays(const std::string& part) {
    std::istringstream in(part);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find_first_not_of(" \t\r");
        if (at != std::string::npos && line[at] != '#') return true;
    }
    return false;
}

// The part of a scene's piece played on `lap` (0 or 1), with the piece's name for the
// reader: from the first folder whose piece plays something on that lap.
inline bool piecePart(const Assembly& a, const std::string& scene, int lap, std::string& out) {
    for (const fs::path& dir : a.pieces) {
        fs::path file = dir / (scene + ".script");
        std::ifstream in(file);
        if (!in) continue;
        std::stringstream all;
        all << in.rdbuf();
        std::string text = "\n" + all.str();
        if (!text.empty() && text.back() != '\n') text += '\n';
        size_t split = text.find(std::string("\n") + kSecondCar + "\n");
        if (split != std::string::npos)
            text = lap == 0 ? text.substr(0, split + 1) : text.substr(split + 2 + std::string(kSecondCar).size());
        if (!plays(text)) continue;
        text.erase(0, text.find_first_not_of('\n'));
        out += "# --- " + file.filename().string() + (lap ? " (second car)" : "") + "\n" + text;
        if (!text.empty() && text.back() != '\n') out += '\n';
        return true;
    }
    return false;
}

inline Road assemble(const Assembly& a) {
    Road road;
    eng::BuildOrder order = eng::readBuildOrder(a.content);
    if (!order.error.empty()) return {{}, "build.json: " + order.error};
    auto add = [&](const std::string& scene, int lap) {
        if (!piecePart(a, scene, lap, road.text) && road.error.empty())
            road.error = "no road piece \"" + scene + ".script\" for the scene \"" + scene + "\" of the chain";
    };
    const std::string& first = order.scenes.front();
    for (std::string s = first; !s.empty(); s = eng::nextOnChain(order, s, a.settings)) {
        add(s, 0);
        if (s == a.lastScene) return road;
    }
    if (!a.lastScene.empty()) return {{}, "the chain does not reach \"" + a.lastScene + "\""};
    for (std::string s = eng::nextOnChain(order, first, a.settings); !s.empty(); s = eng::nextOnChain(order, s, a.settings))
        add(s, 1);
    add(first, 1);
    return road;
}

}  // namespace roadscript
