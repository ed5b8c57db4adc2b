#include "game/stations/repair/tyre/repair_tyre_obj.h"


namespace game {

// GCC 12 at -O3 warns that the default board bar's name "may be used uninitialized" on the
// clean-up path of this table's one-time construction; it is built before any use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
const StationSetup& RepairTyreObj::Setup() {
    // The board's collider stays on until the tyre work has begun, 1.9 s after the tap.
    static const StationSetup setup{
        .board =
            {
                .burst = false,
                .collider = ColliderOff::AtEnd,
                .bar = {},
                .view = {.view = viewField(&RepairTyreObj::TyreRepair), .time = 0.2f, .ease = eng::Ease::Spring},
                .wait = 0.9f,
                .arm = Arm::subController("TyreRepair", "TyreRepairObj"),
                .colliderWait = 1,
            },
        .finish = {.delay = 1, .stopSounds = {"SteamSound"}},
    };
    return setup;
}
#pragma GCC diagnostic pop

}  // namespace game
