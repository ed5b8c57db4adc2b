#pragma once
#include "game/stations/custom/choices/choice_station.h"

namespace game {

// The rim station: the chosen rims take the place of the car's own wheels. No later
// scene shows the rim.
class TyresObj : public ChoiceStation<TyresObj> {
public:
    static const ChoiceStationSetup& Choices();
};

}  // namespace game
