#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The car selection: a tapped car is stored for every station, then the washing station
// loads behind an interstitial. Escape goes back to the first scene.
class SelectionObj : public eng::Behaviour {
public:
    void start() override;
    void update() override;
    static constexpr int kCars = 6;
    // `i` counts the cars from 1 to kCars.
    void CarClick(int i);
};

}  // namespace game
