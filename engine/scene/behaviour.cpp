/*
 * Gives game logic short ways to reach its world's services, and keeps the enable, disable and
 * destroy hooks paired. The tween, lookup, scene and log helpers simply forward to the world, so
 * they need a behaviour that is attached to an object. Sequences and repeats go to one runner
 * under this behaviour as owner but with different kinds, so stopping one kind leaves the other
 * running.
 */
#include "engine/scene/behaviour.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/object_dump.h"
#include "engine/scene/world.h"

namespace eng {

World& Behaviour::world() const { return gameObject()->world(); }

void Behaviour::describe(ObjectDump& d) const { d.addBehaviour(typeName()); }

void Behaviour::arrive(World& w, Arrival round) {
    if (round == Arrival::Wake && live()) w.wake(this);
}

void Behaviour::setEnabled(bool on) {
    if (on == enabled() || destroyed()) return;
    bool active = gameObject() && gameObject()->activeInTree();
    Component::setEnabled(on);
    // On an inactive object only the flag changes; no hook runs.
    if (!active) return;
    if (on) {
        world().attached(this);  // wakes, enables and queues the start as needed
    } else if (enabledCalled_) {
        // Cleared before the hook runs, so a hook that leads back here or to onDestroyed() cannot
        // cause a second whenDisabled().
        enabledCalled_ = false;
        whenDisabled();
    }
}

GameObject* Behaviour::find(std::string_view n) const { return world().find(n); }
GameObject* Behaviour::tryFind(std::string_view n) const { return world().tryFind(n); }
const Time& Behaviour::time() const { return world().time(); }
Random& Behaviour::random() const { return world().random(); }

Tween& Behaviour::moveTween(GameObject* o) const { return world().tweens().move(o); }
Tween& Behaviour::scaleTween(GameObject* o) const { return world().tweens().scale(o); }
Tween& Behaviour::rotateTween(GameObject* o) const { return world().tweens().rotate(o); }
void Behaviour::stopTweens(GameObject* o) const { world().tweens().stop(o); }
void Behaviour::pauseTweens(GameObject* o) const { world().tweens().pause(o); }
void Behaviour::resumeTweens(GameObject* o) const { world().tweens().resume(o); }

SequenceHandle Behaviour::startSequence(Task task) {
    if (!live()) return {};
    return world().sequences().start(this, std::move(task), SequenceRunner::Sequence, world().time().time,
                              world().time().frameCount);
}

void Behaviour::stopSequences() { world().sequences().stop(this, SequenceRunner::Sequence); }

namespace {
// Calls fall due at first, first + every, first + 2 every... of game time, at most one a
// frame: waiting `every` after each call instead would add up to a frame per period.
Task repeating(std::function<void()> fn, float first, float every) {
    World& world = World::current();
    // Due times are summed from the start and not from the moment a call ran, so lateness does not
    // build up. With first 1 and every 0.5, a call due at 1.0 that runs at 1.03 is followed by a
    // wait of 0.47, to 1.5.
    double due = world.time().time + first;
    if (first > 0) co_await wait(first);
    for (;;) {
        fn();
        due += every;
        // A call that is already overdue gives a negative difference, which becomes a wait of 0.
        co_await wait(float(std::max(0.0, due - world.time().time)));
    }
}
}  // namespace

SequenceHandle Behaviour::repeatEvery(std::function<void()> fn, float first, float every) {
    if (!live()) return {};
    return world().sequences().start(this, repeating(std::move(fn), first, every), SequenceRunner::Repeating,
                              world().time().time, world().time().frameCount);
}

void Behaviour::cancelRepeats() { world().sequences().stop(this, SequenceRunner::Repeating); }

void Behaviour::loadScene(std::string name) const { world().requestScene(std::move(name)); }
void Behaviour::loadScene(int buildIndex) const { world().requestScene(buildIndex); }
void Behaviour::log(std::string_view text) const { world().log(text); }

// whenDisabled() runs only if whenEnabled() is still unanswered, and whenDestroyed() only after a
// wake. Sequences are stopped last, after both hooks, and only with an object, because world() is
// reached through it.
void Behaviour::onDestroyed() {
    if (enabledCalled_) {
        enabledCalled_ = false;
        whenDisabled();
    }
    if (awoken_) whenDestroyed();
    if (gameObject()) world().sequences().stop(this);
}

}  // namespace eng
