/*
 * Answers presses that nothing can use. pressed picks an object and an Answer, starts the motion,
 * plays the sound and, for a disabled button, sends a hand towards another object. step ages the
 * motions and the hand; drawnAt turns an age into a drawn offset and scale without touching the
 * object. Players and hand are made on first use under one root object, and forget drops the
 * pointers to whichever of them goes away.
 */
#include "engine/input/touch_answers.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A picture this much of the view on both axes is a backdrop: it stays still.
constexpr float kBackdropShare = 0.6f;
// Fainter than this, a picture does not show.
constexpr float kShows = 0.05f;

// The same ranking as the pointer router's, so the order of a collider's object can serve as the
// lower limit in topDrawnAt.
int sortingOrderOf(const GameObject* o) {
    if (const auto* s = o->get<SpriteRenderer>()) return s->sortingOrder;
    if (const auto* t = o->get<TextLabel>()) return t->sortingOrder;
    return 0;
}

// The thing drawn on top at a world point, among pictures at `fromOrder` or above.
GameObject* topDrawnAt(World& world, Vec3 at, int fromOrder) {
    const Camera& view = world.camera();
    const float viewW = 2 * view.halfHeight * view.aspect, viewH = 2 * view.halfHeight;
    GameObject* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0;
    // The lambda receives itself as `self`, because it cannot call itself by name.
    auto visit = [&](auto& self, GameObject* o) -> void {
        // Returning here skips the children too, so an inactive or destroyed object hides its
        // whole branch.
        if (o->destroyed() || !o->activeSelf()) return;
        const auto* s = o->get<SpriteRenderer>();
        if (s && s->enabled() && !s->destroyed() && !s->beyondView && !s->art.empty() && s->color.a > kShows &&
            s->sortingOrder >= fromOrder) {
            Vec3 p = o->position(), k = o->worldScale();
            float w = std::abs(s->size.x * k.x), h = std::abs(s->size.y * k.y);
            // Both axes must be large: in a view 20 by 10 a picture of 13 by 7 is a backdrop,
            // while one of 20 by 5 is not.
            bool backdrop = w >= kBackdropShare * viewW && h >= kBackdropShare * viewH;
            if (!backdrop && std::abs(at.x - p.x) < w / 2 && std::abs(at.y - p.y) < h / 2 &&
                (!best || s->sortingOrder > bestOrder || (s->sortingOrder == bestOrder && p.z <= bestZ))) {
                best = o;
                bestOrder = s->sortingOrder;
                bestZ = p.z;
            }
        }
        for (GameObject* child : o->children()) self(self, child);
    };
    for (GameObject* root : world.roots()) visit(visit, root);
    return best;
}

// The middle of a thing's top edge, by its picture, else its collider.
Vec3 topOf(const GameObject& o) {
    float h = 0;
    if (const auto* s = o.get<SpriteRenderer>()) h = s->size.y;
    else if (const auto* c = o.get<BoxCollider>()) h = c->size.y;
    // A picture 2 high at scale 1.5 and y = 1 has its top at 2.5. With neither picture nor
    // collider the height is 0 and the position itself is used.
    Vec3 p = o.position();
    return {p.x, p.y + h * std::abs(o.worldScale().y) / 2, 0};
}

}  // namespace

void TouchAnswers::answerAs(std::string group, Answer answer) {
    // Groups are tried in the order they were added, so the first answer given for a name is the
    // one used.
    groups_.push_back({std::move(group), std::move(answer)});
}

void TouchAnswers::pressed(World& world, Vec3 at, GameObject* hit) {
    GameObject* answerer = nullptr;
    const Answer* answer = nullptr;
    // A disabled button answers for itself. Otherwise the topmost picture does, looked for from
    // the order of the hit object upwards, or among all orders when no collider was hit.
    if (const auto* b = hit ? hit->get<Button>() : nullptr; b && !b->enabled()) {
        answerer = hit;
        answer = &locked;
    } else if (GameObject* drawn = topDrawnAt(world, at, hit ? sortingOrderOf(hit) : INT_MIN)) {
        answerer = drawn;
        answer = &scenery;
        // Climbs from the picture towards the root and stops at the nearest ancestor whose name is
        // a group; that ancestor then moves as a whole.
        for (GameObject* o = drawn; o && answer == &scenery; o = o->parent())
            for (const Group& g : groups_)
                if (o->name() == g.name) {
                    answerer = o;
                    answer = &g.answer;
                    break;
                }
    }
    if (!answerer) return;
    // A new press restarts the motion, and one entry an object lets runningOn stop at the first
    // match.
    std::erase_if(answers_, [answerer](const Running& r) { return r.object == answerer; });
    answers_.push_back({answerer, answer->motion, 0});
    play(world, *answer);
    // Compares addresses, so only the disabled-button case above leads to the hand, whatever the
    // answers contain.
    if (answer == &locked) point(world, answerer);
}

GameObject* TouchAnswers::root(World& world) {
    if (!root_) {
        root_ = world.createObject("TouchAnswers");
        root_->keepAcrossLoads();
    }
    return root_;
}

void TouchAnswers::point(World& world, GameObject* from) {
    if (pointer.art.empty() || !pointer.rightOne) return;
    GameObject* to = pointer.rightOne(world);
    // No hand when there is nothing to show, or when it would point at the very button that was
    // pressed.
    if (!to || to == from) return;
    if (!hand_) {
        hand_ = world.createObject("PointHand", root(world));
        auto* s = hand_->add<SpriteRenderer>();
        s->art = pointer.art;
        s->size = pointer.size;
        s->sortingOrder = pointer.order;
    }
    pointTo_ = to;
    // The start is fixed at the press, while the goal is read anew in each step, so the hand
    // follows a target that moves.
    pointFrom_ = topOf(*from);
    pointAge_ = 0;
    stepPoint(0);
    hand_->setActive(true);
}

