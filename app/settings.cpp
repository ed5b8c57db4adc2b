#include "app/settings.h"

#include <nlohmann/json.hpp>

#include "engine/platform/file_read.h"
#include "engine/platform/json_depth.h"

namespace app {

namespace {

enum class Kind { String, Bool, Reachability, PositiveInt, PositiveNumber };

// The settings the game reads, and what each must be. A value of the wrong kind is
// reported and dropped, so the built-in default applies instead of a crash.
const std::pair<const char*, Kind> kKnown[] = {
    {"/applicationId", Kind::String},          {"/crossPromotionBase", Kind::String},
    {"/storeWebHost", Kind::String},           {"/internet", Kind::Reachability},
    {"/parentalGate", Kind::Bool},             {"/privacyPolicyUrl", Kind::String},
    {"/window/width", Kind::PositiveInt},      {"/window/height", Kind::PositiveInt},
    {"/adSandbox/interstitialSeconds", Kind::PositiveNumber},
    {"/adSandbox/videoSeconds", Kind::PositiveNumber},
};

bool fits(const nlohmann::json& v, Kind k) {
    switch (k) {
        case Kind::String: return v.is_string();
        case Kind::Bool: return v.is_boolean();
        case Kind::Reachability: return v == "online" || v == "offline" || v.is_boolean();
        case Kind::PositiveInt: return v.is_number_integer() && v.get<long long>() > 0 && v.get<long long>() <= 16384;
        // Seconds of a pretend ad: past an hour it would never close.
        case Kind::PositiveNumber: return v.is_number() && v.get<double>() > 0 && v.get<double>() <= 3600;
    }
    return false;
}

// Settings are a few levels deep; a file nested deeper is not ours, and merging it would
// recurse once per level.
constexpr size_t kMaxDepth = 16;

// Drops the setting at `path` ("window/width") if it is of the wrong kind, or the level
// above it if that is not an object ({"window": [1, 2]}), so nothing later reads into it.
void dropWrong(nlohmann::json& j, const std::string& path, Kind kind, const std::string& file,
               std::vector<std::string>& errors) {
    nlohmann::json* at = &j;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
        auto level = at->find(path.substr(start, slash - start));
        if (level == at->end()) return;
        if (!level->is_object()) {
            errors.push_back(file + ": setting " + path.substr(0, slash) + " must be an object; ignored");
            at->erase(level);
            return;
        }
        at = &*level;
    }
    auto value = at->find(path.substr(start));
    if (value != at->end() && !fits(*value, kind)) {
        errors.push_back(file + ": setting " + path + " has the wrong type; ignored");
        at->erase(value);
    }
}

}  // namespace

nlohmann::json loadSettings(const std::vector<SettingsFile>& files, std::vector<std::string>& errors) {
    nlohmann::json settings = nlohmann::json::object();
    for (auto& [file, named] : files) {
        eng::FileText read = eng::readRegularFile(file, {.maxBytes = 1024 * 1024});
        if (read.status == eng::FileText::Status::Missing) {
            if (named) errors.push_back(file.string() + ": no such file; the settings named by --config are not applied");
            continue;
        }
        if (!read.ok()) {
            errors.push_back(file.string() + ": " + read.error + "; ignored");
            continue;
        }
        nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
        if (!j.is_object()) {
            errors.push_back(file.string() + ": not a JSON object of settings; ignored");
            continue;
        }
        if (eng::jsonDeeperThan(j, kMaxDepth)) {
            errors.push_back(file.string() + ": nested more than " + std::to_string(kMaxDepth) + " levels deep; ignored");
            continue;
        }
        for (auto& [path, kind] : kKnown) dropWrong(j, path + 1, kind, file.string(), errors);
        settings.merge_patch(j);
    }
    return settings;
}

}  // namespace app
