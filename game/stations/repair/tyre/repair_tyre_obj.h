#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The tyre repair station: the board opens the tyre close-up `TyreRepair`, whose own
// controller `TyreRepairObj` then hands out the tools; the sealed puncture finishes this
// station (the close-up's `finish()` is passed on to it).
class RepairTyreObj : public Station<RepairTyreObj> {
public:
    eng::GameObject* TyreRepair = nullptr;  // the close-up, carrying `TyreRepairObj`

    static const StationSetup& Setup();
};

}  // namespace game
