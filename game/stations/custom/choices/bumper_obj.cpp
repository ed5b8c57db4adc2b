/*
 * Describes the bumper station as data for the shared choice code. Its only choice names no next
 * bar, so picking a bumper stores its index in GameManager::Bumper and ends the station.
 */
#include "game/stations/custom/choices/bumper_obj.h"


namespace game {

const ChoiceStationSetup& BumperObj::Choices() {
    static const ChoiceStationSetup setup{
        .station = choiceStation("BumperBar", -2.41f),
        .choices = {{.handler = "StickersClick", .reset = "Tyres_Reset", .group = "Bumpers", .bar = "BumperBar",
                     .field = &GameManager::Bumper}},
        .shown = {StoredChoice::BackLight, StoredChoice::FrontLight, StoredChoice::TopLight, StoredChoice::Sticker,
                  StoredChoice::Colour},
    };
    return setup;
}

}  // namespace game
