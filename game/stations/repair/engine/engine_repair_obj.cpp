#include "game/stations/repair/engine/engine_repair_obj.h"

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/render/sprite_animation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/celebration.h"
#include "game/core/station/pulse.h"

namespace game {
namespace {

// A part slides up into reach from below the bay.
ToolButton part(const char* sequence, const char* button, const char* tool) {
    return {.sequence = sequence, .button = button, .tool = tool, .y = 0, .speed = 3, .ease = eng::Ease::Spring,
            .tint = eng::Color{1, 0.38f, 1, 1}, .wait = 1.5f};
}

// Where a poured stream and its bottle fly off to, in their parents' coordinates.
constexpr eng::Vec3 kStreamAway{1.13f, 11.3f, 0};
constexpr float kBottleAwayY = 10.64f;
// Where the filling bar stands while its buttons are used.
constexpr float kFillingInX = 4;

}  // namespace

// GCC 12 at -O3 warns that the default board bar's name "may be used uninitialized" on the
// clean-up path of this table's one-time construction; it is built before any use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
const StationSetup& EngineRepairObj::Setup() {
    static const StationSetup setup{
        .toolBehaviour = "EngingeRapairingDrag",
        .board = {.bar = {},
                  .view = {.view = viewField(&EngineRepairObj::EngingeSce), .speed = 1.5f,
                           .ease = eng::Ease::EaseOutElastic},
                  .wait = 0.2f,
                  .arm = Arm::button("EngineBtn")},
        .toolButtons =
            {
                part("EngineClick", "EngineBtn", "Engine"),
                part("AcClick", "ACBtn", "Ac"),
                part("PipeClick", "PipeBtn", "Wires"),
                part("BatteryClick", "BatteryBtn", "Battery"),
                part("OilBtnClick", "OilBtn", "OilBottel"),
                part("WaterBtnClick", "WaterBtn", "WaterBottel"),
                part("WiresBtnClick", "WiresBtn", "BWires"),
            },
    };
    return setup;
}
#pragma GCC diagnostic pop

eng::Task EngineRepairObj::batterClip() {
    // One clip for one battery: a second start would hand out a tool past the end of `Drag`.
    if (clipOnItsWay_) co_return;
    clipOnItsWay_ = true;
    co_await eng::wait(0.001f);
    moveTween(find("BatteryClip")).y(0).speed(3).delay(0).local().ease(eng::Ease::Spring);
    co_await eng::wait(1.5f);
    Adding();
}

void EngineRepairObj::Battery_Clip() { startSequence(batterClip()); }

void EngineRepairObj::Clip(eng::GameObject* obj) {
    obj2 = obj;
    eng::GameObject* screw = obj->child(0);
    screw->setActive(true);
    screw->addBehaviour("ScaleBtnEffect");
}

eng::GameObject* EngineRepairObj::arrived() {
    if (obj2) return obj2;
    world().errorOnce(gameObject()->path() + ": a step of the engine bay ran before its part arrived");
    return world().standIn();
}

eng::Task EngineRepairObj::batt_Clip() {
    co_await eng::wait(0.005f);
    find("ScrewSound")->audio().play();
    eng::GameObject* clip = arrived();
    eng::GameObject* screw = clip->child(0);
    screw->button().setEnabled(false);
    removePulse(screw);
    auto* turning = screw->get<eng::SpriteAnimation>();
    if (turning) turning->play();
    co_await eng::wait(0.5f);
    rotateTween(clip).z(0).speed(8).delay(0).local().ease(eng::Ease::Linear);
    co_await eng::wait(2.8f);
    celebrationBurst(world());
    taskCheer(world());
    find("ScrewSound")->audio().stop();
    if (turning) turning->stop();
    screw->setActive(false);
    moveTween(find("ButtonsFilling"))
        .x(kFillingInX)
        .speed(3)
        .delay(0.2f)
        .local()
        .ease(eng::Ease::Spring)
        .onComplete(gameObject(), "FillingBtns");
    moveTween(find("ButtonsAssm")).x(-6.5f).speed(4).delay(0).local().ease(eng::Ease::Spring);
}

void EngineRepairObj::FillingBtns() { armButton(find("OilBtn")); }

void EngineRepairObj::OilBComp(eng::GameObject* obj) {
    obj2 = obj;
    find("PourSound")->audio().play();
    startSequence(OilBWait());
}

eng::Task EngineRepairObj::OilBWait() {
    co_await eng::wait(0.001f);
    // The filler cap pops off before the oil runs.
    moveTween(find("Cover")).x(6.5f).y(2.64f).speed(7).delay(0).local().ease(eng::Ease::Spring);
    eng::GameObject* bottle = arrived();
    bottle->child(0)->setActive(true);
    co_await eng::wait(5);
    find("PourSound")->audio().stop();
    moveTween(bottle->child(0)).to(kStreamAway).speed(5).delay(0.3f).local().ease(eng::Ease::Linear);
    co_await eng::wait(1);
    liftBottle(100, 5);
    co_await eng::wait(1.5f);
    armButton(find("WaterBtn"));
}

void EngineRepairObj::WaterBComp(eng::GameObject* obj) {
    obj2 = obj;
    find("PourSound")->audio().play();
    obj->child(0)->setActive(true);
    startSequence(WaterBWait());
}

eng::Task EngineRepairObj::WaterBWait() {
    co_await eng::wait(5);
    moveTween(arrived()->child(0)).to(kStreamAway).speed(8).delay(0.3f).local().ease(eng::Ease::Linear);
    find("PourSound")->audio().stop();
    co_await eng::wait(1.5f);
    liftBottle(110, 7);
    co_await eng::wait(1.5f);
    armButton(find("WiresBtn"));
}

void EngineRepairObj::liftBottle(float turnSpeed, float liftSpeed) {
    eng::GameObject* bottle = arrived();
    rotateTween(bottle).z(0).speed(turnSpeed).local().ease(eng::Ease::Linear);
    moveTween(bottle).y(kBottleAwayY).speed(liftSpeed).delay(0.5f).local().ease(eng::Ease::Spring);
}

// The filling bar belongs to the screen's right edge: it is kept clear of the margin where
// it stands in use.
void EngineRepairObj::sceneStart() { restsAtEnd({.object = "ButtonsFilling", .x = kFillingInX}); }

void EngineRepairObj::WiresBComp(eng::GameObject* obj) {
    obj2 = obj;
    obj->child(0)->setActive(true);
    startSequence(WiresrBWait());
}

eng::Task EngineRepairObj::WiresrBWait() {
    co_await eng::wait(0.2f);
    moveTween(find("ButtonsFilling")).x(6.33f).speed(3).delay(0.2f).local().ease(eng::Ease::Spring);
    finish();
    arrived()->child(1)->setActive(true);
    arrived()->child(2)->setActive(true);
}

}  // namespace game
