#pragma once
#include "game/stations/custom/choices/choice_station.h"

namespace game {

// The sticker station. Its Next leads to the bumpers, or to the rims when the settings
// add the rim station to the chain.
class StickersObj : public ChoiceStation<StickersObj> {
public:
    static const ChoiceStationSetup& Choices();

protected:
    std::string nextScene() const override;
};

}  // namespace game
