#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The heater gun's hot air, a trigger volume that moves with the gun: while it touches the
// puncture mark "PPuncture" the mark fades, and when it has faded out the puncture is
// sealed.
class heaterCol : public eng::Behaviour {
public:
    float v = 1;  // alpha of the puncture mark

    void start() override { v = 1; }
    void onTriggerStay(eng::BoxCollider& other) override;
};

}  // namespace game
