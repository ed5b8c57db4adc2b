#pragma once
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace eng { class SpriteAnimation; }

namespace game {

// The splash: the three logo words pop up one after the other, the hat plays, then the
// menu group slides in and replays its entrance. Each step starts the next through a
// tween's completion callback (by name, on this object) or the hat's completed callback.
class Logo : public eng::Behaviour {
public:
    void StartLogo();
    void ScaleWixo();
    void ScaleQuendo();
    void AnimHat();
    // The hat's completed callback; which animator and clip finished does not matter.
    void LoadNextObject(eng::SpriteAnimation& animator, const std::string& clip);
    void StartMenu();

private:
    void popWord(std::string_view word, std::string then);
};

}  // namespace game
