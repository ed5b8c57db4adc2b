#include "game/stations/repair/washing/sponge_detect.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/celebration.h"
#include "game/core/state/game_manager.h"
#include "game/core/station/pulse.h"
#include "game/core/state/sound_controller.h"
#include "game/core/tool/contact_fade.h"
#include "game/stations/repair/washing/saloon_drag.h"

namespace game {
namespace {

// The foam on a soap spot, 1.3 alpha a second of contact.
const ContactFade kFoam{.tag = "soap", .rate = 1.3f, .clock = ContactFade::Clock::PhysicsStep, .whitens = false};

}  // namespace

void spongeDetect::onTriggerStay(eng::BoxCollider& other) {
    eng::GameObject* spot = other.gameObject();
    if (!kFoam.worksOn(*spot)) return;
    eng::SpriteRenderer& foam = spot->sprite();
    float alpha = foam.color.a;
    if (!kFoam.step(alpha, foam, time())) return;
    // A full spot leaves the physics, so it is counted once; the washing is done when the
    // last spot is counted, and only then.
    other.setEnabled(false);
    int& counted = GameManager::Instance().SoapVal;
    ++counted;
    if (counted == find("Soap")->childCount()) soaped();
}

void spongeDetect::soaped() {
    celebrationBurst(world());
    taskCheer(world());
    if (auto* sponge = find("Sponge")->get<SaloonDrag>()) sponge->OnEnableFalse();
    for (const char* group : {"Drops", "Dirt"})
        for (eng::GameObject* ch : find(group)->children()) ch->sprite().setColor({1, 1, 1, 0});
    SoundController::Inst().SoundStop("RubSound");
    armButton(find("WaterBtn"));
}

}  // namespace game
