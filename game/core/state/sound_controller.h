#pragma once
#include <string_view>

namespace game {

// The two sound idioms of the stations: start a sound only if it is silent, stop it only
// if it plays. Needs no scene object of its own.
class SoundController {
public:
    static SoundController& Inst();
    void SoundPlaying(std::string_view SName);
    void SoundStop(std::string_view SName);
};

}  // namespace game
