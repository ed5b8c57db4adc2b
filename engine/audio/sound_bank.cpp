#include "engine/audio/sound_bank.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"

namespace eng {

std::vector<std::string> SoundBank::load(const std::filesystem::path& file, int rate) {
    clips_.clear();
    const std::string prefix = file.filename().string() + ": ";
    std::ifstream in(file, std::ios::binary);
    if (!in) return {prefix + "cannot open " + file.string()};
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        return {prefix + "not valid JSON: " + e.what()};
    }
    if (!json.is_object()) return {prefix + "must be an object of sound name -> recipe"};

    std::vector<std::string> errors;
    for (auto it = json.begin(); it != json.end(); ++it) {
        ParsedRecipe parsed = parseRecipe(it.value());
        if (!parsed.recipe) {
            errors.push_back(prefix + it.key() + ": " + parsed.error);
            continue;
        }
        Clip clip = synthesize(*parsed.recipe, rate);
        if (clip.samples.empty()) errors.push_back(prefix + it.key() + ": makes no sound");
        else clips_.emplace(it.key(), std::move(clip));
    }
    return errors;
}

const Clip* SoundBank::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace eng
