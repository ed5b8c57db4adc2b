#include "game/frontend/main_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/state/game_manager.h"
#include "game/frontend/exit_dialog.h"
#include "game/monetisation/ts_ads_manager.h"

namespace game {

void mainmenu::start() {
    world().screen().orientation = "LandscapeLeft";
    // The music object outlives scene loads: on a return to the menu it plays on.
    eng::AudioSource& music = find("BgSound")->audio();
    if (!music.isPlaying()) music.play();
    StartMenuObjects();
    GameManager::Instance().VehicleSelect = 0;
    world().screen().fullScreen = false;
    TsAdsManager::showBanner();
}

void mainmenu::update() { world().screen().orientation = "LandscapeLeft"; }

void mainmenu::StartMenuObjects() {
    moveTween(find("Logo")).x(-2.22f).y(0.93275f).time(2).delay(0.1f).local().ease(eng::Ease::Spring);
    eng::GameObject* play = find("Play");
    // The pulse grows from Play's resting size. Replayed by the splash, it would otherwise
    // start from wherever the running pulse had got to and swing from 1.05 to 1.05.
    if (!playRest_) playRest_ = play->localScale();
    stopTweens(play);
    play->setLocalScale(*playRest_);
    moveTween(play).x(-1.12718f).y(-1.85912f).speed(2.5f).delay(0.3f).local().ease(eng::Ease::Spring);
    scaleTween(play).x(1.05f).y(1.05f).time(0.5f).ease(eng::Ease::EaseOutElastic).loop(eng::LoopType::PingPong);
}

void mainmenu::OnPlay() {
    find("Sound")->audio().play();
    loadingSc->setActive(true);
}

void mainmenu::OnRateUs() {
    find("Sound")->audio().play();
    TsAdsManager::RateUs();
}

void mainmenu::setPrivacyPanel(bool open) {
    privacyBtnCheck->setActive(open);
    find("privacybtn")->button().setEnabled(!open);
    find("Play")->button().setEnabled(!open);
    ExitDialog::exitcheck = !open;
}

void mainmenu::privacyBtn() { setPrivacyPanel(true); }
void mainmenu::okBtn() { setPrivacyPanel(false); }

}  // namespace game
