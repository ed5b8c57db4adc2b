#pragma once
#include "engine/scene/behaviour.h"
#include "engine/scene/game_object.h"
#include "engine/tween/ease.h"

namespace game {

// A looping ping-pong grow of 0.05 on x and y from the scale the object has when the
// effect starts. The tween belongs to the tween runner, not to the behaviour: it runs
// until the object's tweens are stopped, and pausing the object's tweens freezes it.
class ScalePulse : public eng::Behaviour {
public:
    void start() override;

protected:
    ScalePulse(float seconds, eng::Ease ease) : seconds_(seconds), ease_(ease) {}

private:
    float seconds_;
    eng::Ease ease_;
};

// The pulse that marks what the player should touch next. While live it is on the world's
// `PulseRegistry`, which the next-touch hand reads.
class ScaleBtnEffect : public ScalePulse {
public:
    ScaleBtnEffect() : ScalePulse(0.5f, eng::Ease::EaseOutElastic) {}
    // Still pulsing: not yet started, or its grow still runs (paused counts). A tool whose
    // tweens were stopped keeps the behaviour but no longer pulses.
    bool pulsing() const;
    void whenEnabled() override;
    void whenDisabled() override;
};

// The slower selection pulse that scenes put on tool objects.
class selectEffect : public ScalePulse {
public:
    selectEffect() : ScalePulse(0.7f, eng::Ease::EaseInOutSine) {}
};

// A wobble to 7 degrees and back, forever.
class ButtonEffect : public eng::Behaviour {
public:
    void start() override;
};

// Removes a marking effect: destroys the behaviour and stops the object's tweens, which
// leaves the object at whatever scale or angle the effect had reached.
void removeEffect(eng::GameObject* object, eng::Behaviour* effect);
template <class Effect> void removeEffect(eng::GameObject* object) { removeEffect(object, object->get<Effect>()); }
inline void removePulse(eng::GameObject* object) { removeEffect<ScaleBtnEffect>(object); }

// Enables the object's button and makes it pulse.
void armButton(eng::GameObject* button);

}  // namespace game
