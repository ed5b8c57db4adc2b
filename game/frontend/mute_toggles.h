#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The mutes on the menu's grown-ups' panel: one button for the music, one for the other
// sounds, each crossed out while muted. Both are kept across restarts in the preferences
// "muteMusic" and "muteSounds".
class MuteToggles : public eng::Behaviour {
public:
    void whenEnabled() override;

    void ToggleMusic();
    void ToggleSounds();

private:
    void show();
};

// Applies the saved mutes; the app calls it once, before the first scene plays a sound.
void applySavedMutes(eng::World& world);

}  // namespace game
