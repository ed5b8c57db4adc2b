#include "game/stations/custom/choices/stickers_obj.h"

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"
#include "game/core/state/scene_table.h"

namespace game {

const ChoiceStationSetup& StickersObj::Choices() {
    static const ChoiceStationSetup setup{
        .station = choiceStation("StickersBar", -2.49f, scenes::Bumpers),
        .choices = {{.handler = "StickersClick", .reset = "TopLight_Reset", .group = "Stickers", .bar = "StickersBar",
                     .field = &GameManager::Sticker}},
        .shown = {StoredChoice::BackLight, StoredChoice::FrontLight, StoredChoice::TopLight, StoredChoice::Colour},
    };
    return setup;
}

std::string StickersObj::nextScene() const {
    const auto& rims = world().settings().value("rimStation", nlohmann::json(false));
    return rims.is_boolean() && rims.get<bool>() ? scenes::Tyres : setup().nextScene;
}

}  // namespace game
