/*
 * Works the shower and the cloth by drag steps over the car and gives the sponge its sound.
 * Progress is kept as alpha values that time pushes up or down and that are copied to the sprites
 * under Drops and Soap. The shower is used twice: soapBool, set when a rinse meets foam, decides
 * whether the end of the rinse arms the sponge's or the cloth's button.
 */
#include "game/stations/repair/washing/saloon_drag.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/celebration.h"
#include "game/core/station/pulse.h"
#include "game/core/state/sound_controller.h"
#include "game/core/tool/put_away.h"

namespace game {
namespace {

constexpr WorkArea kCarArea{-3.46f, 3.31f, -3.17f, 0.88f};
constexpr eng::Vec3 kParking{3.80809f, -4.4181f, 0};
// The drops fill in about 7.1 s (1 / 0.14) and the foam goes in 5 s (1 / 0.2), so one full rinse
// removes the foam before it ends; a slower foam rate could leave some.
constexpr float kDropsRate = 0.14f, kFoamRinseRate = 0.2f, kDryRate = 0.15f;

void setAlphaOfChildren(eng::GameObject* group, float alpha) {
    for (eng::GameObject* ch : group->children()) ch->sprite().setColor({1, 1, 1, alpha});
}

}  // namespace

WorkArea SaloonDrag::workArea() const { return kCarArea; }

void SaloonDrag::start() {
    AreaTool::start();
    cleanerVal = 1;
    DropsVal = 0;
    soapVal = 1;
    soapBool = false;
}

void SaloonDrag::dragStep() {
    if (!overWorkArea()) {
        effectsOff();
        return;
    }
    const std::string& tool = gameObject()->name();
    if (tool == "Sponge") SoundController::Inst().SoundPlaying("RubSound");
    if (tool == "Shower") spray();
    else if (tool == "Cleaner" && moving()) dry();
}

void SaloonDrag::spray() {
    gameObject()->child(0)->setActive(true);
    SoundController::Inst().SoundPlaying("SpraySound");
    if (DropsVal < 1) {
        DropsVal += kDropsRate * time().deltaTime;
        setAlphaOfChildren(find("Drops"), DropsVal);
        eng::GameObject* foam = find("Soap");
        // Child 0 stands for the group, since the loop below gives the spots one common alpha.
        if (foam->child(0)->sprite().color.a > 0) {
            soapBool = true;
            soapVal -= kFoamRinseRate * time().deltaTime;
            for (eng::GameObject* spot : foam->children()) spot->sprite().setAlpha(soapVal);
        }
        return;
    }
    OnEnableFalse();
    // Back to 0 so that the second rinse runs its full time again.
    DropsVal = 0;
    gameObject()->child(0)->setActive(false);
    celebrationBurst(world());
    taskCheer(world());
    // Foam rinsed off means the car is ready for drying; otherwise it still needs soap.
    armButton(find(soapBool ? "CleanerBtn" : "SpongeBtn"));
}

void SaloonDrag::dry() {
    SoundController::Inst().SoundPlaying("RubSound");
    if (cleanerVal > 0) {
        cleanerVal -= kDryRate * time().deltaTime;
        setAlphaOfChildren(find("Drops"), cleanerVal);
        return;
    }
    OnEnableFalse();
    station().finish();
}

void SaloonDrag::effectsOff() {
    if (gameObject()->name() == "Shower") {
        gameObject()->child(0)->setActive(false);
        SoundController::Inst().SoundStop("SpraySound");
    }
    SoundController::Inst().SoundStop("RubSound");
}

void SaloonDrag::releaseStep() { effectsOff(); }

void SaloonDrag::finishStep() {
    putAway(gameObject(), kParking);
    SoundController::Inst().SoundStop("SpraySound");
    SoundController::Inst().SoundStop("RubSound");
}

}  // namespace game
