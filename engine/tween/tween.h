#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vec.h"
#include "engine/tween/ease.h"

namespace eng {

class GameObject;
class World;

enum class TweenKind { Move, Scale, Rotate };
enum class LoopType { None, Loop, PingPong };

// One move, scale or rotate animation. Built fluently right after it is requested; it
// reads its start value when its delay ends, and then replaces a running tween of the same
// kind on the same object. Rotations run from the start angle to the target without
// wrapping, so targets past one turn spin the long way.
class Tween {
public:
    Tween(GameObject* target, TweenKind kind) : target_(target), kind_(kind) {}

    Tween& x(float v) { to_[0] = v; return *this; }
    Tween& y(float v) { to_[1] = v; return *this; }
    Tween& z(float v) { to_[2] = v; return *this; }
    Tween& to(Vec3 v) { return x(v.x).y(v.y).z(v.z); }
    Tween& speed(float unitsPerSecond) { speed_ = unitsPerSecond; time_.reset(); return *this; }
    Tween& time(float seconds) { time_ = seconds; speed_.reset(); return *this; }
    Tween& delay(float seconds) { delay_ = seconds; return *this; }
    Tween& local(bool on = true) { local_ = on; return *this; }
    Tween& ease(Ease e) { ease_ = e; return *this; }
    Tween& loop(LoopType l) { loop_ = l; return *this; }
    // Runs on real frame time, whatever the time scale: a dialog slides in while play is
    // paused at time scale 0.
    Tween& unscaled(bool on = true) { unscaled_ = on; return *this; }
    // Calls `method` on the behaviours of `object` when the tween completes (never for loops).
    Tween& onComplete(GameObject* object, std::string method) {
        callbackTarget_ = object; callback_ = std::move(method); return *this;
    }

    GameObject* target() const { return target_; }
    TweenKind kind() const { return kind_; }
    bool started() const { return started_; }
    float duration() const { return duration_; }

private:
    friend class TweenRunner;
    Vec3 read() const;
    void write(Vec3 v) const;

    GameObject* target_;
    TweenKind kind_;
    std::optional<float> to_[3];
    std::optional<float> speed_;
    std::optional<float> time_{1.0f};
    double delay_ = 0;
    bool local_ = false;
    Ease ease_ = Ease::Linear;
    LoopType loop_ = LoopType::None;
    bool unscaled_ = false;
    GameObject* callbackTarget_ = nullptr;
    std::string callback_;

    bool started_ = false, paused_ = false, dead_ = false;
    double clock_ = 0;  // double: a float sum of frame times falls short of the duration
    float duration_ = 0;
    Vec3 from_, goal_;
};

// Runs every tween of a world, on scaled game time unless a tween asks for real time.
class TweenRunner {
public:
    explicit TweenRunner(World& world) : world_(world) {}

    Tween& move(GameObject* o) { return add(o, TweenKind::Move); }
    Tween& scale(GameObject* o) { return add(o, TweenKind::Scale); }
    Tween& rotate(GameObject* o) { return add(o, TweenKind::Rotate); }

    void stop(GameObject* o);
    void pause(GameObject* o);
    void resume(GameObject* o);
    bool hasTween(const GameObject* o) const;
    bool hasTween(const GameObject* o, TweenKind kind) const;
    int count() const;

    // One frame: `dt` scaled seconds, `unscaledDt` real ones.
    void update(float dt, float unscaledDt);
    // Drops tweens whose objects are gone (called at the end of a frame).
    void forgetDestroyed();
    void clear();

private:
    Tween& add(GameObject* o, TweenKind k);
    void begin(Tween& t);
    // Drops the tweens `gone` says, and their places in running_.
    template <class F> void drop(F gone);

    World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    // The started tween of each object and kind, so a new one replaces it without a search.
    std::map<std::pair<const GameObject*, TweenKind>, Tween*> running_;
};

}  // namespace eng
