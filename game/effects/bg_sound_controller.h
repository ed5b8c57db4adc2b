#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// Keeps one background-music object alive across every scene load: the first one to wake
// survives, and the copies that later scenes bring (the menu on every return) remove
// themselves before anything starts, so the music never restarts.
class BgSoundController : public eng::Behaviour {
public:
    // The surviving keeper; none before the first wakes or after it is gone.
    static inline BgSoundController* Instance = nullptr;

    ~BgSoundController() override;
    void wake() override;
    void whenDestroyed() override;

private:
    void forget();
};

}  // namespace game
