#pragma once
#include <string>

namespace eng {
class GameObject;
class SpriteRenderer;
struct Time;
}  // namespace eng

namespace game {

// A sprite that fades while a tool's trigger volume touches it: the foam the sponge lays
// on, the seam the welder closes, the puncture mark under the hot air. Each names what it
// works on, its rate and the clock it counts on, as the work has them.
struct ContactFade {
    enum class Clock { PhysicsStep, FrameTime };

    std::string tag;   // it works on objects with this tag,
    std::string name;  // or, without a tag, on the object of this name
    float rate;        // alpha per second of contact: above 0 it fades in to 1, below 0 out to 0
    Clock clock;
    bool whitens;      // the sprite turns white with the alpha; otherwise it keeps its tint

    bool worksOn(const eng::GameObject& o) const;
    // One step of contact: `alpha` moves by the rate over the clock's step and `sprite`
    // shows it. Returns true, changing nothing, once `alpha` was at its end already.
    bool step(float& alpha, eng::SpriteRenderer& sprite, const eng::Time& time) const;
};

}  // namespace game
