#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// scenes/build.json: the chain, the scene names in play order, one a line; a scene's build
// index is its place in the list. An entry may be an object
// `{"scene": NAME, "when": SETTING}`: that scene keeps its build index but joins the play
// order only while the boolean setting is true. The game and the content check read it
// here, so both hold it to the same rules.
struct BuildOrder {
    std::vector<std::string> scenes;
    std::map<std::string, std::string> when;  // scene -> the setting that puts it on the chain
    std::string error;  // what is wrong with the file; empty when the list can be played
};

BuildOrder readBuildOrder(const std::filesystem::path& contentDir);

// The scene that follows `scene` in play order with these settings; empty when `scene`
// is not on the chain or is its last.
std::string nextOnChain(const BuildOrder& order, const std::string& scene, const nlohmann::json& settings);

}  // namespace eng
