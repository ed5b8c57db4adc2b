#include "game/frontend/touch_answers.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/station/next_touch_hand.h"

namespace game {

void installTouchAnswers(eng::World& world) {
    using Motion = eng::TouchAnswers::Motion;
    eng::TouchAnswers& answers = world.input().touchAnswers();
    answers.locked = {"nope", Motion::Jiggle, 0.6f};
    answers.scenery = {"boing", Motion::Wobble, 0.5f};
    // Every scene keeps the car it shows, with what covers it (dirt, foam), under "Cars".
    answers.answerAs("Cars", {"honk", Motion::Bounce, 0.7f});
    // A locked tool's jiggle is followed by a hand like the hint's, from it to what the
    // station's hint points at now.
    answers.pointer = {"hint_hand.svg", {0.9f, 1.1f}, {-0.05f, -0.5f}, NextTouchHand::kHintLayer,
                       [](eng::World& w) -> eng::GameObject* {
                           eng::GameObject* hint = w.tryFind("NextHint");
                           const auto* hand = hint ? hint->get<NextTouchHand>() : nullptr;
                           return hand ? hand->target() : nullptr;
                       }};
}

}  // namespace game
