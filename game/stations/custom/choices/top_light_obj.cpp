/*
 * Describes the roof light station, a single choice stored in GameManager::TopL, and adds a dialog
 * request to the shared scene start.
 */
#include "game/stations/custom/choices/top_light_obj.h"

#include "engine/scene/world.h"

namespace game {

const ChoiceStationSetup& TopLightObj::Choices() {
    static const ChoiceStationSetup setup{
        .station = choiceStation("TopBar", -2.49f),
        .choices = {{.handler = "TopLightClick", .reset = "TopLight_Reset", .group = "TopLights", .bar = "TopBar",
                     .field = &GameManager::TopL}},
        .shown = {StoredChoice::BackLight, StoredChoice::FrontLight, StoredChoice::Colour},
    };
    return setup;
}

// The base call puts the earlier choices on the car; without it the override would drop them.
void TopLightObj::sceneStart() {
    ChoiceStation::sceneStart();
    world().callMethod(find("Canvas"), "showimage");
}

}  // namespace game
