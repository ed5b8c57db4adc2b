#include "game/stations/repair/washing/saloon_obj.h"

#include "game/core/state/game_manager.h"
#include "game/core/state/scene_table.h"

namespace game {

const StationSetup& SaloonObj::Setup() {
    static const StationSetup setup{
        .toolbar = "Buttons",
        .firstToolButton = "WaterBtn",
        .toolBehaviour = "SaloonDrag",
        .nextScene = scenes::DentRepairing,
        .finishDelay = 0.5f,
        .toolButtons =
            {
                {"WaterBtn", "Shower", 3.94101f, -2.1142f, 3, eng::Ease::Spring},
                {"SpongeBtn", "Sponge", 3.94101f, -2.1142f, 3, eng::Ease::Spring},
                {"CleanerBtn", "Cleaner", 3.94101f, -2.1142f, 3, eng::Ease::Spring},
            },
    };
    return setup;
}

void SaloonObj::sceneReset() { GameManager::Instance().SoapVal = 0; }

}  // namespace game
