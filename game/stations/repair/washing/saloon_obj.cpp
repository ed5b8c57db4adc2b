#include "game/stations/repair/washing/saloon_obj.h"

#include "game/core/state/game_manager.h"

namespace game {

// GCC 12 at -O3 warns that the default board bar's name "may be used uninitialized" on the
// clean-up path of this table's one-time construction; it is built before any use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
const StationSetup& SaloonObj::Setup() {
    // Every tool comes to the same working place beside the car.
    static const StationSetup setup{
        .toolBehaviour = "SaloonDrag",
        .board = {.arm = Arm::button("WaterBtn")},
        .toolButtons =
            {
                {.sequence = "WaterBtnClick", .button = "WaterBtn", .tool = "Shower", .x = 3.94101f, .y = -2.1142f},
                {.sequence = "SpongeBtnClick", .button = "SpongeBtn", .tool = "Sponge", .x = 3.94101f, .y = -2.1142f},
                {.sequence = "CleanerBtnClick", .button = "CleanerBtn", .tool = "Cleaner", .x = 3.94101f, .y = -2.1142f},
            },
    };
    return setup;
}
#pragma GCC diagnostic pop

void SaloonObj::sceneStart() { GameManager::Instance().SoapVal = 0; }

}  // namespace game
