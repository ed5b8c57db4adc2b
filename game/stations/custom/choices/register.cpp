/*
 * Registers the five choice stations under the names given here; each one's handlers, resets and
 * scene needs come from its own Choices().
 */
#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/stations/custom/choices/bumper_obj.h"
#include "game/stations/custom/choices/front_lights_obj.h"
#include "game/stations/custom/choices/stickers_obj.h"
#include "game/stations/custom/choices/top_light_obj.h"
#include "game/stations/custom/choices/tyres_obj.h"

namespace game {

void registerChoices(eng::Registry& r) {
    registerChoiceStation<FrontsLightObj>(r, "FrontsLightObj");
    // TopLightObj calls showimage on "Canvas" at scene start, a need its Choices() table does not
    // carry.
    registerChoiceStation<TopLightObj>(r, "TopLightObj").needs(sceneObject("Canvas"));
    registerChoiceStation<StickersObj>(r, "StickersObj");
    registerChoiceStation<TyresObj>(r, "TyresObj");
    registerChoiceStation<BumperObj>(r, "BumperObj");
}

}  // namespace game
