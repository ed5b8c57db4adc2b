/*
 * Walks the scene files in build order and flattens the audio sources in them into one list of
 * uses. A scene's objects have their pieces expanded first, so what a piece brings is found as
 * well. collect then descends through the children and passes what it finds to add, which drops
 * exact repeats while keeping the order of the walk.
 */
#include "engine/audio/check/sound_uses.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/file_read.h"
#include "engine/scene/build_order.h"
#include "engine/scene/scene_pieces.h"

namespace eng {
namespace {

std::string text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

void add(std::vector<SoundUse>& out, const SoundUse& use) {
    // Volume counts too: the same object playing the same sound at 0.5 and at 1 gives two entries.
    auto same = [&](const SoundUse& u) {
        return u.scene == use.scene && u.object == use.object && u.sound == use.sound && u.volume == use.volume;
    };
    if (std::none_of(out.begin(), out.end(), same)) out.push_back(use);
}

void collect(const nlohmann::json& objects, const std::string& scene, std::vector<SoundUse>& out) {
    if (!objects.is_array()) return;
    for (const nlohmann::json& o : objects) {
        if (!o.is_object()) continue;
        auto audio = o.find("audio");
        if (audio != o.end() && audio->is_object()) {
            auto volume = audio->find("volume");
            // What a piece brings is the same in every scene that uses it: it is listed once.
            std::string piece = text(o, kPieceMark);
            SoundUse use{piece.empty() ? scene : "piece " + piece, text(o, "name"), text(*audio, "sound"),
                         volume != audio->end() && volume->is_number() ? volume->get<float>() : 1.f};
            // With volume 0.5, sound "A" and pieces {"Two": "B"}, the list gains A under this
            // scene and B under "Two", both at 0.5.
            add(out, use);
            // A source's pieces play in the scenes they name, as loud as the source.
            if (auto pieces = audio->find("pieces"); pieces != audio->end() && pieces->is_object())
                for (auto it = pieces->begin(); it != pieces->end(); ++it)
                    if (it->is_string()) add(out, {it.key(), use.object, it->get<std::string>(), use.volume});
        }
        if (auto children = o.find("children"); children != o.end()) collect(*children, scene, out);
    }
}

}  // namespace

std::vector<SoundUse> soundUses(const std::filesystem::path& contentDir) {
    std::vector<SoundUse> out;
    for (const std::string& scene : readBuildOrder(contentDir).scenes) {
        FileText read = readRegularFile(contentDir / "scenes" / (scene + ".json"));
        if (!read.ok()) continue;
        // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
        // object, so the next line skips the scene.
        nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
        if (!json.is_object() || !json.contains("objects")) continue;
        // expandPieces needs somewhere to put its complaints; they are not passed on from here.
        std::vector<std::string> errors;
        collect(expandPieces(json["objects"], contentDir / "pieces", scene + ".json", errors), scene, out);
    }
    return out;
}

}  // namespace eng
