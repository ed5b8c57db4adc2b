#include "engine/scene/build_order.h"

#include <nlohmann/json.hpp>

#include "engine/platform/content_name.h"
#include "engine/platform/file_read.h"
#include "engine/platform/log_text.h"

namespace eng {

BuildOrder readBuildOrder(const std::filesystem::path& contentDir) {
    BuildOrder out;
    FileText read = readRegularFile(contentDir / "scenes" / "build.json", {.maxBytes = 1024 * 1024});
    if (!read.ok()) {
        out.error = read.error;
        return out;
    }
    nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
    if (!j.is_array() || j.empty()) {
        out.error = "must be a non-empty list of scene names";
        return out;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string where = "entry " + std::to_string(i + 1);
        if (!j[i].is_string()) {
            out.error = where + " must be a scene name";
            return out;
        }
        const std::string& name = j[i].get_ref<const std::string&>();
        if (auto bad = contentNameError(name)) {
            // Shortened: the entry may be thousands of characters long.
            std::string shown = escapeLogText(name.substr(0, 40)) + (name.size() > 40 ? "..." : "");
            out.error = where + " \"" + shown + "\" " + *bad;
            return out;
        }
        out.scenes.push_back(name);
    }
    return out;
}

}  // namespace eng
