#pragma once
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_recipe.h"

namespace eng {

// The game's sounds by name. Loading reads the recipes only; a sound is synthesised the
// first time its samples are asked for (once, from whichever thread asks first), so a run
// without a mixer synthesises nothing and the first frame waits only for its own sounds.
class SoundBank {
public:
    // Replaces the bank with the sounds in `file` (an object: name -> recipe). Good sounds
    // load even when others are broken; each problem comes back as one line,
    // "sounds.json: NAME: what is wrong". Never throws. Not while synthesiseAll() runs.
    std::vector<std::string> load(const std::filesystem::path& file, int rate = 44100);

    // How long the sound plays, from its recipe, exactly as long as its synthesised clip;
    // nothing for a name the bank does not have.
    std::optional<float> seconds(std::string_view name) const;
    // The synthesised clip; null for a name the bank does not have. Pointers stay valid
    // until the next load.
    const Clip* find(std::string_view name) const;
    // The clip if it has been synthesised already, else null: never waits, never makes it.
    const Clip* findMade(std::string_view name) const;
    // Adds a sound whose samples are made already (a short file, a test's own samples).
    void add(const std::string& name, Clip clip);
    // The recipe a sound is made from; null for a name the bank does not have.
    const SoundRecipe* recipe(std::string_view name) const;
    // Synthesises every sound not made yet on up to `threads` threads (a warm-up while the
    // game plays, so later scenes find their sounds ready).
    void synthesiseAll(unsigned threads) const;
    std::vector<std::string> names() const;

private:
    struct Sound {
        SoundRecipe recipe;
        size_t samples = 0;
        mutable std::once_flag made;
        mutable std::atomic<bool> ready{false};
        mutable Clip clip;
    };
    const Clip& made(const Sound& s) const;

    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
    int rate_ = 44100;
};

}  // namespace eng
