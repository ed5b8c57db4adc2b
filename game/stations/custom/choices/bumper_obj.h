#pragma once
#include "game/stations/custom/choices/choice_station.h"

namespace game {

// The bumper station, the last before the showcase.
class BumperObj : public ChoiceStation<BumperObj> {
public:
    static const ChoiceStationSetup& Choices();
};

}  // namespace game
