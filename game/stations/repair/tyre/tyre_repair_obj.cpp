/*
 * Runs the work that follows a tap on a placed tyre tool, as timed sequences, and closes the panel
 * when the puncture is sealed. The sequences start tweens and wait fixed times beside them before
 * a finished tool calls Adding(); a changed speed or distance therefore needs its wait checked
 * too. The sealing calls come from outside these sequences and meet in sealOnce().
 */
#include "game/stations/repair/tyre/tyre_repair_obj.h"

#include "engine/input/button.h"
#include "engine/render/sprite_animation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/pulse.h"

namespace game {

const StationSetup& TyreRepairObj::Setup() {
    // A sub-controller: the station around it brings the car, the board and the finish.
    // The Next button belongs to the station on "Controller", which goes on to the paint shop.
    static const StationSetup setup{
        .toolBehaviour = "TyreDrag",
        .car = {.present = false},
        .board = {.present = false},
        .finish = {.present = false},
    };
    return setup;
}

TyreRepairObj* TyreRepairObj::On(eng::World& world) {
    eng::GameObject* panel = world.tryFind("TyreRepair");
    return panel ? panel->get<TyreRepairObj>() : nullptr;
}

void TyreRepairObj::sceneStart() {
    plaier = true;
    sealed_ = false;
}

eng::Task TyreRepairObj::PlaierClick() {
    co_await eng::wait(0.001f);
    takeTap(PPlair);
    // The plier needs two taps. The first turns child 0, hangs the nail on the placeholder and
    // arms the button again; the second moves plier and nail away and calls Adding().
    if (plaier) {
        rotateTween(PPlair->child(0)).z(20.15f).speed(47).local().ease(eng::Ease::Linear);
        co_await eng::wait(0.45f);
        find("Nail")->setParent(PPlair, true);
        // The car seen outside the close-up loses its nail with it.
        find("TyreNail")->setActive(false);
        co_await eng::wait(0.7f);
        // Cleared before the button is armed, so the next tap already takes the second path.
        plaier = false;
        armButton(PPlair);
        co_return;
    }
    moveTween(PPlair).y(-0.27f).speed(1.5f).delay(0).local().ease(eng::Ease::Linear);
    moveTween(PPlair).x(7.7f).y(-1.97f).speed(5).delay(1.5f).local().ease(eng::Ease::Linear);
    // The second move starts at 1.5 s, so it has had 0.9 s when this wait ends.
    co_await eng::wait(2.4f);
    Adding();
}

eng::Task TyreRepairObj::RubberToolClick() {
    co_await eng::wait(0.001f);
    eng::GameObject* strip = PrubberTool->child(0);
    takeTap(PrubberTool);
    pressIn(PrubberTool);
    play(strip->animation());
    co_await eng::wait(1.5f);
    strip->setActive(false);
    sendAway(PrubberTool);
    co_await eng::wait(1.5f);
    Adding();
}

eng::Task TyreRepairObj::ToolClick() {
    co_await eng::wait(0.001f);
    eng::GameObject* patch = find("Tyre")->child(0);
    takeTap(Tool);
    play(Tool->animation());
    pressIn(Tool);
    patch->setActive(true);
    co_await eng::wait(1.5f);
    patch->setActive(false);
    sendAway(Tool);
    co_await eng::wait(1.5f);
    Adding();
}

void TyreRepairObj::takeTap(eng::GameObject* placeholder) {
    // The sequences last for seconds; a second tap in that time would start another one over the
    // same objects.
    placeholder->button().setEnabled(false);
    removePulse(placeholder);
}

void TyreRepairObj::play(eng::SpriteAnimation& player) {
    player.setEnabled(true);
    player.play();
}

void TyreRepairObj::pressIn(eng::GameObject* placeholder) {
    moveTween(placeholder).y(-0.6f).speed(1.5f).delay(0).local().ease(eng::Ease::Linear);
}

void TyreRepairObj::sendAway(eng::GameObject* placeholder) {
    moveTween(placeholder).y(7).speed(4.5f).delay(0).local().ease(eng::Ease::Linear);
}

bool TyreRepairObj::sealOnce() {
    if (sealed_) return false;
    // Set before finish(), so a seal call made from within it would already be turned away.
    sealed_ = true;
    finish();
    return true;
}

void TyreRepairObj::SealByGun() {
    if (sealOnce()) scaleTween(gameObject()).x(0).y(0).time(0.2f).delay(0).ease(eng::Ease::Spring);
}

void TyreRepairObj::SealByFade() {
    if (sealOnce()) startSequence(closeAfterFade());
}

eng::Task TyreRepairObj::closeAfterFade() {
    scaleTween(gameObject()).x(0).y(0).speed(2.5f).delay(0).ease(eng::Ease::Spring);
    co_await eng::wait(0.5f);
    find("Gun")->setActive(false);
    gameObject()->setActive(false);
}

}  // namespace game
