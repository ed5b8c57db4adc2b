#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct SettingsFile {
    SettingsFile(std::filesystem::path p, bool named = false) : path(std::move(p)), named(named) {}
    std::filesystem::path path;
    bool named;  // asked for by name (--config): its absence is told, not passed over
};

// The game's settings: content/settings.json, overridden by settings.json in the data
// folder, overridden by --config FILE. A file that cannot be read or parsed is reported
// by name and skipped; the others still apply. A setting of the wrong kind, or below a
// level that is not an object, is reported and dropped.
nlohmann::json loadSettings(const std::vector<SettingsFile>& files, std::vector<std::string>& errors);

}  // namespace app
