/*
 * Slides the confirmation in on Escape and out on No, through one helper that also keeps Play and
 * the privacy button disabled while the dialog is in.
 */
#include "game/frontend/exit_dialog.h"

#include "engine/input/button.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

// The flag is static and outlives this object, so each start sets it again.
void ExitDialog::start() { exitcheck = true; }

void ExitDialog::update() {
    if (world().input().escapeDown() && exitcheck) slideTo({0, 0, 0}, false);
}

void ExitDialog::BtnYes() { world().screen().quitRequested = true; }

void ExitDialog::BtnNo() { slideTo({10, 0, 0}, true); }

void ExitDialog::slideTo(eng::Vec3 worldPosition, bool menuButtonsEnabled) {
    moveTween(gameObject()).to(worldPosition).time(0.3f).ease(eng::Ease::EaseOutQuad);
    find("Play")->button().setEnabled(menuButtonsEnabled);
    find("privacybtn")->button().setEnabled(menuButtonsEnabled);
}

}  // namespace game
