#pragma once
#include "game/stations/custom/choices/choice_station.h"

namespace game {

// The roof light station; it also asks the cross-promotion dialog to show itself.
class TopLightObj : public ChoiceStation<TopLightObj> {
public:
    static const ChoiceStationSetup& Choices();

protected:
    void sceneStart() override;
};

}  // namespace game
