#pragma once
#include <string>

#include "engine/scene/behaviour.h"

namespace game {

// The fixed pointer over the colour wheel: the segment that enters it last is the colour.
class ArrowTrig : public eng::Behaviour {
public:
    std::string Color_name;  // the name of the segment last reported
    int color = 0;           // its number

    void onTriggerEnter(eng::BoxCollider& other) override;
};

}  // namespace game
