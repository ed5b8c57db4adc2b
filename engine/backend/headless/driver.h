#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vec.h"
#include "engine/scene/world.h"

namespace eng {

// Drives a World without a window: fixed frame time, and pointer gestures that go through
// the same input path as a real finger (hit tests, disabled buttons, occlusion). Used by
// the headless runner's script commands and by tests.
class HeadlessDriver {
public:
    explicit HeadlessDriver(World& world, float frameTime = 1.0f / 60.0f) : world_(world), dt_(frameTime) {}

    World& world() { return world_; }
    float frameTime() const { return dt_; }

    void frames(int n);
    // Runs frames until at least `seconds` of game time have passed.
    void wait(double seconds);
    // Runs frames until the scene is loaded; false after `timeout` seconds.
    bool waitScene(std::string_view name, double timeout = 30);

    // The object a script names: a path "Cars/Car3" or a name; the first active match.
    GameObject* object(std::string_view nameOrPath);

    // Press at a world point (one frame), move there by drag frames, release (one frame).
    void press(Vec3 worldPoint);
    void move(Vec3 worldPoint, double over = 0);
    void wiggle(double seconds);
    void release();
    // Press on the object's centre (its collider's, if it has one), release a frame later.
    bool tap(std::string_view nameOrPath);
    static Vec3 centre(GameObject* o);
    void escape();

    Vec3 pointer() const { return pointer_; }
    // Runs after every frame (the runner polls the network here).
    std::function<void()> afterFrame;

private:
    void step();
    void pushAt(PointerEvent::Type type, Vec3 worldPoint);
    World& world_;
    float dt_;
    Vec3 pointer_;
};

}  // namespace eng
