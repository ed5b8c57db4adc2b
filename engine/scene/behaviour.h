#pragma once
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/sequence/sequence_runner.h"
#include "engine/sequence/task.h"
#include "engine/tween/tween.h"

namespace eng {

class BoxCollider;
class Random;
struct Time;

// Game logic attached to an object. Hooks, in lifecycle order: wake (on creation, or on
// first activation), whenEnabled, start (once, before its first frame or pointer event),
// update (every frame), whenDisabled, whenDestroyed. Pointer hooks arrive for the object's
// collider; trigger hooks on the fixed physics step. A destroyed or disabled behaviour
// gets no hooks at all.
class Behaviour : public Component {
public:
    using PartType = Behaviour;
    static constexpr PartKind kPartKind = PartKind::Behaviour;
    Behaviour() : Component(kPartKind) {}

    virtual void wake() {}
    virtual void whenEnabled() {}
    virtual void start() {}
    virtual void update() {}
    virtual void whenDisabled() {}
    virtual void whenDestroyed() {}

    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}

    virtual void onTriggerEnter(BoxCollider&) {}
    virtual void onTriggerStay(BoxCollider&) {}
    virtual void onTriggerExit(BoxCollider&) {}

    void setEnabled(bool on) override;
    std::string_view typeName() const override { return typeName_; }
    // Adds its type to the object's "behaviours" in the dump.
    void describe(ObjectDump& d) const override;
    // Wakes with its scene, if it is live then.
    void arrive(World& w, Arrival round) override;

    // Starts a timed step sequence owned by this behaviour; it runs up to its first wait now.
    // The handle stops it or is awaited by another sequence; a behaviour that is not live
    // starts nothing and gets an empty handle.
    SequenceHandle startSequence(Task task);
    // Its start hook has run.
    bool started() const { return started_; }

protected:
    World& world() const;
    // The first object of that name (or path) active in the hierarchy; a stand-in if none.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* tryFind(std::string_view nameOrPath) const;  // nullptr if none
    const Time& time() const;
    Random& random() const;

    Tween& moveTween(GameObject* o) const;
    Tween& scaleTween(GameObject* o) const;
    Tween& rotateTween(GameObject* o) const;
    void stopTweens(GameObject* o) const;
    void pauseTweens(GameObject* o) const;
    void resumeTweens(GameObject* o) const;

    void stopSequences();
    // Calls `fn` after `first` seconds and then every `every` seconds, until cancelled or
    // the object is deactivated.
    SequenceHandle repeatEvery(std::function<void()> fn, float first, float every);
    void cancelRepeats();

    void loadScene(std::string name) const;
    void loadScene(int buildIndex) const;
    void log(std::string_view text) const;

    void onDestroyed() override;

private:
    friend class World;
    friend class Registry;
    std::string typeName_;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool startQueued_ = false;  // in the world's list of behaviours waiting to start
};

// Calls `f` on every behaviour the object has when the call begins. Hooks may add
// behaviours meanwhile (they wait for the next call); the list itself only shrinks at the
// end of the frame, so no copy is needed.
template <class F> void forEachBehaviour(const GameObject& o, F f) {
    const auto& parts = o.components();
    for (size_t i = 0, n = parts.size(); i < n; ++i)
        if (parts[i]->kind() == PartKind::Behaviour) f(static_cast<Behaviour&>(*parts[i]));
}

}  // namespace eng
