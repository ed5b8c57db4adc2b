#include "engine/scene/registry.h"
#include "game/core/scene_needs.h"
#include "game/stations/repair/washing/saloon_drag.h"
#include "game/stations/repair/washing/saloon_obj.h"
#include "game/stations/repair/washing/sponge_detect.h"

namespace game {

void registerWashing(eng::Registry& r) {
    r.add<SaloonDrag>("SaloonDrag")
        .field("Sort", &SaloonDrag::Sort)
        .field("distance", &SaloonDrag::distance)
        .field("a", &SaloonDrag::a)
        .field("DropsVal", &SaloonDrag::DropsVal)
        .field("soapVal", &SaloonDrag::soapVal)
        .field("cleanerVal", &SaloonDrag::cleanerVal)
        .field("soapBool", &SaloonDrag::soapBool)
        .method("OnEnableFalse", &SaloonDrag::OnEnableFalse)
        .needs(sceneObject("TouchSound", "audio"))
        .needs(sceneObject("SpraySound", "audio"))
        .needs(sceneObject("RubSound", "audio"))
        .needs(sceneChildren("Shower", 1))
        .needs(sceneEveryChild("Drops", "sprite"))
        .needs(sceneChildren("Soap", 1))
        .needs(sceneEveryChild("Soap", "sprite"))
        .needs(sceneObject("SpongeBtn", "button"))
        .needs(sceneObject("CleanerBtn", "button"))
        .needs(sceneChildren("FinalParticles", 3, "particles"))
        .needs(sceneObject("ParSound", "audio"))
        .needs(sceneChildren("TaskSounds", 4, "audio"));

    r.add<spongeDetect>("spongeDetect")
        .needs(sceneObject("", "trigger"))
        .needs(sceneObject("Sponge"))
        .needs(sceneEveryChild("Soap", "sprite", "soap"))
        .needs(sceneEveryChild("Soap", "collider"))
        .needs(sceneEveryChild("Drops", "sprite"))
        .needs(sceneEveryChild("Dirt", "sprite"))
        .needs(sceneObject("RubSound", "audio"))
        .needs(sceneObject("SpraySound", "audio"))  // the sponge's finish stops it
        .needs(sceneObject("WaterBtn", "button"))
        .needs(sceneChildren("FinalParticles", 3, "particles"))
        .needs(sceneObject("ParSound", "audio"))
        .needs(sceneChildren("TaskSounds", 4, "audio"));

    // After SaloonDrag: the station also answers for what the tools it hands out look up.
    registerStation<SaloonObj>(r, "SaloonObj");
}

}  // namespace game
