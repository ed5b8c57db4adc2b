#include "game/stations/repair/dent/dent_repair_obj.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/platform/reachability.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/game_manager.h"
#include "game/core/state/prefs.h"
#include "game/core/station/celebration.h"
#include "game/core/station/pulse.h"

namespace game {
namespace {

constexpr float kSwingAngle = 24, kSwingSpeed = 80;
constexpr float kHammerSpeed = 5;
// Where the hammer goes after dent 0 and after dent 1, in the coordinates of its parent.
constexpr eng::Vec3 kSecondDent{0.25019f, -0.2775f, 0};
constexpr eng::Vec3 kThirdDent{-1.7f, -0.2214f, 0};
constexpr int kDents = 3;
// A dent fades from alpha 1 in 5 s.
constexpr float kDentFadeRate = 0.2f;

}  // namespace

// GCC 12 at -O3 warns that the default board bar's name "may be used uninitialized" on the
// clean-up path of this table's one-time construction; it is built before any use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
const StationSetup& DentRepairObj::Setup() {
    // Both tools come to the same working place beside the car.
    static const StationSetup setup{
        .toolBehaviour = "DentRepairDrag",
        .board = {.arm = Arm::button("WelderBtn")},
        .toolButtons =
            {
                {.sequence = "WelderClick", .button = "WelderBtn", .tool = "Welder", .x = 3.45675f, .y = -2.1715f,
                 .speed = 4, .ease = eng::Ease::Linear},
                {.sequence = "HammerClick", .button = "HammerBtn", .tool = "Hammer", .x = 3.45675f, .y = -2.1715f,
                 .speed = 4, .ease = eng::Ease::Linear},
            },
    };
    return setup;
}
#pragma GCC diagnostic pop

void DentRepairObj::sceneStart() {
    h = 0;
    val = 1;
    GameManager::Instance().currentaddnumber = Prefs::getInt(world(), "rateUsCheck");
}

// The template's frame step (the finish), then the dent fade.
void DentRepairObj::update() {
    StationController::update();
    dentFade();
}

void DentRepairObj::dentFade() {
    if (!hammerCheck) return;
    eng::GameObject* dents = find("Dents");
    if (h >= dents->childCount()) {
        // Every dent is out: a further raise has nothing to fade and is used up at once.
        world().errorOnce(gameObject()->path() + ": no dent " + std::to_string(h) + " in \"Dents\" to fade");
        hammerCheck = false;
        return;
    }
    if (val > 0) {
        val -= kDentFadeRate * time().deltaTime;
        dents->child(h)->sprite().setColor({1, 1, 1, val});
    } else {
        hammerCheck = false;
        ++h;
        val = 1;
    }
}

eng::Task DentRepairObj::PHammerClick() {
    co_await eng::wait(0.001f);
    eng::GameObject* hammer = find("PHammer");
    hammer->button().setEnabled(false);
    removePulse(hammer);
    co_await eng::wait(0.04f);
    rotateTween(hammer).z(kSwingAngle).speed(kSwingSpeed).local().ease(eng::Ease::Linear).loop(eng::LoopType::PingPong);
    co_await eng::wait(0.1f);
    find("HammerSound")->audio().play();
    co_await eng::wait(0.4f);
    // The dent fade of the frame step takes it from here: 5 s, then `h` moves on.
    hammerCheck = true;
    co_await eng::wait(5.3f);
    find("HammerSound")->audio().stop();
    stopTweens(hammer);
    hammer->setLocalEulerAngles({0, 0, 0});
    co_await eng::wait(0.5f);
    if (h == 1) moveTween(hammer).x(kSecondDent.x).y(kSecondDent.y).speed(kHammerSpeed).local().ease(eng::Ease::Linear);
    else if (h == 2) moveTween(hammer).x(kThirdDent.x).y(kThirdDent.y).speed(kHammerSpeed).local().ease(eng::Ease::Linear);
    else if (h == kDents) {
        celebrationBurst(world());
        taskCheer(world());
        hammer->setActive(false);
        finish();
    }
    co_await eng::wait(0.6f);
    if (h != kDents) armButton(hammer);
}

void DentRepairObj::afterFinish() {
    if (Prefs::getInt(world(), "rated") != 0) {
        nextButton->button().setEnabled(true);
        return;
    }
    showRateUs();
}

void DentRepairObj::showRateUs() {
    int& count = GameManager::Instance().currentaddnumber;
    count = Prefs::counted(count);
    Prefs::setInt(world(), "rateUsCheck", count);
    if (!eng::internetReachable(world().platform().internetOverride)) {
        log("Error. Check internet connection!");
        rateUsBox->setActive(false);
        nextButton->setActive(true);
        nextButton->button().setEnabled(true);
        return;
    }
    // Every other finish asks: the first, the third, the fifth...
    int stored = Prefs::getInt(world(), "rateUsCheck");
    if (stored % 2 != 0) {
        log(std::to_string(stored));
        nextButton->button().setEnabled(false);
        rateUsBox->setActive(true);
    } else {
        rateUsBox->setActive(false);
        nextButton->button().setEnabled(true);
    }
    log("Network is ok!");
}

}  // namespace game
