/*
 * Installs a callback that adds the game's state to a world's dump. Values are gathered when the
 * dump runs, not at installation: the manager's record, the registered class fields and two stored
 * preferences.
 */
#include "game/core/state/state_dump.h"

#include <nlohmann/json.hpp>

#include "engine/scene/world.h"
#include "game/core/state/class_state.h"
#include "game/core/state/game_manager.h"
#include "game/core/state/prefs.h"

namespace game {
namespace {

nlohmann::json gameState() {
    // Creates the record if none exists yet, so an early dump shows the default values.
    const GameManager& g = GameManager::Instance();
    nlohmann::json texture = nullptr;
    // Only the size is dumped, not the pixels; without a picture the key stays present as null.
    if (g.texture) texture = {{"width", g.texture->width}, {"height", g.texture->height}};
    return {
        {"VehicleSelect", g.VehicleSelect},
        {"SoapVal", g.SoapVal},
        {"carNmbr", g.carNmbr},
        {"FrontL", g.FrontL},
        {"BackL", g.BackL},
        {"TopL", g.TopL},
        {"Sticker", g.Sticker},
        {"Tyre", g.Tyre},
        {"Bumper", g.Bumper},
        {"Color", g.Color},
        {"texture", texture},
        {"link", g.link},
        {"boolyesno", g.boolyesno},
        {"currentaddnumber", g.currentaddnumber},
        {"b_ExitDialogEnable", g.b_ExitDialogEnable},
    };
}

}  // namespace

void installStateDump(eng::World& world) {
    // Assigning replaces any callback set before. The world is captured by reference, so it must
    // stay at the same address while the callback is in use.
    world.dumpExtras = [&world](nlohmann::json& d) {
        d["game"] = gameState();
        d["flags"] = ClassState::dump();
        // The two preferences the game keeps across restarts.
        d["prefs"] = {{"rateUsCheck", Prefs::getInt(world, "rateUsCheck")}, {"rated", Prefs::getInt(world, "rated")}};
    };
}

}  // namespace game
