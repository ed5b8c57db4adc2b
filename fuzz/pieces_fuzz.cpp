// Any bytes as a scene's objects and the pieces they may use ({"objects": [...], "pieces":
// {"name": {...}}}), expanded as the loader and the content check expand them: whatever
// the uses do (chains, fans, words doubling at every level), the expansion ends within the
// scene limits, without a crash, a hang or memory running out.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/content_name.h"
#include "engine/platform/json_depth.h"
#include "engine/scene/scene_pieces.h"
#include "fuzz/fuzz_files.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every object of the expanded list, at any depth, within the limits.
void holdsTheLimits(const json& objects) {
    size_t count = 0;
    std::vector<std::pair<const json*, size_t>> open{{&objects, 1}};
    while (!open.empty()) {
        auto [list, depth] = open.back();
        open.pop_back();
        if (!list->is_array()) continue;
        for (const json& o : *list) {
            if (!o.is_object()) continue;
            if (++count > eng::kMaxSceneObjects || depth > eng::kMaxObjectDepth) std::abort();
            if (o.contains("children")) open.emplace_back(&o["children"], depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fuzz::workDir("pieces") / "pieces";
    json doc = json::parse(data, data + size, nullptr, false);
    if (!doc.is_object() || eng::jsonDeeperThan(doc, eng::kMaxContentDepth)) return 0;
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (doc.contains("pieces") && doc["pieces"].is_object())
        for (auto it = doc["pieces"].begin(); it != doc["pieces"].end(); ++it)
            if (!eng::contentNameError(it.key()) && it.key().find('/') == std::string::npos) {
                const std::string text = it.value().dump(-1, ' ', false, json::error_handler_t::replace);
                fuzz::writeFile(dir / (it.key() + ".json"), reinterpret_cast<const uint8_t*>(text.data()), text.size());
            }
    std::vector<std::string> errors;
    holdsTheLimits(eng::expandPieces(doc.value("objects", json::array()), dir, "Fuzz.json", errors));
    eng::sameChildrenGroups(dir, errors);
    return 0;
}
