#pragma once
#include "engine/scene/behaviour.h"

namespace game {

// The hint hand over what the player should touch next: it stands over the earliest thing
// in view still carrying the "touch me next" pulse, follows it as it slides, and hides when
// nothing in view pulses, while the board's own hand shows (one hand at a time) and while the
// finger holds the thing it points at. `Hand` is the hand itself, a child that bobs on its
// own; the behaviour's object only moves. The hand has no collider, so every press goes
// through it to what lies below.
class NextTouchHand : public eng::Behaviour {
public:
    eng::GameObject* Hand = nullptr;
    eng::GameObject* BoardHand = nullptr;

    // It places the hand after the frame's tweens, so it never trails a sliding target.
    unsigned hooks() const override { return Steps; }
    void stepFrame(const eng::Time&) override;

private:
    void standOver(eng::GameObject* target);
};

}  // namespace game
