/*
 * Describes the sticker station, a single choice that stores its index in GameManager::Sticker.
 * The reset acts on the group listed beside it, "Stickers", whatever the method is called.
 */
#include "game/stations/custom/choices/stickers_obj.h"

namespace game {

const ChoiceStationSetup& StickersObj::Choices() {
    static const ChoiceStationSetup setup{
        .station = choiceStation("StickersBar", -2.49f),
        .choices = {{.handler = "StickersClick", .reset = "TopLight_Reset", .group = "Stickers", .bar = "StickersBar",
                     .field = &GameManager::Sticker}},
        .shown = {StoredChoice::BackLight, StoredChoice::FrontLight, StoredChoice::TopLight, StoredChoice::Colour},
    };
    return setup;
}

}  // namespace game
