#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The washing station: rinse with the shower, soap with the sponge, rinse again, dry with
// the cloth. Its tools share the behaviour `SaloonDrag`; the sponge's `spongeDetect`
// does the soaping. All of it but the soap count's reset is the template's.
class SaloonObj : public Station<SaloonObj> {
public:
    static const StationSetup& Setup();

protected:
    void sceneStart() override;
};

}  // namespace game
