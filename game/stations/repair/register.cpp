/*
 * Registers the washing classes SaloonDrag, spongeDetect and SaloonObj. registerRepairStations()
 * is the entry point for other files and passes the registry to the local registerWashing(). The
 * engine, interior, mirror and tyre stations have register functions of their own, which are not
 * called from here.
 */
#include "game/stations/repair/register.h"

#include "engine/scene/registry.h"
#include "game/stations/repair/saloon_drag.h"
#include "game/stations/repair/saloon_obj.h"
#include "game/stations/repair/sponge_detect.h"

namespace game {
namespace {

void registerWashing(eng::Registry& r) {
    // Each requirement names just the members it uses, and the others keep their defaults.
    // Designated initialisers have to follow the order in which the struct declares its members,
    // so keep the order seen here when adding one.
    r.add<SaloonDrag>("SaloonDrag")
        .field("Sort", &SaloonDrag::Sort)
        .field("distance", &SaloonDrag::distance)
        .field("a", &SaloonDrag::a)
        .field("DropsVal", &SaloonDrag::DropsVal)
        .field("soapVal", &SaloonDrag::soapVal)
        .field("cleanerVal", &SaloonDrag::cleanerVal)
        .field("soapBool", &SaloonDrag::soapBool)
        .method("OnEnableFalse", &SaloonDrag::OnEnableFalse)
        .needs({.object = "TouchSound", .has = "audio"})
        .needs({.object = "SpraySound", .has = "audio"})
        .needs({.object = "RubSound", .has = "audio"})
        .needs({.object = "Shower", .children = 1})
        .needs({.object = "Drops", .childrenHave = "sprite", .allChildren = true})
        .needs({.object = "Soap", .children = 1, .childrenHave = "sprite", .allChildren = true})
        .needs({.object = "SpongeBtn", .has = "button"})
        .needs({.object = "CleanerBtn", .has = "button"});

    // "Soap" is listed twice because one entry can name only one component for the children: the
    // first asks for tagged sprites, the second for colliders.
    r.add<spongeDetect>("spongeDetect")
        .needs({.object = "", .has = "trigger"})
        .needs({.object = "Sponge"})
        .needs({.object = "Soap", .children = 1, .childrenHave = "sprite", .childrenTag = "soap", .allChildren = true})
        .needs({.object = "Soap", .childrenHave = "collider", .allChildren = true})
        .needs({.object = "Drops", .childrenHave = "sprite", .allChildren = true})
        .needs({.object = "Dirt", .childrenHave = "sprite", .allChildren = true})
        .needs({.object = "RubSound", .has = "audio"})
        .needs({.object = "WaterBtn", .has = "button"})
        .needs({.object = "FinalParticles", .children = 3, .childrenHave = "particles"})
        .needs({.object = "ParSound", .has = "audio"})
        .needs({.object = "TaskSounds", .children = 4, .childrenHave = "audio"});

    // The controller lists no scene objects, only the three click methods that can be reached by
    // name.
    registerStation<SaloonObj>(r, "SaloonObj")
        .method("WaterBtnClick", &SaloonObj::WaterBtnClick)
        .method("SpongeBtnClick", &SaloonObj::SpongeBtnClick)
        .method("CleanerBtnClick", &SaloonObj::CleanerBtnClick);
}

}  // namespace

void registerRepairStations(eng::Registry& r) { registerWashing(r); }

}  // namespace game
