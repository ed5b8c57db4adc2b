#pragma once
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/hierarchy_index.h"

namespace game {

// The hint hand over what the player should touch next, the first of: the Next button once
// the station is done and it has come into view; the earliest thing still pulsing "touch me
// next"; a touch pad not yet swiped (the paint wheel); the enabled button drawn on top (a
// bar of choices). Each only where the child can touch it: in view, not shrunk to nothing,
// not under something else that would take the finger, and below the hint layer (what is
// drawn above it, a grown-ups' dialog or an ad, brings its own buttons). The hand follows
// its target as it slides; a tool that has to be taken somewhere gets a hand that shows the
// drag, from the tool to its spot, and the spot a faint ghost of the part; a touch pad gets
// a hand that swipes across it. The hand hides when there
// is nothing to touch, while the board's own hand shows (one hand at a time) and while the
// finger holds what it points at. `Hand` is the hand itself, a child that bobs on its own;
// the behaviour's object only moves. The hand has no collider, so every press goes through
// it to what lies below, and it draws in the hint layer, above every close-up.
class NextTouchHand : public eng::Behaviour {
public:
    // Above every scene's furniture and close-ups, below a tool in the finger (50) and the
    // bursts (60).
    static constexpr int kHintLayer = 49;

    eng::GameObject* Hand = nullptr;
    eng::GameObject* BoardHand = nullptr;

    void start() override;
    // It places the hand after the frame's tweens, so it never trails a sliding target.
    unsigned hooks() const override { return Steps | ForgetsDestroyed; }
    void stepFrame(const eng::Time& time) override;
    void forgetDestroyed() override;
    // Adds `pointsAt`, the path of what the hand points at, to the dump while it shows.
    void describe(eng::ObjectDump& d) const override;

    // What the hand points at now, or nullptr.
    eng::GameObject* target() const { return target_; }
    // The ghost of the part at a placement tool's spot, made at start.
    eng::GameObject* spot() const { return spot_; }

private:
    eng::GameObject* nextTarget() const;
    // The touch pad not yet swiped, else the topmost enabled button, that the child can touch.
    eng::GameObject* padOrButton() const;
    bool touchableHere(eng::GameObject& o) const;
    eng::Vec3 standOver(eng::GameObject& target) const;
    // Where the hand stands this frame; `ghost`: the part's spot is shown.
    eng::Vec3 showDrag(eng::GameObject& target, float dt, bool& ghost);

    // The objects with a touch pad or a button, kept while the hierarchy stays the same:
    // the hand asks every frame.
    mutable eng::HierarchyIndex padsAndButtons_{padOrButtonPart};
    static bool padOrButtonPart(const eng::GameObject& o);
    mutable std::vector<eng::GameObject*> pads_;
    mutable std::vector<std::pair<int, eng::GameObject*>> buttons_;
    eng::GameObject* nextBtn_ = nullptr;
    std::vector<const eng::GameObject*> swiped_;  // touch pads the finger has pressed
    eng::GameObject* spot_ = nullptr;
    eng::GameObject* target_ = nullptr;
    float dragClock_ = 0;  // game seconds since the hand began showing this target's drag
};

}  // namespace game
