#include "engine/input/touch_answers.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A picture this much of the view on both axes is a backdrop: it stays still.
constexpr float kBackdropShare = 0.6f;
// Fainter than this, a picture does not show.
constexpr float kShows = 0.05f;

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
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (o->destroyed() || !o->activeSelf()) return;
        const auto* s = o->get<SpriteRenderer>();
        if (s && s->enabled() && !s->destroyed() && !s->beyondView && !s->art.empty() && s->color.a > kShows &&
            s->sortingOrder >= fromOrder) {
            Vec3 p = o->position(), k = o->worldScale();
            float w = std::abs(s->size.x * k.x), h = std::abs(s->size.y * k.y);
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

}  // namespace

void TouchAnswers::answerAs(std::string group, Answer answer) {
    groups_.push_back({std::move(group), std::move(answer)});
}

void TouchAnswers::pressed(World& world, Vec3 at, GameObject* hit) {
    GameObject* answerer = nullptr;
    const Answer* answer = nullptr;
    if (const auto* b = hit ? hit->get<Button>() : nullptr; b && !b->enabled()) {
        answerer = hit;
        answer = &locked;
    } else if (GameObject* drawn = topDrawnAt(world, at, hit ? sortingOrderOf(hit) : INT_MIN)) {
        answerer = drawn;
        answer = &scenery;
        for (GameObject* o = drawn; o && answer == &scenery; o = o->parent())
            for (const Group& g : groups_)
                if (o->name() == g.name) {
                    answerer = o;
                    answer = &g.answer;
                    break;
                }
    }
    if (!answerer) return;
    std::erase_if(answers_, [answerer](const Running& r) { return r.object == answerer; });
    answers_.push_back({answerer, answer->motion, 0});
    play(world, *answer);
}

void TouchAnswers::play(World& world, const Answer& answer) {
    if (answer.sound.empty()) return;
    auto it = std::find_if(players_.begin(), players_.end(), [&](GameObject* p) { return p->name() == answer.sound; });
    if (it == players_.end()) {
        if (!root_) {
            root_ = world.createObject("TouchAnswers");
            root_->keepAcrossLoads();
        }
        GameObject* player = world.createObject(answer.sound, root_);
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
        case Motion::Bounce: {
            // A hop, a squash on landing, a little hop again.
            d.shift.y = u < 0.6f ? 0.3f * std::sin(kPi * u / 0.6f) : 0.06f * std::sin(kPi * (u - 0.6f) / 0.4f);
            float squash = 0.07f * std::sin(2 * kPi * u) * fade;
            d.scale = {1 - squash, 1 + squash};
            break;
        }
        case Motion::Jiggle:
            d.shift.x = 0.09f * std::sin(6 * kPi * u) * fade;
            break;
        case Motion::Wobble: {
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
}

}  // namespace eng
