#include "game/core/station/station_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/celebration.h"
#include "game/core/state/game_manager.h"
#include "game/core/station/pulse.h"
#include "game/core/scene_needs.h"

namespace game {
namespace {

constexpr float kCarsX = -0.06f, kCarsSpeed = 4, kCarsDelay = 0.4f;
constexpr float kToolbarY = -2.554f, kToolbarSpeed = 4;
constexpr float kNextBtnX = 3.83f, kNextBtnY = -1.05f, kNextBtnSpeed = 6;
// A dent fades from alpha 1 in 5 s.
constexpr float kDentFadeRate = 0.2f;

}  // namespace

void StationController::start() {
    sceneReset();
    h = 0;
    val = 1;
    carEntry();
}

void StationController::carEntry() {
    eng::GameObject* cars = find("Cars");
    cars->child(GameManager::Instance().carNmbr)->setActive(true);
    moveTween(cars).x(kCarsX).speed(kCarsSpeed).delay(kCarsDelay).local().ease(eng::Ease::Linear).onComplete(
        gameObject(), "CompCar");
}

void StationController::CompCar() {
    celebrationBurst(world());
    find("CarSound")->audio().stop();
    find("Indicators")->child(0)->setActive(true);
    Board->button().setEnabled(true);
}

eng::Task StationController::BoardClick() {
    co_await eng::wait(0.001f);
    celebrationBurst(world());
    find("Indicators")->child(0)->setActive(false);
    Board->button().setEnabled(false);
    moveTween(find(setup().toolbar)).y(kToolbarY).speed(kToolbarSpeed).delay(0).local().ease(eng::Ease::Linear);
    co_await eng::wait(0.3f);
    armButton(find(setup().firstToolButton));
}

eng::Task StationController::toolButtonSequence(int index) {
    const ToolButton& t = setup().toolButtons.at(index);
    co_await eng::wait(0.001f);
    eng::GameObject* button = find(t.button);
    button->button().setEnabled(false);
    removePulse(button);
    moveTween(find(t.tool)).x(t.x).y(t.y).speed(t.speed).delay(0).local().ease(t.ease);
    co_await eng::wait(1);
    Adding();
}

void StationController::Adding() {
    celebrationBurst(world());
    ++c;
    if (c < 0 || c >= int(Drag.size()) || !Drag[c]) {
        world().errorOnce(gameObject()->path() + ": no tool " + std::to_string(c) + " in \"Drag\" to hand out");
        return;
    }
    eng::GameObject* tool = Drag[c];
    tool->setActive(true);
    // The first tool comes with the burst alone.
    if (c != 0) taskCheer(world());
    tool->addBehaviour(setup().toolBehaviour);
    tool->addBehaviour("ScaleBtnEffect");
}

void StationController::OnNextBtn() { loadScene(setup().nextScene); }

void StationController::update() {
    world().screen().orientation = "LandscapeLeft";
    if (nextFlag()) {
        nextFlag() = false;
        stationFinish();
    }
    dentFade();
}

void StationController::stationFinish() {
    moveTween(find("NextBtn"))
        .x(kNextBtnX)
        .y(kNextBtnY)
        .speed(kNextBtnSpeed)
        .delay(setup().finishDelay)
        .local()
        .ease(eng::Ease::Spring);
    celebrationBurst(world());
    taskCheer(world());
}

void StationController::dentFade() {
    if (!hammerFlag()) return;
    if (val > 0) {
        val -= kDentFadeRate * time().deltaTime;
        find("Dents")->child(h)->sprite().setColor({1, 1, 1, val});
    } else {
        hammerFlag() = false;
        ++h;
        val = 1;
    }
}

std::vector<eng::Need> stationNeeds(const StationSetup& s) {
    std::vector<eng::Need> needs = {
        sceneChildren("Cars", 1),
        sceneChildren("FinalParticles", 3, "particles"),
        sceneObject("ParSound", "audio"),
        sceneChildren("TaskSounds", 4, "audio"),
        sceneObject("CarSound", "audio"),
        sceneChildren("Indicators", 1),
        sceneObject(s.toolbar),
        sceneObject(s.firstToolButton, "button"),
        sceneObject("NextBtn", "button"),
    };
    for (const ToolButton& t : s.toolButtons) {
        needs.push_back(sceneObject(t.button, "button"));
        needs.push_back(sceneObject(t.tool));
    }
    return needs;
}

}  // namespace game
