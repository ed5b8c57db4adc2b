#include "game/core/station/next_touch_hand.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/input/button.h"
#include "engine/input/touch_pad.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_dump.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "game/core/station/pulse_registry.h"
#include "game/core/tool/tool_drag.h"

namespace game {
namespace {

// Like the board's hand: a little right of the middle, its fingertip just over the top edge.
constexpr float kRight = 0.05f;
constexpr float kAboveTop = 0.42f;
// Where the hand's object stands for its fingertip to rest on a point.
constexpr float kTipAbove = 0.5f;
// The half height taken for a target that has neither a sprite nor a collider.
constexpr float kBareHalfHeight = 0.3f;
// Smaller than this on either axis, a thing has shrunk out of the child's reach.
constexpr float kShrunk = 0.2f;
// The drag shown: a rest at the tool, the slide to its spot, a rest there, over again.
constexpr float kRestAtTool = 0.5f, kSlide = 1.1f, kRestAtSpot = 0.6f;
// The swipe shown over a touch pad, from its middle this far to either side.
constexpr float kSwipeHalf = 1.2f;
// The ghost of the part at its spot: the part's own art, dimmed and faint.
constexpr eng::Color kGhost{0.2f, 0.25f, 0.4f, 0.35f};

float halfHeight(eng::GameObject& o) {
    float h = 2 * kBareHalfHeight;
    if (const auto* s = o.get<eng::SpriteRenderer>()) h = s->size.y;
    else if (const auto* c = o.get<eng::BoxCollider>()) h = c->size.y;
    return h * std::abs(o.worldScale().y) / 2;
}

int sortingOrderOf(eng::GameObject& o) {
    const auto* s = o.get<eng::SpriteRenderer>();
    return s ? s->sortingOrder : 0;
}

bool within(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

const eng::BoxCollider* ownCollider(eng::GameObject& o) {
    const auto* c = o.get<eng::BoxCollider>();
    return c && c->enabled() && !c->destroyed() ? c : nullptr;
}

void raiseToHintLayer(eng::GameObject* hand) {
    if (auto* s = hand ? hand->get<eng::SpriteRenderer>() : nullptr)
        s->sortingOrder = std::max(s->sortingOrder, NextTouchHand::kHintLayer);
}

}  // namespace

void NextTouchHand::start() {
    raiseToHintLayer(Hand);
    raiseToHintLayer(BoardHand);
    nextBtn_ = tryFind("NextBtn");
    spot_ = world().createObject("HintSpot");
    spot_->add<eng::SpriteRenderer>();
    spot_->setActive(false);
}

void NextTouchHand::stepFrame(const eng::Time& time) {
    if (!live() || !Hand || !started()) return;
    if (eng::GameObject* held = world().input().pressed(); held && held->get<eng::TouchPad>() &&
                                                          std::find(swiped_.begin(), swiped_.end(), held) == swiped_.end())
        swiped_.push_back(held);
    eng::GameObject* target = nextTarget();
    if (target && ((BoardHand && BoardHand->activeInTree()) || world().input().pressed() == target)) target = nullptr;
    if (target != target_) dragClock_ = 0;
    target_ = target;
    bool ghost = false;
    if (target) {
        eng::Vec3 at = showDrag(*target, time.deltaTime, ghost);
        gameObject()->setPosition({at.x, at.y, gameObject()->position().z});
    }
    if (Hand->activeSelf() != bool(target)) Hand->setActive(bool(target));
    if (spot_ && spot_->activeSelf() != ghost) spot_->setActive(ghost);
}

void NextTouchHand::forgetDestroyed() {
    if (target_ && target_->destroyed()) target_ = nullptr;
    if (nextBtn_ && nextBtn_->destroyed()) nextBtn_ = nullptr;
    if (spot_ && spot_->destroyed()) spot_ = nullptr;
    std::erase_if(swiped_, [](const eng::GameObject* o) { return o->destroyed(); });
}

void NextTouchHand::describe(eng::ObjectDump& d) const {
    eng::Behaviour::describe(d);
    if (target_ && Hand && Hand->activeSelf()) d.set("pointsAt", std::string_view(target_->path()));
}

eng::GameObject* NextTouchHand::nextTarget() const {
    if (nextBtn_ && !nextBtn_->destroyed() && nextBtn_->activeInTree()) {
        const auto* next = nextBtn_->get<eng::Button>();
        if (next && next->enabled() && touchableHere(*nextBtn_)) return nextBtn_;
    }
    if (eng::GameObject* pulse = PulseRegistry::of(world()).first([this](eng::GameObject& o) { return touchableHere(o); }))
        return pulse;
    return padOrButton();
}

bool NextTouchHand::padOrButtonPart(const eng::GameObject& o) {
    for (const auto& c : o.components())
        if (c->kind() == eng::PartKind::Button ||
            (c->kind() == eng::PartKind::Behaviour && dynamic_cast<const eng::TouchPad*>(c.get())))
            return true;
    return false;
}

eng::GameObject* NextTouchHand::padOrButton() const {
    std::vector<eng::GameObject*>& pads = pads_;
    std::vector<std::pair<int, eng::GameObject*>>& buttons = buttons_;
    pads.clear();
    buttons.clear();
    for (eng::GameObject* o : padsAndButtons_.objects(world())) {
        if (!eng::HierarchyIndex::reached(*o)) continue;
        // The object's first sprite, touch pad and button in one pass over its parts.
        const eng::SpriteRenderer* sprite = nullptr;
        const eng::TouchPad* pad = nullptr;
        const eng::Button* button = nullptr;
        for (const auto& c : o->components()) {
            if (c->destroyed()) continue;
            if (!sprite && c->kind() == eng::PartKind::Sprite) sprite = static_cast<const eng::SpriteRenderer*>(c.get());
            else if (!button && c->kind() == eng::PartKind::Button) button = static_cast<const eng::Button*>(c.get());
            else if (!pad && c->kind() == eng::PartKind::Behaviour) pad = dynamic_cast<const eng::TouchPad*>(c.get());
        }
        if (const int order = sprite ? sprite->sortingOrder : 0; order < kHintLayer) {
            if (pad && pad->live() && std::find(swiped_.begin(), swiped_.end(), o) == swiped_.end()) pads.push_back(o);
            else if (button && button->enabled()) buttons.emplace_back(order, o);
        }
    }
    for (eng::GameObject* pad : pads)
        if (touchableHere(*pad)) return pad;
    // The one drawn on top first: the highest order, and later in the hierarchy on a tie.
    std::stable_sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (touchableHere(*it->second)) return it->second;
    return nullptr;
}

bool NextTouchHand::touchableHere(eng::GameObject& o) const {
    eng::Vec3 scale = o.worldScale();
    if (std::abs(scale.x) < kShrunk || std::abs(scale.y) < kShrunk) return false;
    const eng::BoxCollider* own = ownCollider(o);
    eng::Vec3 at = o.position();
    if (own) {
        eng::BoxCollider::Box box = own->worldBox();
        at = {(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, at.z};
    }
    const eng::Camera& view = world().camera();
    if (!view.insideViewport(view.worldToScreen(at))) return false;
    const eng::BoxCollider* top = world().input().hit(at);
    if (!top || within(top->gameObject(), &o)) return true;
    // Another collider would take the finger there; a thing with none of its own is covered
    // only by what is drawn above it.
    return !own && sortingOrderOf(*top->gameObject()) <= sortingOrderOf(o);
}

eng::Vec3 NextTouchHand::standOver(eng::GameObject& target) const {
    eng::Vec3 p = target.position();
    return {p.x + kRight, p.y + halfHeight(target) + kAboveTop, 0};
}

eng::Vec3 NextTouchHand::showDrag(eng::GameObject& target, float dt, bool& ghost) {
    eng::Vec3 over = standOver(target);
    const auto* tool = target.get<ToolDrag>();
    std::optional<ToolDrag::DragGoal> goal;
    if (tool && tool->live()) goal = tool->dragGoal();
    if (target.get<eng::TouchPad>()) {
        eng::Vec3 mid = target.position();
        over = {mid.x - kSwipeHalf + kRight, mid.y + kTipAbove, 0};
        goal = ToolDrag::DragGoal{{mid.x + kSwipeHalf, mid.y, 0}};
    }
    if (!goal) {
        dragClock_ = 0;
        return over;
    }
    if (spot_ && goal->placeholder) {
        ghost = true;
        auto& part = spot_->sprite();
        const auto* shown = goal->placeholder->get<eng::SpriteRenderer>();
        part.art = shown ? shown->art : std::string{};
        part.size = shown ? shown->size : eng::Vec2{};
        part.flipX = shown && shown->flipX;
        part.sortingOrder = kHintLayer - 1;
        part.setColor(kGhost);
        spot_->setPosition(goal->placeholder->position());
        spot_->setLocalScale(goal->placeholder->worldScale());
        spot_->setRotationZ(goal->placeholder->rotationZ());
    }
    dragClock_ = std::fmod(dragClock_ + dt, kRestAtTool + kSlide + kRestAtSpot);
    float u = std::clamp((dragClock_ - kRestAtTool) / kSlide, 0.0f, 1.0f);
    float k = eng::ease(eng::Ease::EaseInOutSine, u);
    eng::Vec3 to{goal->point.x + kRight, goal->point.y + kTipAbove, 0};
    return over + (to - over) * k;
}

}  // namespace game
