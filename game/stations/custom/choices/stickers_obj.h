#pragma once
#include "game/stations/custom/choices/choice_station.h"

namespace game {

// The sticker station.
class StickersObj : public ChoiceStation<StickersObj> {
public:
    static const ChoiceStationSetup& Choices();
};

}  // namespace game
