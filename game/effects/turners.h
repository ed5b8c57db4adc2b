#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// Effects that turn their own object about z a little every frame, relative to where it is.

// A slow steady turn, 30 degrees a second backwards.
class startRotate : public eng::Behaviour {
public:
    void update() override;
};

// A wheel rolling forwards at 500 degrees a second.
class TyreRotate : public eng::Behaviour {
public:
    void update() override;
};

// A car's wheel: rolls like `TyreRotate`, but only while "Cars" is sliding (has a tween).
class PTyreRotate : public eng::Behaviour {
public:
    void start() override;
    void update() override;

private:
    eng::GameObject* cars_ = nullptr;  // found once: the wheel lives and dies with its car
};

}  // namespace game
