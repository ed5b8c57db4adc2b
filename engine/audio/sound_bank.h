#pragma once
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
// without a mixer synthesises nothing, and a sound no scene near needs can be let go and
// made again when asked.
class SoundBank {
public:
    // Replaces the bank with the sounds in `file` (an object: name -> recipe). Good sounds
    // load even when others are broken; each problem comes back as one line,
    // "sounds.json: NAME: what is wrong". Never throws. Not while a sound is being made.
    std::vector<std::string> load(const std::filesystem::path& file, int rate = 44100);

    // How long the sound plays, from its recipe, exactly as long as its synthesised clip;
    // nothing for a name the bank does not have.
    std::optional<float> seconds(std::string_view name) const;
    // The synthesised clip; null for a name the bank does not have. Pointers stay valid
    // until the next load or until the sound is let go.
    const Clip* find(std::string_view name) const;
    // The same, shared: the samples live while the caller holds them, let go or not.
    std::shared_ptr<const Clip> share(std::string_view name) const;
    // The clip if it has been synthesised already, else null: never waits, never makes it.
    std::shared_ptr<const Clip> shareMade(std::string_view name) const;
    // Adds a sound whose samples are made already (a short file, a test's own samples).
    void add(const std::string& name, Clip clip);
    // The recipe a sound is made from; null for a name the bank does not have.
    const SoundRecipe* recipe(std::string_view name) const;
    // Drops the bank's samples of `name` (those shared out live on with their holders); the
    // next ask makes them again. A sound being made right now is left alone.
    void letGo(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Sound {
        SoundRecipe recipe;
        size_t samples = 0;
        bool added = false;  // came with its samples: there is no recipe to make it again
        mutable std::mutex making;  // held while the clip is made
        mutable std::shared_ptr<const Clip> clip;
    };
    std::shared_ptr<const Clip> made(const Sound& s) const;

    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
    int rate_ = 44100;
};

}  // namespace eng
