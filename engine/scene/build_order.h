#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// scenes/build.json: the scene names in play order. The game and the content check read it
// here, so both hold it to the same rules.
struct BuildOrder {
    std::vector<std::string> scenes;
    std::string error;  // what is wrong with the file; empty when the list can be played
};

BuildOrder readBuildOrder(const std::filesystem::path& contentDir);

}  // namespace eng
