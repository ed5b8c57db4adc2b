/*
 * Gathers sound names from two places: the live objects of the world, and the document of the
 * scene that comes next on the chain. fromObject walks the first and fromDocument the second, both
 * depth first and both appending to one list. Repeats are allowed while gathering and removed once
 * at the end.
 */
#include "engine/audio/near_sounds.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_document.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// A source with no piece for that scene adds nothing.
void addPiece(const AudioSource& a, const std::string& scene, std::vector<std::string>& out) {
    if (auto piece = a.pieces.find(scene); piece != a.pieces.end()) out.push_back(piece->second);
}

// `survives` is settled at the root and handed down unchanged, because a whole tree outlives a
// load or goes with it. A source without a sound is passed over together with its pieces.
void fromObject(const GameObject& o, bool survives, const std::string& next, std::vector<std::string>& out) {
    if (const auto* a = o.get<AudioSource>(); a && !a->sound.empty()) {
        out.push_back(a->sound);
        if (survives) addPiece(*a, next, out);
    }
    for (const GameObject* child : o.children()) fromObject(*child, survives, next, out);
}

std::string text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// The audio parts of a scene document's objects: the sound, and the piece a source
// would take up as that scene loads.
void fromDocument(const nlohmann::json& objects, const std::string& scene, std::vector<std::string>& out) {
    if (!objects.is_array()) return;
    for (const nlohmann::json& o : objects) {
        if (!o.is_object()) continue;
        if (auto audio = o.find("audio"); audio != o.end() && audio->is_object()) {
            if (std::string sound = text(*audio, "sound"); !sound.empty()) out.push_back(sound);
            if (auto pieces = audio->find("pieces"); pieces != audio->end() && pieces->is_object())
                if (std::string piece = text(*pieces, scene.c_str()); !piece.empty()) out.push_back(piece);
        }
        if (auto children = o.find("children"); children != o.end()) fromDocument(*children, scene, out);
    }
}

}  // namespace

std::vector<std::string> nearSounds(World& w) {
    std::vector<std::string> out;
    const std::string next = w.nextOnChain();
    for (const GameObject* root : w.roots()) fromObject(*root, w.isPersistent(root), next, out);
    // An empty name means no next scene, so the live objects alone make the list.
    if (!next.empty()) {
        const std::string fileName = next + ".json";
        auto doc = sceneDocument(w.contentDir() / "scenes" / fileName, fileName);
        if (doc->fault.empty() && doc->doc.contains("objects")) fromDocument(doc->doc.at("objects"), next, out);
    }
    // unique removes only neighbours that are equal, so the sort has to come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace eng
