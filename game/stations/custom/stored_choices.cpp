/*
 * Puts the choices saved in GameManager back on a car, turning each into a group name and a child
 * index. storedIndex and variantGroup are parallel switches, so a new StoredChoice needs a case in
 * both. Showing the choices and declaring their needs both go through variantGroup, which keeps
 * the two on the same objects.
 */
#include "game/stations/custom/stored_choices.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/scene_needs.h"
#include "game/core/state/game_manager.h"

namespace game {
namespace {

int storedIndex(StoredChoice choice) {
    const GameManager& gm = GameManager::Instance();
    switch (choice) {
        case StoredChoice::BackLight: return gm.BackL;
        case StoredChoice::FrontLight: return gm.FrontL;
        case StoredChoice::TopLight: return gm.TopL;
        case StoredChoice::Sticker: return gm.Sticker;
        case StoredChoice::Colour: return gm.Color;
        case StoredChoice::Bumper: return gm.Bumper;
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return 0;
}

}  // namespace

const char* variantGroup(StoredChoice choice) {
    switch (choice) {
        case StoredChoice::BackLight: return "BackLights";
        case StoredChoice::FrontLight: return "FrontsLight";
        case StoredChoice::TopLight: return "TopLights";
        case StoredChoice::Sticker: return "Stickers";
        case StoredChoice::Colour: return "CarBodyColors";
        case StoredChoice::Bumper: return "Bumpers";
    }
    return "";
}

void showStoredChoices(eng::World& world, const std::vector<StoredChoice>& choices) {
    for (StoredChoice choice : choices) {
        // With Color at 3, for example, this is child 3 of "CarBodyColors".
        eng::GameObject* variant = world.find(variantGroup(choice))->child(storedIndex(choice));
        variant->setActive(true);
        // Painting starts the overlays at alpha 0.47; here the paint job is already done, so the
        // colour shows in full.
        if (choice == StoredChoice::Colour) variant->sprite().setColor({1, 1, 1, 1});
    }
}

std::vector<eng::Need> storedChoiceNeeds(const std::vector<StoredChoice>& choices) {
    std::vector<eng::Need> needs;
    for (StoredChoice choice : choices) {
        // Only the colour has its sprite changed when shown, so only its group must have sprites.
        needs.push_back(sceneEveryChild(variantGroup(choice), choice == StoredChoice::Colour ? "sprite" : ""));
    }
    return needs;
}

}  // namespace game
