#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vec.h"
#include "engine/platform/app_pause.h"
#include "engine/scene/world.h"

namespace eng {

// Drives a World without a window: fixed frame time, and pointer gestures that go through
// the same input path as a real finger (hit tests, disabled buttons, occlusion). Used by
// the headless runner's script commands and by tests.
class HeadlessDriver {
public:
    HeadlessDriver(World& world, float frameTime = 1.0f / 60.0f);

    World& world() { return world_; }
    float frameTime() const { return dt_; }

    // Runs n frames, or fewer once the game has asked to quit: no frame runs after that.
    void frames(int n);
    // The frames that cover `seconds` of game time: the fewest whose total is at least
    // that long. Every timed gesture (wait, move, wiggle) counts its frames this way.
    int framesFor(double seconds) const;
    // Runs framesFor(seconds) frames.
    void wait(double seconds);
    // Runs frames until the scene is loaded; false after `timeout` seconds or a quit.
    bool waitScene(std::string_view name, double timeout = 30);
    // The game asked to quit (the exit dialog's Yes); the run is over.
    bool quit() const { return world_.screen().quitRequested; }
    // Whether a finger can touch the world point: inside the view the camera shows.
    bool inView(Vec3 worldPoint) const;
    // The system tells the app it lost focus, went to the background...; one frame. While
    // the app is paused, frames pass without stepping the world, as in the window.
    void appEvent(AppEvent e);
    bool paused() const { return pause_.paused(); }

    // The object a script names: a path "Cars/Car3" or a name; the first active match.
    GameObject* object(std::string_view nameOrPath);

    // Press at a world point (one frame), move there by drag frames, release (one frame).
    void press(Vec3 worldPoint);
    void move(Vec3 worldPoint, double over = 0);
    // Keeps the pointer moving by tiny steps about where it is, at least one frame; the
    // steps carry on alternating across calls, so repeated one-frame wiggles keep moving.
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
    AppPause pause_;
    Vec3 pointer_;
    bool wiggleOut_ = true;
};

}  // namespace eng
