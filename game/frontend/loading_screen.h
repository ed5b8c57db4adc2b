#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The panel that Play activates: hides the menu and the exit box, rocks the small logo,
// fills the bar at 0.4 per second of frame time and then loads the car selection once.
class loadingSceen : public eng::Behaviour {
public:
    eng::GameObject* fill = nullptr;
    eng::GameObject* menObj = nullptr;
    eng::GameObject* exitBox = nullptr;
    bool isOk = false;
    float f = 0;

    void whenEnabled() override;
    void update() override;
};

}  // namespace game
