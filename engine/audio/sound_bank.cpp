/*
 * Keeps a map from sound name to recipe, sample count and, once somebody asks, the clip. load
 * fills in recipes and counts, while find and share go through made, which synthesises on first
 * use under the sound's own mutex. shareMade and letGo only try that mutex, so neither waits for a
 * synthesis in progress.
 */
#include "engine/audio/sound_bank.h"

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/platform/file_read.h"

namespace eng {

std::vector<std::string> SoundBank::load(const std::filesystem::path& file, int rate) {
    // The old sounds go before the file is read, so a file that fails to open or parse leaves the
    // bank empty.
    sounds_.clear();
    rate_ = rate;
    const std::string prefix = file.filename().string() + ": ";
    FileText read = readRegularFile(file);
    if (!read.ok()) return {prefix + "cannot open " + file.string() + ": " + read.error};
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(read.text);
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
        auto s = std::make_unique<Sound>();
        // The length is known without synthesis: 0.5 s at 44100 gives 22050 samples. A count of
        // zero is refused below.
        s->samples = rate > 0 ? size_t(std::lround(parsed.recipe->seconds() * rate)) : 0;
        if (s->samples == 0) {
            errors.push_back(prefix + it.key() + ": makes no sound");
            continue;
        }
        s->recipe = std::move(*parsed.recipe);
        sounds_.emplace(it.key(), std::move(s));
    }
    return errors;
}

std::shared_ptr<const Clip> SoundBank::made(const Sound& s) const {
    // Held through the synthesis, so a second thread asking for the same sound waits and then gets
    // the same clip; other sounds have their own mutex.
    std::lock_guard hold(s.making);
    if (!s.clip) s.clip = std::make_shared<const Clip>(synthesize(s.recipe, rate_));
    return s.clip;
}

void SoundBank::add(const std::string& name, Clip clip) {
    auto s = std::make_unique<Sound>();
    // Counted at the bank's rate, not the clip's, because seconds() divides by the bank's rate.
    s->samples = size_t(std::lround(clip.seconds() * float(rate_)));
    s->clip = std::make_shared<const Clip>(std::move(clip));
    s->added = true;
    sounds_[name] = std::move(s);
}

std::shared_ptr<const Clip> SoundBank::shareMade(std::string_view name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return nullptr;
    std::unique_lock hold(it->second->making, std::try_to_lock);
    // A null here can mean an unknown name, a clip not yet made or a mutex held by another thread.
    return hold ? it->second->clip : nullptr;
}

void SoundBank::letGo(std::string_view name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end() || it->second->added) return;
    if (std::unique_lock hold(it->second->making, std::try_to_lock); hold) it->second->clip.reset();
}

std::optional<float> SoundBank::seconds(std::string_view name) const {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) return std::nullopt;
    return float(it->second->samples) / float(rate_);
}

// The temporary share ends here, but the bank's own reference keeps the clip alive behind the raw
// pointer.
const Clip* SoundBank::find(std::string_view name) const { return share(name).get(); }

std::shared_ptr<const Clip> SoundBank::share(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : made(*it->second);
}

const SoundRecipe* SoundBank::recipe(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second->recipe;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(sounds_.size());
    for (auto& [name, s] : sounds_) out.push_back(name);
    return out;
}

}  // namespace eng
