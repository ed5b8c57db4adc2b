/*
 * Describes a station of two choices made in turn, front light and then back light. The order of
 * the list gives each choice the index that its handler and reset are registered with.
 */
#include "game/stations/custom/choices/front_lights_obj.h"


namespace game {

// Naming "BackBar" in `then` makes the first pick bring in and arm that bar; the second names none
// and so finishes.
const ChoiceStationSetup& FrontsLightObj::Choices() {
    static const ChoiceStationSetup setup{
        .station = choiceStation("FrontBar", -2.49f),
        .choices =
            {
                {.handler = "FrontLightClick", .reset = "FrontLight_Reset", .group = "FrontsLight", .bar = "FrontBar",
                 .field = &GameManager::FrontL, .barOutSpeed = 15, .then = "BackBar"},
                {.handler = "BackLightClick", .reset = "BackLight_Reset", .group = "BackLights", .bar = "BackBar",
                 .field = &GameManager::BackL, .barOutSpeed = 15},
            },
        .shown = {StoredChoice::Colour},
    };
    return setup;
}

}  // namespace game
