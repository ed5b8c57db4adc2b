/*
 * Runs the closing show as a chain of steps, each started by the one before. CompCar() sets
 * `fading`, update() raises the shine and rolls the car to the middle, and the end of that roll
 * calls clearF(). That sets `fadingNot`, so update() lowers the shine, sends the car on and starts
 * FinalStep(), which ends the station and asks for the ad. The two flags are class-wide, while the
 * alpha values belong to the object.
 */
#include "game/stations/custom/final/final_obj.h"

#include "engine/render/sprite_renderer.h"
#include "engine/render/view_camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/game_manager.h"
#include "game/core/state/scene_table.h"
#include "game/monetisation/ts_ads_manager.h"

namespace game {
namespace {

// Each fade takes 5 s.
constexpr float kFadeRate = 0.2f;
constexpr float kRollSpeed = 1.4f;

}  // namespace

const StationSetup& FinalObj::Setup() {
    static const StationSetup setup{
        .car = {.x = -14.64f, .speed = 6},
        .arrival = {.burst = false, .arm = {}},
        .board = {.present = false},
        .finish = {.x = 13.83f, .delay = 0.2f, .leadsOn = false},
    };
    return setup;
}

void FinalObj::sceneStart() {
    camera_ = find("Camera");
    camera_->add<eng::ViewCamera>();
    // The shine is the car's first child (every car of the car piece begins with it).
    const auto& layers = find("Cars")->child(GameManager::Instance().carNmbr)->children();
    shine_ = layers.empty() ? nullptr : layers.front();
    // Each fade starts from its own value: fadeOut climbs from 0 and fadeTo falls from 1.
    fadeTo = 1;
    fadeOut = 0;
    showStoredChoices(world(), kShown);
    moveTween(find("Brushing")).x(16.86f).time(2.2f).local().ease(eng::Ease::Linear).loop(eng::LoopType::PingPong);
}

void FinalObj::CompCar() {
    // From here on the view rides with the car.
    camera_->setParent(find("Cars"));
    fading = true;
}

void FinalObj::update() {
    StationController::update();
    if (fading) {
        if (fadeOut < 1) {
            // A frame of 0.02 s adds 0.004, so 250 such frames make the full fade. The limit is
            // tested before the step, so the last alpha may land just past 1.
            fadeOut += time().deltaTime * kFadeRate;
            setShine(fadeOut);
        } else {
            // Cleared in the same frame as the roll begins, so the tween is started once and not
            // on every update.
            fading = false;
            moveTween(find("Cars")).x(-0.03f).speed(kRollSpeed).local().ease(eng::Ease::Linear).onComplete(
                gameObject(), "clearF");
        }
    }
    if (fadingNot) {
        if (fadeTo > 0) {
            fadeTo -= time().deltaTime * kFadeRate;
            setShine(fadeTo);
        } else {
            fadingNot = false;
            moveTween(find("Cars")).x(11.44f).speed(kRollSpeed).local().ease(eng::Ease::Linear);
            startSequence(FinalStep());
        }
    }
}

void FinalObj::setShine(float alpha) {
    // Without a shine layer only the drawing is skipped: update() still moves the alpha values, so
    // the roll and the ending follow as usual.
    if (!shine_) return world().errorOnce(gameObject()->path() + ": the shown car has no shine layer");
    for (eng::GameObject* part : shine_->children()) part->sprite().setColor({1, 1, 1, alpha});
}

void FinalObj::clearF() { fadingNot = true; }

// The wait counts from the start of the roll away, and the brushes and sounds stay on until it is
// over.
eng::Task FinalObj::FinalStep() {
    co_await eng::wait(11);
    find("Brushing")->setActive(false);
    find("sounds")->setActive(false);
    finish();
    TsAdsManager::showtarnexAds();
}

void FinalObj::OnHomeBtn() { loadScene(scenes::FirstSceneIndex); }

void FinalObj::OnReplay() { loadScene(scenes::Selection); }

void FinalObj::OnRateUs() { TsAdsManager::RateUs(); }

}  // namespace game
