#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The mirror repair station: no board; the broken side mirror "MirrBreak" is tapped and
// falls away spinning, and the chosen car's new mirror (child `carNmbr` of "Drager")
// comes down to be placed. Its behaviour is `MirrorDrag`.
class MirrorObj : public Station<MirrorObj> {
public:
    static const StationSetup& Setup();

    eng::Task mirrBreakClick();
};

}  // namespace game
