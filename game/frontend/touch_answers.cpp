#include "game/frontend/touch_answers.h"

#include "engine/scene/world.h"

namespace game {

void installTouchAnswers(eng::World& world) {
    using Motion = eng::TouchAnswers::Motion;
    eng::TouchAnswers& answers = world.input().touchAnswers();
    answers.locked = {"nope", Motion::Jiggle, 0.6f};
    answers.scenery = {"boing", Motion::Wobble, 0.5f};
    // Every scene keeps the car it shows, with what covers it (dirt, foam), under "Cars".
    answers.answerAs("Cars", {"honk", Motion::Bounce, 0.7f});
}

}  // namespace game
