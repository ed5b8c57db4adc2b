/*
 * Describes the rim station, a single choice stored in GameManager::Tyre. Each pick first turns
 * off "tyre1" and "tyre2", then clears the group and shows the chosen rim.
 */
#include "game/stations/custom/choices/tyres_obj.h"


namespace game {

const ChoiceStationSetup& TyresObj::Choices() {
    static const ChoiceStationSetup setup{
        .station = choiceStation("TyresBar", -2.41f),
        .choices = {{.handler = "StickersClick", .reset = "Tyres_Reset", .group = "Tyres", .bar = "TyresBar",
                     .field = &GameManager::Tyre, .hide = {"tyre1", "tyre2"}}},
        .shown = {StoredChoice::BackLight, StoredChoice::FrontLight, StoredChoice::TopLight, StoredChoice::Sticker},
    };
    return setup;
}

}  // namespace game
