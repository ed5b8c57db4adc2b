#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/vec.h"
#include "engine/input/pointer_event.h"
#include "engine/input/press_feedback.h"
#include "engine/input/touch_answers.h"

namespace eng {

class World;
class GameObject;
class BoxCollider;

// Routes the one pointer to colliders: a press goes to the topmost live collider under it
// (highest sorting order, then nearest z); drag steps go to the pressed object every
// frame while the pointer stays down, wherever it is; the release goes to it wherever the
// pointer is. A press and release on a button's collider is a tap. What can be pressed now
// (an enabled button, or a thing whose behaviours hear the finger) answers the press at once
// (PressFeedback); whatever else the finger presses, a disabled button included, answers
// as a thing that cannot be used now (TouchAnswers).
class PointerRouter {
public:
    explicit PointerRouter(World& world) : world_(world) {}

    void dispatch(const std::vector<PointerEvent>& events, bool escape);
    Vec2 pointerScreen() const { return screen_; }
    Vec3 pointerWorld() const;
    bool pointerDown() const { return down_; }
    bool escapeDown() const { return escape_; }
    GameObject* pressed() const { return pressed_; }
    // The topmost live collider under a world point, or nullptr.
    BoxCollider* hit(Vec3 worldPoint) const;
    void forget(const GameObject* o);
    PressFeedback& pressFeedback() { return feedback_; }
    const PressFeedback& pressFeedback() const { return feedback_; }
    TouchAnswers& touchAnswers() { return answers_; }
    const TouchAnswers& touchAnswers() const { return answers_; }

    // Virtual axes ("Horizontal", "Vertical") that on-screen controls set from the finger.
    // A value holds for the frame it was set in and reads 0 afterwards, and an axis
    // nobody sets reads 0.
    void setAxis(std::string_view name, float value);
    float axis(std::string_view name) const;
    // A layer above every scene (a shown ad, the grown-ups' check) may take the back key
    // before the scene sees it; the newest layer asks first. `take` returns true when it
    // used the key.
    void catchBack(const void* owner, std::function<bool()> take);
    void releaseBack(const void* owner);

private:
    void press();
    void release();
    template <class Hook> void deliver(GameObject* o, Hook hook);

    World& world_;
    Vec2 screen_;
    bool down_ = false;
    bool escape_ = false;
    bool pressedThisFrame_ = false;
    bool buttonArmed_ = false;
    GameObject* pressed_ = nullptr;
    PressFeedback feedback_;
    TouchAnswers answers_;
    std::vector<std::pair<const void*, std::function<bool()>>> backCatchers_;
    struct AxisValue {
        float value = 0;
        int64_t frame = -1;
    };
    std::map<std::string, AxisValue, std::less<>> axes_;
    mutable std::vector<BoxCollider*> boxes_;  // hit's list, kept for its storage
};

}  // namespace eng
