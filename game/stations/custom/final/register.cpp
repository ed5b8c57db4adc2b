/*
 * Registers the final showcase with the names its scene calls, the scene it loads and the objects
 * it must hold, and enters its two class-wide fade flags in ClassState.
 */
#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/core/state/class_state.h"
#include "game/core/state/scene_table.h"
#include "game/stations/custom/final/final_obj.h"
#include "game/stations/custom/stored_choices.h"

namespace game {

void registerFinal(eng::Registry& r) {
    auto b = registerStation<FinalObj>(r, "FinalObj");
    // The roll's onComplete asks for "clearF" by name, so the name here and the string there must
    // stay the same.
    b.field("fadeOut", &FinalObj::fadeOut)
        .field("fadeTo", &FinalObj::fadeTo)
        .method("clearF", &FinalObj::clearF)
        .method("FinalStep", &FinalObj::FinalStep)
        .method("OnHomeBtn", &FinalObj::OnHomeBtn)
        .method("OnReplay", &FinalObj::OnReplay)
        .method("OnRateUs", &FinalObj::OnRateUs)
        .loads(scenes::Selection)
        .needs(sceneObject("Brushing"))
        .needs(sceneObject("sounds"))
        .needs(sceneObject("Camera"));
    // Taken from the same list sceneStart() shows, so a choice added to kShown brings its scene
    // needs along.
    for (eng::Need& n : storedChoiceNeeds(FinalObj::kShown)) b.needs(std::move(n));
    ClassState::add("FinalObj.fading", &FinalObj::fading);
    ClassState::add("FinalObj.fadingNot", &FinalObj::fadingNot);
}

}  // namespace game
