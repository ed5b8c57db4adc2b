#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The polishing station: the car slides in, the board brings the toolbar, the polisher
// button hands out the polisher, and waxing the car until it shines brings the Next button.
class PolishObj : public Station<PolishObj> {
public:
    static const StationSetup& Setup();
};

}  // namespace game
