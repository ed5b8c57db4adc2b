/*
 * Takes the paint station from the colour wheel to the car's entry. Setup keeps the car out at the
 * start, and OnArrowClick brings it in once the colour is settled. ColorVal ties the parts
 * together: ArrowTrig writes it, and the confirm and the paint gun read it as a child index.
 */
#include "game/stations/custom/paint/paint_obj.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "game/core/state/game_manager.h"

namespace game {

const StationSetup& PaintObj::Setup() {
    static const StationSetup setup{
        .toolBehaviour = "PaintDrag",
        .car = {.atStart = false},
        .board = {.burst = false,
                  .collider = ColliderOff::AtStart,
                  .bar = {.object = "PaintGun", .x = 3.9756f, .speed = 3, .ease = eng::Ease::Spring},
                  .wait = 1,
                  .arm = Arm::tool("PaintGun")},
        .finish = {.x = 3.55f, .y = -0.02f, .delay = 1.5f, .cheerFirst = true},
    };
    return setup;
}

void PaintObj::sceneStart() {
    ColorVal = 0;
    moveTween(find("WheelText")).y(4.15f).speed(6).delay(2).local().ease(eng::Ease::Linear);
}

eng::Task PaintObj::OnArrowClick() {
    if (confirming_) co_return;
    confirming_ = true;
    co_await eng::wait(0.0001f);
    scaleTween(Wheel_Scene).x(0).y(0).time(0.5f).ease(eng::Ease::EaseOutSine);
    // As long as the shrink tween, so the wheel is hidden only after it has closed.
    co_await eng::wait(0.5f);
    Wheel_Scene->setActive(false);
    canvas->setActive(false);
    // The overlay is switched on before carEntry(), so the car comes in already wearing the
    // colour.
    find("CarBodyColors")->child(ColorVal)->setActive(true);
    GameManager::Instance().Color = ColorVal;
    carEntry();
    find("CarSound")->audio().play();
}

}  // namespace game
