#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// The game's settings: content/settings.json, overridden by settings.json in the data
// folder, overridden by --config FILE. A file that cannot be read or parsed is reported
// by name and skipped; the others still apply.
nlohmann::json loadSettings(const std::vector<std::filesystem::path>& files, std::vector<std::string>& errors);

}  // namespace app
