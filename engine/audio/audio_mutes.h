#pragma once

namespace eng {

class World;

// The grown-ups' mutes: the music and the other sounds apart. A muted source keeps its
// play state in game time, so the game plays exactly the same, but it makes no sound and
// traces no sound events.
struct AudioMutes {
    bool music = false;
    bool sounds = false;
    bool mutes(bool isMusic) const { return isMusic ? music : sounds; }
};

// Sets the mutes and applies them at once to what is playing: a loop that is muted falls
// silent, one that is unmuted (the music) sounds again.
void setMutes(World& world, AudioMutes mutes);

}  // namespace eng
