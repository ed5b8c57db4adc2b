#pragma once
#include "game/stations/custom/choices/choice_station.h"

namespace game {

// The front and back light station: a front light, then a back light, each from its own bar.
class FrontsLightObj : public ChoiceStation<FrontsLightObj> {
public:
    static const ChoiceStationSetup& Choices();
};

}  // namespace game
