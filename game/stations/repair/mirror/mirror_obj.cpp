/*
 * Runs the mirror change as one coroutine started by the tap on the broken mirror. The old mirror
 * falls for a second, then the holder "Drager" comes down with the new one, which is handed out
 * 1.5 s later.
 */
#include "game/stations/repair/mirror/mirror_obj.h"

#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/game_manager.h"
#include "game/core/station/celebration.h"
#include "game/core/station/pulse.h"

namespace game {

// With no board to tap, the arrival step arms the broken mirror's button.
const StationSetup& MirrorObj::Setup() {
    static const StationSetup setup{
        .toolBehaviour = "MirrorDrag",
        .toolList = false,
        .arrival = {.arm = Arm::button("MirrBreak")},
        .board = {.present = false},
        .finish = {.delay = 1},
    };
    return setup;
}

eng::Task MirrorObj::mirrBreakClick() {
    co_await eng::wait(0.001f);
    celebrationBurst(world());
    find("Indicators")->child(0)->setActive(false);
    eng::GameObject* broken = find("MirrBreak");
    broken->button().setEnabled(false);
    removePulse(broken);
    broken->collider().setEnabled(false);
    moveTween(broken).y(-14.2f).speed(8.5f).delay(0).local().ease(eng::Ease::Linear);
    rotateTween(broken).z(980).speed(120).ease(eng::Ease::Linear);
    co_await eng::wait(1);
    eng::GameObject* drager = find("Drager");
    // Only the chosen car's mirror comes; a car number past the holder's mirrors is a
    // content fault, reported once, and leaves the holder empty.
    eng::GameObject* mirror = drager->child(GameManager::Instance().carNmbr);
    // Children count from 0, so car number 2 shows the third mirror. With a number past the end
    // this call still goes through, and the missing() check below stops the hand-out.
    mirror->setActive(true);
    moveTween(drager).y(-0.8f).speed(5).delay(0).local().ease(eng::Ease::Linear);
    co_await eng::wait(1.5f);
    if (!mirror->missing()) handOut(mirror);
}

}  // namespace game
