/*
 * Animates position, scale and rotation of game objects. add queues a tween that its caller goes
 * on configuring; update counts down the delay, lets begin fix the start, goal and duration, then
 * writes an eased value each frame until the end. Tweens are ended by setting dead_, and drop
 * later frees them together with their entry in running_, which holds plain pointers into tweens_.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// Frame times are floats; a delay or duration is reached when it is within this of the clock.
constexpr double kTimeSlack = 1e-5;

}  // namespace

Vec3 Tween::read() const {
    switch (kind_) {
        case TweenKind::Move: return local_ ? target_->localPosition() : target_->position();
        case TweenKind::Scale: return target_->localScale();
        case TweenKind::Rotate: return target_->localEulerAngles();
    }
    return {};
}

void Tween::write(Vec3 tweened) const {
    // Only the axes this tween names: other code may move the rest meanwhile.
    Vec3 v = read();
    float* out[3] = {&v.x, &v.y, &v.z};
    const float in[3] = {tweened.x, tweened.y, tweened.z};
    for (int i = 0; i < 3; ++i)
        if (to_[i]) *out[i] = in[i];
    switch (kind_) {
        case TweenKind::Move:
            if (local_) target_->setLocalPosition(v); else target_->setPosition(v);
            break;
        case TweenKind::Scale: target_->setLocalScale(v); break;
        case TweenKind::Rotate: target_->setLocalEulerAngles(v); break;
    }
}

Tween& TweenRunner::add(GameObject* o, TweenKind k) {
    // Held by unique_ptr so that the returned reference survives growth of the vector while the
    // caller sets options, or while update is calling back.
    tweens_.push_back(std::make_unique<Tween>(o, k));
    // A tween on the stand-in of a missing object would wait forever: it is dropped.
    if (o->missing()) tweens_.back()->dead_ = true;
    return *tweens_.back();
}

void TweenRunner::begin(Tween& t) {
    t.started_ = true;
    t.from_ = t.read();
    // Axes without a target keep their start value, so they add nothing to the distance used for
    // speed.
    t.goal_ = t.from_;
    float* goal[3] = {&t.goal_.x, &t.goal_.y, &t.goal_.z};
    for (int i = 0; i < 3; ++i)
        if (t.to_[i]) *goal[i] = *t.to_[i];
    if (t.speed_) {
        float dist = distance(t.from_, t.goal_);
        // Going from x = 1 to x = 7 at speed 2 takes 3 seconds. A speed of zero or less gives
        // duration 0, which update treats as a jump to the goal.
        t.duration_ = *t.speed_ > 0 ? dist / *t.speed_ : 0;
    } else {
        t.duration_ = std::max(0.f, t.time_.value_or(0));
    }
    // The older tween is replaced here, at the start, and not when the new one is requested: it
    // runs on through the new one's delay. Being marked dead, it does not call its completion
    // method.
    Tween*& running = running_[{t.target_, t.kind_}];
    if (running && running != &t) running->dead_ = true;
    running = &t;
}

template <class F> void TweenRunner::drop(F gone) {
    std::erase_if(tweens_, [&](const auto& t) {
        if (!gone(*t)) return false;
        // A replaced tween's key already belongs to its successor, so the entry goes only if it
        // still points at this tween.
        if (auto it = running_.find({t->target_, t->kind_}); it != running_.end() && it->second == t.get())
            running_.erase(it);
        return true;
    });
}

void TweenRunner::update(float scaledDt, float unscaledDt) {
    // Callbacks may add tweens; those wait for the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        const double dt = t.unscaled_ ? unscaledDt : scaledDt;
        // A paused clock holds its tweens, even one with nothing to do.
        if (dt <= 0 || t.dead_ || t.paused_ || t.target_->destroyed() || !t.target_->activeInTree()) continue;
        if (!t.started_) {
            t.delay_ -= dt;
            if (t.delay_ > kTimeSlack) continue;
            // Time beyond the delay counts towards the animation. A delay of 0.05 with frames of
            // 0.02 ends in the third frame with the clock at 0.01.
            double overshoot = std::max(0.0, -t.delay_);
            begin(t);
            t.clock_ = overshoot;
        } else {
            t.clock_ += dt;
        }
        // Handled first because the phase below divides by the duration. A looping tween with no
        // duration stays alive and writes its goal each frame.
        if (t.duration_ <= 0) {
            t.write(t.goal_);
            if (t.loop_ == LoopType::None) t.dead_ = true;
        } else if (t.loop_ == LoopType::None && t.clock_ >= t.duration_ - kTimeSlack) {
            t.write(t.goal_);
            t.dead_ = true;
        } else {
            float phase = float(t.clock_ / t.duration_);
            float p;
            if (t.loop_ == LoopType::PingPong) {
                // With a duration of 2, clock 3 is phase 1.5: m = 1.5 lies on the way back and
                // eases 0.5. At clock 5 the phase is 2.5, so m = 0.5 runs forward again.
                float m = std::fmod(phase, 2.f);
                p = m <= 1 ? ease(t.ease_, m) : ease(t.ease_, 2 - m);
            } else if (t.loop_ == LoopType::Loop) {
                p = ease(t.ease_, std::fmod(phase, 1.f));
            } else {
                p = ease(t.ease_, phase);
            }
            // p may leave the range 0 to 1 on curves that overshoot, which carries the value past
            // the goal.
            t.write(t.from_ + (t.goal_ - t.from_) * p);
        }
        // Tweens already dead were skipped above, so only one that finished in this pass gets
        // here. The goal has been written before the callback runs.
        if (t.dead_ && t.loop_ == LoopType::None && t.callbackTarget_ && !t.callback_.empty())
            world_.callMethod(t.callbackTarget_, t.callback_);
    }
    drop([](const Tween& t) { return t.dead_; });
}

void TweenRunner::stop(GameObject* o) {
    // Only marks: the object stays where the tween left it, and the memory is freed by the next
    // drop, so update's loop is not disturbed.
    for (auto& t : tweens_)
        if (t->target_ == o) t->dead_ = true;
}

void TweenRunner::pause(GameObject* o) {
    for (auto& t : tweens_)
        if (t->target_ == o) t->paused_ = true;
}

void TweenRunner::resume(GameObject* o) {
    for (auto& t : tweens_)
        if (t->target_ == o) t->paused_ = false;
}

bool TweenRunner::hasTween(const GameObject* o) const {
    // Tweens that are paused or still waiting out their delay count as well.
    return std::any_of(tweens_.begin(), tweens_.end(), [o](const auto& t) { return !t->dead_ && t->target_ == o; });
}

bool TweenRunner::hasTween(const GameObject* o, TweenKind kind) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [o, kind](const auto& t) { return !t->dead_ && t->target_ == o && t->kind_ == kind; });
}

int TweenRunner::count() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead_; }));
}

void TweenRunner::forgetDestroyed() {
    // Reads the target objects, so it has to run before destroyed ones are freed.
    drop([](const Tween& t) { return t.dead_ || t.target_->destroyed(); });
    // The callback's object may go before the tween ends; it is freed after this.
    for (auto& t : tweens_)
        if (t->callbackTarget_ && t->callbackTarget_->destroyed()) t->callbackTarget_ = nullptr;
}

void TweenRunner::clear() {
    tweens_.clear();
    running_.clear();
}

}  // namespace eng
