#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The spray's trigger volume: every paint mask it touches comes off the body, and when
// the last one is off the colour may deepen.
class paintTrig : public eng::Behaviour {
public:
    int count = 0;

    void start() override { count = 0; }
    void onTriggerEnter(eng::BoxCollider& other) override;
};

}  // namespace game
