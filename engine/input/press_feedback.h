#pragma once
#include <string>
#include <vector>

namespace eng {

class GameObject;
class World;

// Whatever a finger presses answers in that same frame: its picture gives a quick squash
// and, unless the press already made a sound of its own (a tool's pick-up), a soft sound
// plays. The squash is drawn, not set: the object's scale, and any tween the game runs on
// it (a pulse, a bar sliding in), are left exactly as they are.
class PressFeedback {
public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kDepth = 0.1f;  // the picture starts this much smaller

    std::string sound;  // empty: presses are silent
    float volume = 1;

    // `o` was pressed this frame; `sounded`: the press already played a sound.
    void pressed(World& world, GameObject* o, bool sounded);
    // Real frame time: a dialog's buttons squash while the game's clock stands still.
    void step(float unscaledDt);
    // The factor `o`'s picture is drawn at about its own position, 1 when not squashed.
    float squashOf(const GameObject* o) const;
    bool any() const { return !presses_.empty(); }
    void forget(const GameObject* o);

private:
    struct Press {
        const GameObject* object;
        float age;
    };
    std::vector<Press> presses_;
    GameObject* player_ = nullptr;  // the object whose audio sounds presses
};

}  // namespace eng
