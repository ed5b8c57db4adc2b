#pragma once
#include <functional>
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
//
// After a locked button's jiggle a hand shows the right one: it appears over the locked
// button, slides to what the child can touch now (`Pointer::rightOne`, asked at the press)
// and taps there twice, then goes. It is a picture of its own under the surviving
// "TouchAnswers" object, made on first use.
class TouchAnswers {
public:
    static constexpr float kSeconds = 0.5f;
    // The extra point after a locked tap: a rest over the locked button, the slide, the taps.
    static constexpr float kPointRest = 0.25f, kPointSlide = 0.6f, kPointTaps = 0.55f;
    static constexpr float kPointSeconds = kPointRest + kPointSlide + kPointTaps;

    enum class Motion { Bounce, Jiggle, Wobble };
    struct Answer {
        std::string sound;  // empty: silent
        Motion motion = Motion::Wobble;
        float volume = 1;
    };
    Answer locked{{}, Motion::Jiggle};
    Answer scenery{{}, Motion::Wobble};

    struct Pointer {
        std::string art;  // empty: no extra point
        Vec2 size;
        Vec2 tip;  // the fingertip, from the picture's centre
        int order = 0;
        // What the child can touch now, or nullptr.
        std::function<GameObject*(World&)> rightOne;
    };
    Pointer pointer;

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
    // What the extra point's hand `o` points at while it shows, else nullptr.
    const GameObject* pointsAt(const GameObject* o) const;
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
    GameObject* root(World& world);
    void point(World& world, GameObject* from);
    void stepPoint(float unscaledDt);
    void endPoint();

    std::vector<Group> groups_;
    std::vector<Running> answers_;
    GameObject* root_ = nullptr;        // holds the players and the hand, kept across loads
    std::vector<GameObject*> players_;  // one object a sound
    GameObject* hand_ = nullptr;
    GameObject* pointTo_ = nullptr;  // while the hand shows
    Vec3 pointFrom_;
    float pointAge_ = 0;
};

}  // namespace eng
