#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/core/state/class_state.h"
#include "game/stations/custom/final/final_obj.h"

namespace game {

void registerFinal(eng::Registry& r) {
    registerStation<FinalObj>(r, "FinalObj")
        .field("fadeOut", &FinalObj::fadeOut)
        .field("fadeTo", &FinalObj::fadeTo)
        .method("clearF", &FinalObj::clearF)
        .method("FinalStep", &FinalObj::FinalStep)
        .method("OnHomeBtn", &FinalObj::OnHomeBtn)
        .method("OnReplay", &FinalObj::OnReplay)
        .method("OnRateUs", &FinalObj::OnRateUs)
        .needs(sceneObject("Brushing"))
        .needs(sceneObject("sounds"))
        .needs(sceneObject("Camera"))
        .needs(sceneChildren("BackLights", 1))
        .needs(sceneChildren("FrontsLight", 1))
        .needs(sceneChildren("TopLights", 1))
        .needs(sceneChildren("Stickers", 1))
        .needs(sceneChildren("CarBodyColors", 1))
        .needs(sceneChildren("Bumpers", 1));
    ClassState::add("FinalObj.fading", &FinalObj::fading);
    ClassState::add("FinalObj.fadingNot", &FinalObj::fadingNot);
}

}  // namespace game
