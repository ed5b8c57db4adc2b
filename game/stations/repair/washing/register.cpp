/*
 * Registers the washing station, its tool behaviour and the sponge's soaping behaviour, and lists
 * with the two behaviours the scene objects their code looks up by name, so a lookup added to that
 * code belongs here too.
 */
#include "game/core/scene_needs.h"
#include "game/core/station/celebration.h"
#include "game/stations/repair/washing/saloon_drag.h"
#include "game/stations/repair/washing/saloon_obj.h"
#include "game/stations/repair/washing/sponge_detect.h"

namespace game {

void registerWashing(eng::Registry& r) {
    // spray() reads child 0 of both Shower and Soap, hence their child counts; it arms SpongeBtn
    // or CleanerBtn when the rinse ends.
    registerTool<SaloonDrag>(r, "SaloonDrag")
        .field("Sort", &SaloonDrag::Sort)
        .field("distance", &SaloonDrag::distance)
        .field("a", &SaloonDrag::a)
        .field("DropsVal", &SaloonDrag::DropsVal)
        .field("soapVal", &SaloonDrag::soapVal)
        .field("cleanerVal", &SaloonDrag::cleanerVal)
        .field("soapBool", &SaloonDrag::soapBool)
        .needs(sceneObject("SpraySound", "audio"))
        .needs(sceneObject("RubSound", "audio"))
        .needs(sceneChildren("Shower", 1))
        .needs(sceneEveryChild("Drops", "sprite"))
        .needs(sceneChildren("Soap", 1))
        .needs(sceneEveryChild("Soap", "sprite"))
        .needs(sceneObject("SpongeBtn", "button"))
        .needs(sceneObject("CleanerBtn", "button"))
        .needsAll(celebrationNeeds());

    // onTriggerStay() counts full spots against the number of Soap's children, so a child without
    // a collider or the tag would keep soaped() from being reached.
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
        .needsAll(celebrationNeeds());

    registerStation<SaloonObj>(r, "SaloonObj");
}

}  // namespace game
