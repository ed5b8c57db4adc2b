#pragma once
#include "game/core/station/station_controller.h"

namespace game {

// The washing station: rinse with the shower, soap with the sponge, rinse again, dry with
// the cloth. Its tools share the behaviour `SaloonDrag`; the sponge's `spongeDetect`
// does the soaping.
class SaloonObj : public Station<SaloonObj> {
public:
    static const StationSetup& Setup();
    const StationSetup& setup() const override { return Setup(); }

    eng::Task WaterBtnClick() { return toolButtonSequence(0); }
    eng::Task SpongeBtnClick() { return toolButtonSequence(1); }
    eng::Task CleanerBtnClick() { return toolButtonSequence(2); }

protected:
    void sceneReset() override;
};

}  // namespace game
