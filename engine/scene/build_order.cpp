/*
 * Reads the chain of scenes from scenes/build.json and finds which scene follows another. An entry
 * is a scene name, or an object that also names a setting which must be on for the scene to be
 * visited. readBuildOrder() stops at the first bad entry and leaves earlier ones in the result, so
 * check `error` before using the scenes.
 */
#include "engine/scene/build_order.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/content_name.h"
#include "engine/platform/file_read.h"
#include "engine/platform/log_text.h"

namespace eng {
namespace {

// Shortened: an entry may be thousands of characters long.
std::string shown(const std::string& text) {
    // Cut before escaping, so the cut cannot split an escape sequence.
    return escapeLogText(text.substr(0, 40)) + (text.size() > 40 ? "..." : "");
}

// A setting that is absent or not a boolean counts as off.
bool settingOn(const nlohmann::json& settings, const std::string& name) {
    if (!settings.is_object()) return false;
    auto it = settings.find(name);
    return it != settings.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

BuildOrder readBuildOrder(const std::filesystem::path& contentDir) {
    BuildOrder out;
    FileText read = readRegularFile(contentDir / "scenes" / "build.json", {.maxBytes = 1024 * 1024});
    if (!read.ok()) {
        out.error = read.error;
        return out;
    }
    // With exceptions turned off, malformed text yields a discarded value, which is no array and
    // so gets the same error as a wrong type.
    nlohmann::json j = nlohmann::json::parse(read.text, nullptr, false);
    if (!j.is_array() || j.empty()) {
        out.error = "must be a non-empty list of scene names";
        return out;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string where = "entry " + std::to_string(i + 1);
        const nlohmann::json& e = j[i];
        const nlohmann::json* scene = &e;
        std::string when;
        if (e.is_object()) {
            auto s = e.find("scene"), w = e.find("when");
            // Requiring exactly two members, once both keys are found, rejects any extra key. The
            // type test must come before get_ref, which throws on a value that is not a string.
            if (s == e.end() || w == e.end() || !w->is_string() || w->get_ref<const std::string&>().empty() ||
                e.size() != 2) {
                out.error = where + " must be a scene name or {\"scene\": NAME, \"when\": SETTING}";
                return out;
            }
            scene = &*s;
            when = w->get<std::string>();
        }
        if (!scene->is_string()) {
            out.error = where + " must be a scene name";
            return out;
        }
        const std::string& name = scene->get_ref<const std::string&>();
        if (auto bad = contentNameError(name)) {
            out.error = where + " \"" + shown(name) + "\" " + *bad;
            return out;
        }
        // Names must be unique because nextOnChain() searches by name: with A, B, A it would find
        // the first A each time and circle for ever.
        if (std::find(out.scenes.begin(), out.scenes.end(), name) != out.scenes.end()) {
            out.error = where + " \"" + shown(name) + "\" is already on the chain";
            return out;
        }
        out.scenes.push_back(name);
        if (!when.empty()) out.when[name] = std::move(when);
    }
    return out;
}

std::string nextOnChain(const BuildOrder& order, const std::string& scene, const nlohmann::json& settings) {
    auto it = std::find(order.scenes.begin(), order.scenes.end(), scene);
    if (it == order.scenes.end()) return {};
    // Skips scenes whose setting is off: on a chain of A, B (when x), C, the scene after A is C
    // while x is off. An unlisted scene and the end of the chain both give an empty name.
    for (++it; it != order.scenes.end(); ++it) {
        auto w = order.when.find(*it);
        if (w == order.when.end() || settingOn(settings, w->second)) return *it;
    }
    return {};
}

}  // namespace eng
