#include "engine/audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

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
    std::vector<std::pair<std::string, SoundRecipe>> recipes;
    for (auto it = json.begin(); it != json.end(); ++it) {
        ParsedRecipe parsed = parseRecipe(it.value());
        if (!parsed.recipe) errors.push_back(prefix + it.key() + ": " + parsed.error);
        else recipes.emplace_back(it.key(), std::move(*parsed.recipe));
    }
    // Synthesis is most of the start-up time; every sound is independent of the others.
    std::vector<Clip> made(recipes.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < recipes.size();) made[i] = synthesize(recipes[i].second, rate);
    };
    std::vector<std::thread> pool(std::min<size_t>(recipes.size(), std::max(1u, std::thread::hardware_concurrency())));
    for (auto& t : pool) t = std::thread(worker);
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < recipes.size(); ++i) {
        if (made[i].samples.empty()) errors.push_back(prefix + recipes[i].first + ": makes no sound");
        else clips_.emplace(recipes[i].first, std::move(made[i]));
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
