#include "game/stations/repair/washing/saloon_obj.h"

#include "game/core/state/game_manager.h"

namespace game {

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

void SaloonObj::sceneStart() { GameManager::Instance().SoapVal = 0; }

}  // namespace game
