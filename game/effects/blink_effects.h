#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// A "ready" mark that blinks steadily: shown 0.2 s, hidden 0.2 s, first shown 0.2 s after
// it starts.
class ReadyEffect : public eng::Behaviour {
public:
    void start() override;

private:
    eng::Task blink();
};

// A twinkle: hidden and shown for random spells of up to a second each.
class BlinkEffect : public eng::Behaviour {
public:
    float time = 0;  // the length of the current spell, in seconds

    void start() override;

private:
    eng::Task blink();
};

}  // namespace game
