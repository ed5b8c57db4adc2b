#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// One audio source of a scene: which sound it plays and how loud the scene asks for it.
struct SoundUse {
    std::string scene;   // "3Washing", or "piece station" for what a piece brings
    std::string object;  // "SpraySound"
    std::string sound;
    float volume = 1;
};

// Every audio source of every scene in the build order, pieces expanded (and each piece's
// listed once), in scene order.
// Scenes that cannot be read are left out; --check-content names their faults.
std::vector<SoundUse> soundUses(const std::filesystem::path& contentDir);

}  // namespace eng
