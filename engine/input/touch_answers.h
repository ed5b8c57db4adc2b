#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec.h"

namespace eng {

class GameObject;
class World;

// Whatever a finger presses that nothing can use now answers too, with a sound and a small
// motion, so a child who taps everything is never met with silence: a button that is
// locked for now jiggles, a thing in a group the game names (the cars) answers as the
// whole group (the car bounces with its dirt and foam), anything else that shows there
// (scenery, a bar, a sign) wobbles. Backdrops, and what lies under a collider that took
// the press (a dialog's shade), stay still. Like the press squash, the motion is drawn,
// not set: no position, scale, tween or enable rule of the game changes.
class TouchAnswers {
public:
    static constexpr float kSeconds = 0.5f;

    enum class Motion { Bounce, Jiggle, Wobble };
    struct Answer {
        std::string sound;  // empty: silent
        Motion motion = Motion::Wobble;
        float volume = 1;
    };
    Answer locked{{}, Motion::Jiggle};
    Answer scenery{{}, Motion::Wobble};

    // Everything drawn inside an object named `group` answers as that object.
    void answerAs(std::string group, Answer answer);

    // A press at world point `at` that nothing can use; `hit`: the collider's object that
    // took it, if any.
    void pressed(World& world, Vec3 at, GameObject* hit);
    // Real frame time, like the squash.
    void step(float unscaledDt);

    // How `o` is drawn while it answers: scaled about its own position, then moved.
    struct Drawn {
        Vec2 scale{1, 1};
        Vec2 shift;
        bool still() const { return scale.x == 1 && scale.y == 1 && shift.x == 0 && shift.y == 0; }
    };
    Drawn drawnAt(const GameObject* o) const;
    // The motion `o` is answering with now, for the dump; empty when still.
    std::string_view answering(const GameObject* o) const;
    bool any() const { return !answers_.empty(); }
    void forget(const GameObject* o);

private:
    struct Running {
        const GameObject* object;
        Motion motion;
        float age;
    };
    struct Group {
        std::string name;
        Answer answer;
    };
    const Running* runningOn(const GameObject* o) const;
    void play(World& world, const Answer& answer);

    std::vector<Group> groups_;
    std::vector<Running> answers_;
    GameObject* root_ = nullptr;        // holds the players, kept across loads
    std::vector<GameObject*> players_;  // one object a sound
};

}  // namespace eng
