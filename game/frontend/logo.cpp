/*
 * Runs the splash as a chain in which no step waits or polls: each one starts an animation and
 * leaves the next step to its completion callback.
 */
#include "game/frontend/logo.h"

#include "engine/render/sprite_animation.h"
#include "engine/scene/game_object.h"
#include "game/frontend/main_menu.h"

namespace game {

// Scales only x and y, up to 1 over half a second; `then` must be a method name registered for
// Logo.
void Logo::popWord(std::string_view word, std::string then) {
    scaleTween(find(word)).x(1).y(1).time(0.5f).ease(eng::Ease::EaseOutElastic)
        .onComplete(gameObject(), std::move(then));
}

void Logo::StartLogo() { popWord("Plomb", "ScaleWixo"); }
void Logo::ScaleWixo() { popWord("Wixo", "ScaleQuendo"); }
void Logo::ScaleQuendo() { popWord("Quendo", "AnimHat"); }

void Logo::AnimHat() {
    eng::SpriteAnimation& hat = find("HatAnim")->animation();
    hat.play();
    hat.setCompleted(
        [this](eng::SpriteAnimation& animator, const std::string& clip) { LoadNextObject(animator, clip); });
}

void Logo::LoadNextObject(eng::SpriteAnimation&, const std::string&) {
    moveTween(find("MainMenu")).to({0, 0, 0}).time(1).ease(eng::Ease::Linear).onComplete(gameObject(), "StartMenu");
}

void Logo::StartMenu() {
    // A camera object without a mainmenu simply ends the chain here.
    if (auto* menu = find("Camera")->get<mainmenu>()) menu->StartMenuObjects();
}

}  // namespace game
