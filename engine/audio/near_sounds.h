#pragma once
#include <string>
#include <vector>

namespace eng {

class World;

// The sounds the window may play soon: those of every audio source in the world now (the
// scene on show and what outlived the loads: the music, the press sound, the touch
// answers), the pieces those survivors take up in the next scene along the chain, and
// the sounds of the next scene's own file. Sorted, each once.
std::vector<std::string> nearSounds(World& w);

}  // namespace eng
