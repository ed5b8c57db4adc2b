#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// Adds a turn to the object's Euler angles about every 1/60 s, from its start on.
// `clickOn` adds a second schedule beside a running one (twice the rate); `clickOff` ends
// them all.
class rotation : public eng::Behaviour {
public:
    float xRotation = 0, yRotation = 0, zRotation = 0;  // degrees added each time

    void start() override;
    void rotate();
    void clickOn();
    void clickOff();
};

// Turns the object by a random angle about each chosen axis every time it is enabled, so
// a row of particle effects never looks stamped out.
class randomParticleRotation : public eng::Behaviour {
public:
    bool x = false, y = false, z = false;  // which local axes get a random turn

    void whenEnabled() override;
};

// A dial the child turns with a finger: the angle grabbed at the press stays under the
// finger as it goes round the dial's centre.
class RotateAxix : public eng::Behaviour {
public:
    float baseAngle = 0;  // the finger's angle minus the dial's, at the press (degrees)

    void onPointerDown() override;
    void onPointerDrag() override;

private:
    float fingerAngle() const;
};

}  // namespace game
