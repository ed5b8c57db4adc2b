#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// Effects that ask for their tweens once, when their object starts, and never touch them
// again. Each is one line of motion; targets that depend on the object are taken from
// where it stands at its start, so an object moved before it starts bobs around its new
// place.

// A brush swinging on its arm (the parent) while the brush itself spins.
class brushMov : public eng::Behaviour {
public:
    void start() override;
};

// A sponge swinging on its arm (the parent) while the sponge itself spins.
class spoungemo : public eng::Behaviour {
public:
    void start() override;
};

// Two wheels (children 0 and 1) rolling two and a half turns backwards, then stopping.
class tyreMove : public eng::Behaviour {
public:
    void start() override;
};

// A hint hand bobbing down and up by 0.1.
class HandMove : public eng::Behaviour {
public:
    void start() override;
};

// A hint hand bobbing left and right by 0.1.
class HandRight : public eng::Behaviour {
public:
    void start() override;
};

// A steady spin, three turns at a time, forever.
class LoopRotate : public eng::Behaviour {
public:
    void start() override;
};

// A slow spin that runs for a long while (about 750 s) and stops.
class Rotation : public eng::Behaviour {
public:
    void start() override;
};

// An arrow breathing in and out on x.
class ArrowEffect : public eng::Behaviour {
public:
    void start() override;
};

// An arrow nudging down by 0.2 and back, pointing at what to touch.
class DownArrowEffect : public eng::Behaviour {
public:
    void start() override;
};

// An arrow nudging right by 0.2 and back.
class LeftArrowEffect : public eng::Behaviour {
public:
    void start() override;
};

}  // namespace game
