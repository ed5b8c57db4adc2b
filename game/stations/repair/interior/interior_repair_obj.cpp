/*
 * Runs the interior repair as a chain in which each finished step hands out the next tool.
 * InteriorDrag reports placements to BasketInn() and soldering passes to BurstTrans(), finished
 * tweens call back by method name, and the two click methods are coroutines. The members count,
 * interior and clipVal hold the progress, and needleCheck lets update() do the stitching.
 */
#include "game/stations/repair/interior/interior_repair_obj.h"

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/pulse.h"

namespace game {
namespace {

// The basket leaves with the fifth piece of rubbish.
constexpr int kRubbish = 5;
// The tear shrinks by 0.07 of its width a second down to 30 %: 10 s of stitching.
constexpr float kStitchRate = 0.07f, kStitchLeft = 0.3f;

}  // namespace

const StationSetup& InteriorRepairObj::Setup() {
    static const StationSetup setup{
        .toolBehaviour = "InteriorDrag",
        .board =
            {
                .collider = ColliderOff::AtStart,
                .bar = {},
                .view = {.view = viewField(&InteriorRepairObj::CleanSce), .time = 0.5f},
                .wait = 0.2f,
                .arm = Arm::everyTool(),
            },
        .finish = {.delay = 2},
    };
    return setup;
}

// needleCheck is not reset here: it is static and is listed with ClassState in registerInterior().
void InteriorRepairObj::sceneStart() {
    count = 0;
    clipVal = 1;
    interior = true;
}

void InteriorRepairObj::BasketInn(eng::GameObject* obj) {
    moveTween(obj).y(0).speed(4).delay(0).local().ease(eng::Ease::Linear);
    // The test is for equality so that the basket leaves once. The new transistor's placeholder
    // comes through here later as the sixth, and must not send it off again.
    if (++count == kRubbish)
        moveTween(find("Basket"))
            .y(-6)
            .speed(8)
            .delay(1)
            .local()
            .ease(eng::Ease::Linear)
            .onComplete(gameObject(), "OnBasketComp");
}

// Called through the name given to onComplete(), so that string and the one in registerInterior()
// must stay the same. The same holds for ScreDivComp.
void InteriorRepairObj::OnBasketComp() {
    find("TrashClean")->setActive(false);
    moveTween(find("ScreDiv"))
        .y(-2.3745f)
        .speed(8)
        .delay(0.2f)
        .local()
        .ease(eng::Ease::Linear)
        .onComplete(gameObject(), "ScreDivComp");
}

void InteriorRepairObj::ScreDivComp() { handOut(find("ScreDiv")); }

eng::Task InteriorRepairObj::ScreDivClick() {
    co_await eng::wait(0.001f);
    eng::GameObject* screw = find("PScreDiv");
    // The button goes off before the long waits, so that further taps cannot start the sequence
    // again while the screw turns.
    screw->button().setEnabled(false);
    removePulse(screw);
    rotateTween(screw).z(-18).speed(55).ease(eng::Ease::Linear);
    // The screw is heard turning until the panel opens.
    eng::AudioSource& turning = find("ScrewSound")->audio();
    turning.play();
    co_await eng::wait(0.9f);
    turning.stop();
    // Without a panel the sequence still goes on, and the gun is handed out about 1.3 s after the
    // tap.
    if (TapeRepair) {
        TapeRepair->setActive(true);
        scaleTween(TapeRepair).x(1).y(1).time(0.5f).ease(eng::Ease::EaseOutElastic);
    }
    screw->setActive(false);
    co_await eng::wait(0.4f);
    handOut(find("SoldGun"));
}

// Called at the end of each soldering pass, with interior telling them apart. The first pass
// throws out the burst transistor and hands out the new one; the second closes the panel and hands
// out the needle.
void InteriorRepairObj::BurstTrans(eng::GameObject*) {
    if (interior) {
        eng::GameObject* burst = find("BrustTarns");
        rotateTween(burst).z(-108).speed(65).ease(eng::Ease::Linear);
        moveTween(burst).y(-5.55f).speed(7).delay(0).local().ease(eng::Ease::Linear);
        handOut(find("Transistor"));
        interior = false;
        return;
    }
    if (TapeRepair) scaleTween(TapeRepair).x(0).y(0).time(0.5f).delay(0.3f).ease(eng::Ease::EaseOutElastic);
    eng::GameObject* needle = find("Needle");
    needle->sprite().setColor({1, 1, 1, 1});
    handOut(needle);
}

eng::Task InteriorRepairObj::NeedleClick() {
    co_await eng::wait(0.001f);
    eng::GameObject* needle = find("PNeedle");
    needle->sprite().setEnabled(false);
    needle->child(0)->setActive(true);
    needle->button().setEnabled(false);
    removePulse(needle);
    find("StichSound")->audio().play();
    moveTween(needle->child(0)).x(-0.38f).speed(4).delay(0).local().ease(eng::Ease::Linear).loop(eng::LoopType::PingPong);
    moveTween(needle).x(-3.6429f).y(-0.585f).speed(0.171f).delay(0.5f).local().ease(eng::Ease::Linear);
    // Set last, so the tear starts to shrink only when the needle is already set up to move.
    needleCheck = true;
}

void InteriorRepairObj::update() {
    StationController::update();
    stitch();
}

void InteriorRepairObj::stitch() {
    if (!needleCheck) return;
    if (clipVal > kStitchLeft) {
        // A frame of 0.1 s takes off 0.007, so 100 such frames cover the way from 1 to 0.3. The
        // frame that reaches the limit still updates the clip, and the ending runs on the next
        // one.
        clipVal -= kStitchRate * time().deltaTime;
        find("SeatCracked")->sprite().setClipRect({0, 0, clipVal, 1});
        return;
    }
    find("StichSound")->audio().stop();
    // Clearing the flag makes the ending, and with it finish(), run only once.
    needleCheck = false;
    eng::GameObject* needle = find("PNeedle");
    stopTweens(needle);
    needle->setActive(false);
    // The close-up is gone after 1.5 s, within the finish delay of 2 from Setup().
    if (CleanSce) scaleTween(CleanSce).x(0).y(0).time(0.5f).delay(1).ease(eng::Ease::EaseOutElastic);
    finish();
}

}  // namespace game
