#include "app/settings.h"

#include <fstream>

namespace app {

nlohmann::json loadSettings(const std::vector<std::filesystem::path>& files, std::vector<std::string>& errors) {
    nlohmann::json settings = nlohmann::json::object();
    for (auto& file : files) {
        if (!std::filesystem::exists(file)) continue;
        std::ifstream in(file);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object()) {
            errors.push_back(file.string() + ": not a JSON object of settings; ignored");
            continue;
        }
        settings.merge_patch(j);
    }
    return settings;
}

}  // namespace app