void TouchAnswers::stepPoint(float unscaledDt) {
    if (!pointTo_ || !hand_) return;
    pointAge_ += unscaledDt;
    // Ends after 1.4 seconds in all, or sooner if the target stops being active.
    if (pointAge_ >= kPointSeconds || !pointTo_->activeInTree()) return endPoint();
    // Stays 0 during the rest of 0.25 s; at age 0.55 it is (0.55 - 0.25) / 0.6 = 0.5, half the
    // slide time.
    const float u = std::clamp((pointAge_ - kPointRest) / kPointSlide, 0.0f, 1.0f);
    Vec3 tip = pointFrom_ + (topOf(*pointTo_) - pointFrom_) * ease(Ease::EaseInOutSine, u);
    // Two little taps on the right one once there.
    const float taps = std::clamp((pointAge_ - kPointRest - kPointSlide) / kPointTaps, 0.0f, 1.0f);
    // One full sine wave, squared below so that both halves press downwards: two dips of 0.1, at a
    // quarter and three quarters of the taps.
    const float dip = std::sin(2 * kPi * taps);
    tip.y -= 0.1f * dip * dip;
    // Moves the picture's centre back by the fingertip's offset, so that the fingertip and not the
    // centre lands on the point.
    hand_->setPosition({tip.x - pointer.tip.x, tip.y - pointer.tip.y, 0});
}

void TouchAnswers::endPoint() {
    // A null target is what stops stepPoint; the hand is only hidden and serves the next point.
    pointTo_ = nullptr;
    if (hand_) hand_->setActive(false);
}

const GameObject* TouchAnswers::pointsAt(const GameObject* o) const {
    // The null test keeps a null `o` from matching a hand that has not been made yet.
    return o && o == hand_ ? pointTo_ : nullptr;
}

void TouchAnswers::play(World& world, const Answer& answer) {
    if (answer.sound.empty()) return;
    // The player's name is its sound, which is the key here. Answers that share a sound share a
    // player, at the volume of the one that played first.
    auto it = std::find_if(players_.begin(), players_.end(), [&](GameObject* p) { return p->name() == answer.sound; });
    if (it == players_.end()) {
        GameObject* player = world.createObject(answer.sound, root(world));
        auto* a = player->add<AudioSource>();
        a->sound = answer.sound;
        a->volume = answer.volume;
        it = players_.insert(players_.end(), player);
    }
    (*it)->audio().play();
}

void TouchAnswers::step(float unscaledDt) {
    for (Running& r : answers_) r.age += unscaledDt;
    std::erase_if(answers_, [](const Running& r) { return r.age >= kSeconds; });
    stepPoint(unscaledDt);
}

const TouchAnswers::Running* TouchAnswers::runningOn(const GameObject* o) const {
    for (const Running& r : answers_)
        if (r.object == o) return &r;
    return nullptr;
}

TouchAnswers::Drawn TouchAnswers::drawnAt(const GameObject* o) const {
    const Running* r = runningOn(o);
    if (!r) return {};
    const float u = std::clamp(r->age / kSeconds, 0.0f, 1.0f), fade = 1 - u;
    Drawn d;
    switch (r->motion) {
        // The first hop lasts until u = 0.6 and peaks at 0.3, the second peaks at 0.06 at u = 0.8.
        // Both are 0 where they meet, so the picture does not jump.
        case Motion::Bounce: {
            // A hop, a squash on landing, a little hop again.
            d.shift.y = u < 0.6f ? 0.3f * std::sin(kPi * u / 0.6f) : 0.06f * std::sin(kPi * (u - 0.6f) / 0.4f);
            // Narrow and tall in the first half, wide and flat in the second: at u = 0.25 the
            // scale is 0.9475 by 1.0525.
            float squash = 0.07f * std::sin(2 * kPi * u) * fade;
            d.scale = {1 - squash, 1 + squash};
            break;
        }
        case Motion::Jiggle:
            // Three full swings sideways, fading to nothing, so the picture ends at its own place.
            d.shift.x = 0.09f * std::sin(6 * kPi * u) * fade;
            break;
        case Motion::Wobble: {
            // Two full waves with width and height opposed: at u = 0.125 the scale is 1.0875 by
            // 0.9125.
            float jelly = 0.1f * std::sin(4 * kPi * u) * fade;
            d.scale = {1 + jelly, 1 - jelly};
            break;
        }
    }
    return d;
}

std::string_view TouchAnswers::answering(const GameObject* o) const {
    const Running* r = runningOn(o);
    if (!r) return {};
    switch (r->motion) {
        case Motion::Bounce: return "bounce";
        case Motion::Jiggle: return "jiggle";
        case Motion::Wobble: return "wobble";
    }
    return {};
}

void TouchAnswers::forget(const GameObject* o) {
    std::erase_if(answers_, [o](const Running& r) { return r.object == o; });
    std::erase(players_, o);
    if (root_ == o) root_ = nullptr;
    // Hides the hand with its target, so no later step reads the position of an object that is
    // gone.
    if (pointTo_ == o) endPoint();
    if (hand_ == o) hand_ = pointTo_ = nullptr;
}

}  // namespace eng
