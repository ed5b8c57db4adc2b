#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The soaping, on the sponge: every soap spot the sponge touches fills with foam and is
// counted once when full; when the last one is counted the car is soaped.
class spongeDetect : public eng::Behaviour {
public:
    void onTriggerStay(eng::BoxCollider& other) override;

private:
    void soaped();
};

}  // namespace game
