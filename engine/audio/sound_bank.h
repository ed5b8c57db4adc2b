#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

// The game's sounds by name, synthesised once from their recipes when the file loads.
class SoundBank {
public:
    // Replaces the bank with the sounds in `file` (an object: name -> recipe). Good sounds
    // load even when others are broken; each problem comes back as one line,
    // "sounds.json: NAME: what is wrong". Never throws.
    std::vector<std::string> load(const std::filesystem::path& file, int rate = 44100);

    // Null for a name the bank does not have. Pointers stay valid until the next load.
    const Clip* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace eng
