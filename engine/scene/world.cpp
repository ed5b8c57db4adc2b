/*
 * Owns a game's objects and runs them one frame at a time, from waking behaviours to unloading
 * their scene. A behaviour that attaches is woken, queued in pendingStart_, started by flushStarts
 * and from then on updated by updateBehaviours. Destruction during a frame only marks things and
 * sets dirty_; cleanup later removes the raw pointers to them and then frees the memory, so code
 * running within a frame may still test a dead object. Scene requests wait for the end of the
 * frame, where the new scene is loaded beside the old one, which goes only if the load had no
 * errors. Drawing and dumping walk the same tree of roots and children.
 */
#include "engine/scene/world.h"
#include "engine/scene/lookup_audit.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/content_name.h"
#include "engine/audio/sound_bank.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log_text.h"
#include "engine/platform/trace.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

namespace eng {
namespace {

// What World::current returns. The constructor and each frame set it, so with several worlds it is
// the one made or run last.
World* currentWorld = nullptr;

// Keeps four decimals, so 0.123456 becomes 1234.56, then 1235, then 0.1235. This keeps tiny float
// differences out of traces and dumps.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

// Calls f on the parent before its children, in child order. f must not change a child list that
// is being walked.
template <class F> void forSubtree(GameObject* o, F f) {
    f(o);
    for (GameObject* c : o->children()) forSubtree(c, f);
}

}  // namespace

World::World(Platform platform)
    : platform_(std::move(platform)),
      tweens_(*this),
      input_(*this),
      physics_(*this),
      settings_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    currentWorld = this;
    // Made directly rather than through createObject, so it is in neither objects_ nor roots_:
    // searches, drawing and scene changes don't meet it. find hands it out in place of null, and
    // callMethod refuses it by its missing_ mark.
    standIn_ = std::make_unique<GameObject>(*this, "(missing)");
    standIn_->missing_ = true;
    standIn_->active_ = false;
}

World::~World() {
    // The systems and lists that point at objects are emptied first and objects_, which owns them,
    // last, so none is left holding a pointer to freed memory.
    sequences_.clear();
    tweens_.clear();
    physics_.clear();
    behaviours_.clear();
    pendingStart_.clear();
    roots_.clear();
    objects_.clear();
    // Another world may have become current since; its pointer must stay.
    if (currentWorld == this) currentWorld = nullptr;
}

// Needs a living world: the pointer is null before the first one is made and after the current one
// is destroyed.
World& World::current() { return *currentWorld; }

// Position of the scene in the build order, or -1 for a scene that isn't listed there.
int World::sceneIndex() const {
    auto it = std::find(buildOrder_.begin(), buildOrder_.end(), sceneName_);
    return it == buildOrder_.end() ? -1 : int(it - buildOrder_.begin());
}

// ---- objects -------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    // objects_ holds the only owning pointer; the parent's children_ or roots_ refer to the object
    // by raw pointer, which cleanup must remove before the object is freed.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    } else {
        roots_.push_back(o);
    }
    // Remembered so that endLoading can hand over exactly what the load made, or drop it all if
    // the load failed.
    if (loading_) loadingObjects_.push_back(o);
    return o;
}

// Harmless to repeat: an object already among the roots isn't added twice, which would get it
// visited and drawn twice.
void World::adoptRoot(GameObject* o) {
    if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

// Persistence goes with the root's place, so an object that becomes a root again later must be
// made persistent anew.
void World::dropRoot(GameObject* o) {
    std::erase(roots_, o);
    persistent_.erase(o);
}

// The mark counts only for roots, since unloadScene looks at nothing else; a child lives or dies
// with its root.
void World::makePersistent(GameObject* o) { persistent_.insert(o); }

GameObject* World::tryFind(std::string_view what) {
    LookupAudit::heard(LookupAudit::Kind::Name, what);
    // A path is matched part by part from the roots: "a/b" takes the first active root "a", then
    // its first active child "b". There is no going back, so a second root "a" isn't tried if the
    // first has no "b". With "a/" the last part is empty and matches only an object with an empty
    // name.
    if (what.find('/') != std::string_view::npos) {
        size_t start = 0;
        GameObject* at = nullptr;
        while (start <= what.size()) {
            size_t end = what.find('/', start);
            std::string_view part = what.substr(start, end == std::string_view::npos ? what.npos : end - start);
            const std::vector<GameObject*>& pool = at ? at->children() : roots_;
            GameObject* next = nullptr;
            for (GameObject* o : pool)
                if (!o->destroyed() && o->activeSelf() && o->name() == part) { next = o; break; }
            if (!next) return nullptr;
            at = next;
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return at;
    }
    // A plain name is searched root by root, each root before what lies below it, so the earliest
    // root with a match wins.
    for (GameObject* r : roots_) {
        if (r->destroyed() || !r->activeSelf()) continue;
        if (r->name() == what) return r;
        if (GameObject* f = r->findChild(what)) return f;
    }
    return nullptr;
}

GameObject* World::find(std::string_view what) {
    if (GameObject* o = tryFind(what)) return o;
    errorOnce(sceneName_ + ": no active object \"" + std::string(what) + "\"");
    return standIn();
}

// Calls the method on each behaviour of the target that has it, not just the first. The result
// says whether one was found, not whether the call went through.
bool World::callMethod(GameObject* target, std::string_view method, std::optional<int> arg) {
    if (!target || target->destroyed() || target->missing()) {
        errorOnce(sceneName_ + ": call of " + std::string(method) + " on a missing object");
        return false;
    }
    bool called = false;
    forEachBehaviour(*target, [&](Behaviour& b) {
        const TypeInfo* info = Registry::global().find(b.typeName());
        const MethodInfo* m = info ? info->method(method) : nullptr;
        if (!m || b.destroyed()) return;
        // Set before the range check, so a refused argument isn't also reported as a missing
        // method.
        called = true;
        // A missing argument counts as 0 and is checked like any other: a method taking 1 to 3 and
        // called without one is refused with "not 0".
        if (m->takesInt && !m->args.contains(arg.value_or(0))) {
            errorOnce(target->path() + ": " + std::string(method) + " takes " + std::to_string(m->args.min) + " to " +
                      std::to_string(m->args.max) + ", not " + std::to_string(arg.value_or(0)));
            return;
        }
        LookupAudit::Scope scope(b);
        m->call(b, arg.value_or(0));
    });
    if (!called) errorOnce(target->path() + ": no behaviour has a method \"" + std::string(method) + "\"");
    return called;
}

// ---- lifecycle -----------------------------------------------------------------------

void World::wake(Behaviour* b) {
    // The three steps run in a fixed order, each guarded by its own flag: wake once, whenEnabled
    // once per spell of being enabled, then a place in the start queue. live() is asked again
    // before each later step because the hook just run may have disabled or destroyed the
    // behaviour.
    LookupAudit::Scope scope(*b);
    if (!b->awoken_) {
        b->awoken_ = true;
        b->wake();
    }
    if (b->live() && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        b->whenEnabled();
    }
    if (b->live() && !b->started_ && std::find(pendingStart_.begin(), pendingStart_.end(), b) == pendingStart_.end())
        pendingStart_.push_back(b);
}

void World::attached(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (std::find(behaviours_.begin(), behaviours_.end(), b) == behaviours_.end()) behaviours_.push_back(b);
        // During a load nothing wakes on attachment, as the scene is still half built and may yet
        // be dropped; loadSceneNow wakes its behaviours afterwards.
        if (!loading_ && b->live()) wake(b);
    }
}

// Everything affected is gathered before the first hook runs, so hooks are free to add components
// or move objects without disturbing the walk.
void World::activeChanged(GameObject* root, bool nowActive) {
    std::vector<Behaviour*> affected;
    std::vector<AudioSource*> sounds;
    // Only the objects whose own flags are on change their state with the root.
    auto visit = [&](auto& self, GameObject* o) -> void {
        // The root is let through whatever its own flag, since on deactivation that flag is
        // already off. Below it, a branch switched off by itself was inactive before and stays so.
        if (o != root && !o->activeSelf()) return;
        for (auto& c : o->components()) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->destroyed() && b->enabled()) affected.push_back(b);
            if (auto* a = dynamic_cast<AudioSource*>(c.get())) sounds.push_back(a);
        }
        for (GameObject* ch : o->children()) self(self, ch);
    };
    visit(visit, root);
    if (nowActive) {
        if (loading_) return;
        // The root's flag may be on while an ancestor is off, so each behaviour must still prove
        // live.
        for (Behaviour* b : affected)
            if (b->live()) wake(b);
        return;
    }
    for (Behaviour* b : affected)
        if (b->enabledCalled_) {
            // Cleared before the hook, so a hook that switches the object off again doesn't get a
            // second whenDisabled. started_ is left alone: start runs once, however often the
            // object is switched.
            b->enabledCalled_ = false;
            b->whenDisabled();
        }
    for (AudioSource* a : sounds) a->stop();
    sequences_.stopBelow(root);
}

void World::componentDestroyed(Component*) { dirty_ = true; }

void World::objectDestroyed(GameObject* o) {
    dirty_ = true;
    // Input lets go of the whole subtree at once, without waiting for cleanup to free it.
    forSubtree(o, [this](GameObject* x) { input_.forget(x); });
}

// Starts what is queued, including behaviours that these starts bring in. Each round takes the
// queue away first, so a start may push to it safely. If each start wakes one more behaviour,
// eight links of the chain run now and the ninth waits for the next call.
void World::flushStarts() {
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingStart_);
        for (Behaviour* b : batch) {
            if (b->destroyed() || b->started_) continue;
            if (!b->live()) {
                pendingStart_.push_back(b);  // starts when it is next active and enabled
                continue;
            }
            b->started_ = true;
            LookupAudit::Scope scope(*b);
            b->start();
        }
        // Only behaviours that can't start yet are left; further rounds would just pass them round
        // the queue.
        if (std::all_of(pendingStart_.begin(), pendingStart_.end(), [](Behaviour* b) { return !b->live(); })) break;
    }
}

void World::updateBehaviours() {
    // The count is taken up front, so behaviours added by an update first run next frame. Access
    // is by index because such an addition may reallocate the vector and break iterators.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->live()) {
            LookupAudit::Scope scope(*b);
            b->update();
        }
    }
}

// The order matters: starts come before physics, input and updates so that none of them meets a
// live behaviour that hasn't started, and they are flushed again after each stage that may create
// more. Freeing and scene changes come last, when no hook of this frame is running.
void World::frame(float dt) {
    currentWorld = this;
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += dt;

    flushStarts();
    physicsClock_ += time_.deltaTime;
    // Runs as many fixed steps as the collected time holds and keeps the rest: with a step of
    // 0.02, a clock of 0.05 gives two steps and leaves 0.01. The small tolerance keeps float
    // rounding from delaying a step that is just due. At time scale 0 no step runs, even with time
    // left on the clock.
    while (time_.deltaTime > 0 && physicsClock_ >= time_.physicsStep - 1e-6f) {
        physicsClock_ -= time_.physicsStep;
        // Trigger handlers see the physics step as their frame time.
        float frameDelta = std::exchange(time_.deltaTime, time_.physicsStep);
        physics_.step();
        // Restored before the loop tests it again and before updates and tweens read the frame's
        // own time.
        time_.deltaTime = frameDelta;
        flushStarts();
    }

    std::vector<PointerEvent> events;
    // Swapped out before dispatch, so an event queued by a handler waits for the next frame. The
    // escape flag is likewise used up by reading it.
    events.swap(pendingPointer_);
    bool escape = std::exchange(pendingEscape_, false);
    input_.dispatch(events, escape);
    flushStarts();

    updateBehaviours();
    tweens_.update(time_.deltaTime, time_.unscaledDeltaTime);
    // Sequences stand still while the time scale is 0; tweens above are still updated and are
    // given both the scaled and the real time.
    if (time_.timeScale > 0) sequences_.resume(time_.time, time_.frameCount);

    stepParts();

    cleanup();
    applySceneRequest();
}

void World::stepParts() {
    // Gathered first: an animation's completion callback may add parts or objects.
    steppers_.clear();
    for (GameObject* r : roots_)
        forSubtree(r, [this](GameObject* o) {
            if (o->destroyed()) return;
            for (auto& c : o->components())
                if (!c->destroyed()) steppers_.push_back(c.get());
        });
    // The pointers hold for the whole loop because a destroyed component is only marked until
    // cleanup. One destroyed by an earlier step is skipped.
    for (Component* c : steppers_) {
        if (c->destroyed()) continue;
        if (auto* a = dynamic_cast<SpriteAnimation*>(c)) {
            if (a->gameObject()->activeInTree()) a->step(time_.deltaTime);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            // Unlike animations, particle systems and sounds are stepped in inactive objects too.
            // Sounds get real time, so they go on when the game's time is stopped.
            p->step(time_.deltaTime);
        } else if (auto* s = dynamic_cast<AudioSource*>(c)) {
            s->step(time_.unscaledDeltaTime);
        }
    }
}

void World::cleanup() {
    if (!dirty_) return;
    dirty_ = false;
    // Holders of raw pointers let go first: tweens, physics and button targets, then the behaviour
    // lists. They must be able to ask destroyed() of the thing they point at, so nothing may be
    // freed before this is done.
    tweens_.forgetDestroyed();
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            if (c->destroyed())
                if (auto* b = dynamic_cast<BoxCollider*>(c.get())) physics_.forget(b);
            // A button whose target is gone calls nothing (and reports it) rather than
            // reaching freed memory.
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->target && b->target->destroyed()) b->target = nullptr;
        }
    std::erase_if(behaviours_, [](Behaviour* b) { return b->destroyed(); });
    std::erase_if(pendingStart_, [](Behaviour* b) { return b->destroyed(); });
    for (auto& o : objects_) std::erase_if(o->components_, [](const auto& c) { return c->destroyed(); });
    // Child lists and roots_ are cleared of dead objects while these still exist; erasing from
    // objects_ is what frees them and has to be last.
    for (auto& o : objects_) {
        if (!o->destroyed()) std::erase_if(o->children_, [](GameObject* c) { return c->destroyed(); });
    }
    std::erase_if(roots_, [this](GameObject* r) {
        if (!r->destroyed()) return false;
        persistent_.erase(r);
        return true;
    });
    std::erase_if(objects_, [](const auto& o) { return o->destroyed(); });
}

// ---- scenes --------------------------------------------------------------------------

void World::requestScene(std::string name) {
    // A scene outside the build order is still requested; it only shows as index -1 in the trace.
    auto it = std::find(buildOrder_.begin(), buildOrder_.end(), name);
    traceEvent("scene", {{"name", name}, {"index", it == buildOrder_.end() ? -1 : int(it - buildOrder_.begin())},
                         {"request", true}});
    // Nothing is loaded here. A second request before the end of the frame replaces the first.
    pendingScene_ = std::move(name);
}

void World::requestScene(int index) {
    // A bad index leaves an earlier pending request as it was.
    if (index < 0 || index >= int(buildOrder_.size())) {
        error("no scene at build index " + std::to_string(index));
        return;
    }
    requestScene(buildOrder_[index]);
}

void World::applySceneRequest() {
    if (!pendingScene_) return;
    std::string name = std::move(*pendingScene_);
    // Emptied before loading, so a request made by a waking behaviour of the new scene stays
    // pending for the next frame instead of being wiped.
    pendingScene_.reset();
    loadSceneNow(name);
}

// Destroys the roots that are neither persistent nor in `keep`. The new scene's objects are
// already among the roots by now, so without `keep` they would go as well.
void World::unloadScene(const std::vector<GameObject*>& keep) {
    std::vector<GameObject*> old;
    for (GameObject* r : roots_)
        if (!persistent_.count(r) && std::find(keep.begin(), keep.end(), r) == keep.end()) old.push_back(r);
    // Works from a copy because destroy runs hooks, which may change roots_.
    for (GameObject* r : old) r->destroy();
    dirty_ = true;
    // Freed at once rather than at the next frame's end, so the old objects are gone before the
    // new scene wakes.
    cleanup();
}

std::vector<GameObject*> World::endLoading(bool keep) {
    loading_ = false;
    std::vector<GameObject*> loaded;
    loaded.swap(loadingObjects_);
    if (!keep) {
        // Nothing of a failed load ever ran: drop it quietly.
        for (GameObject* o : loaded) o->markDestroyed();
        dirty_ = true;
        cleanup();
        loaded.clear();
    }
    return loaded;
}

bool World::loadSceneNow(const std::string& name) {
    // Checked before the name becomes part of a file path.
    if (auto bad = contentNameError(name)) {
        error("scene name \"" + name + "\" " + *bad + "; staying in \"" + sceneName_ + "\"");
        return false;
    }
    std::filesystem::path file = contentDir_ / "scenes" / (name + ".json");
    // From here to endLoading new objects are recorded and nothing wakes. Both the failing and the
    // succeeding path must call endLoading, or later objects would never wake on attachment.
    beginLoading();
    SceneLoadResult result = loadSceneFile(*this, file);
    if (!result.errors.empty()) {
        endLoading(false);
        for (auto& e : result.errors) error(e);
        error("scene \"" + name + "\" could not be loaded; staying in \"" + sceneName_ + "\"");
        return false;
    }
    // The new objects are set aside, then the old scene is unloaded (its hooks run as in
    // any frame), then the new one wakes.
    std::vector<GameObject*> loaded = endLoading(true);
    // Done before sceneName_ changes, so errors from the old scene's last hooks carry the old
    // scene's name.
    unloadScene(loaded);
    sceneName_ = name;
    // Every scene sets its own view; one without a camera block gets the default view.
    CameraDesc view = result.camera.value_or(CameraDesc{});
    camera_.halfHeight = view.halfHeight;
    camera_.aspect = view.aspect;
    camera_.position = view.position;
    background_ = view.background;
    traceEvent("scene", {{"name", name}, {"index", sceneIndex()}});
    for (GameObject* o : loaded)
        for (auto& c : o->components()) {
            if (auto* a = dynamic_cast<AudioSource*>(c.get()); a && platform_.audio && platform_.sounds)
                prepareSound(*a);
        }
    // Gathered in full first, since a waking behaviour may add components to the objects being
    // walked. Their starts wait in the queue for the next flush.
    std::vector<Behaviour*> waking;
    for (GameObject* o : loaded)
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) waking.push_back(b);
    for (Behaviour* b : waking)
        if (b->live()) wake(b);
    // Sounds begin only after all the behaviours woke, so one that was switched off or destroyed
    // in a wake hook stays silent.
    for (GameObject* o : loaded)
        if (auto* a = o->get<AudioSource>(); a && a->playAtStart && a->live()) a->play();
    return true;
}

// The caller makes sure that both the audio backend and the sound bank exist. A sound the bank
// doesn't have is passed over.
void World::prepareSound(AudioSource& a) {
    if (const Clip* clip = platform_.sounds->find(a.sound)) platform_.audio->prepare(a.sound, *clip);
}

// ---- drawing and reporting -----------------------------------------------------------

DrawList World::drawList() const {
    DrawList list;
    list.background = background_;
    // seq is the place in the tree walk, the last resort when order and z are equal.
    struct Keyed { DrawItem item; size_t seq; };
    std::vector<Keyed> items;
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (o->destroyed() || !o->activeSelf()) return;
        Vec3 pos = o->position();
        Vec3 scale = o->worldScale();
        Vec3 euler = o->localEulerAngles();
        // Turns about x and y are shown flat by shrinking the sprite: 60 degrees about y gives
        // half the width, 90 gives none. The sign is dropped, so at 180 it is full width again and
        // not mirrored.
        float squashX = std::abs(std::cos(euler.y * 3.14159265f / 180.f));
        float squashY = std::abs(std::cos(euler.x * 3.14159265f / 180.f));
        for (auto& c : o->components()) {
            if (c->destroyed() || !c->enabled()) continue;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
                if (s->art.empty() || s->color.a <= 0) continue;
                DrawItem d;
                d.art = s->art;
                d.center = {pos.x, pos.y};
                d.size = {std::abs(s->size.x * scale.x) * squashX, std::abs(s->size.y * scale.y) * squashY};
                // A negative scale and the sprite's own flip cancel each other; the size above is
                // kept positive for that reason.
                d.flipX = (scale.x < 0) != s->flipX;
                d.rotation = o->rotationZ();
                d.color = s->color;
                d.clip = s->clip;
                if (!s->material.empty())
                    if (auto m = materials_.find(s->material); m != materials_.end()) d.scrollX = m->second.textureOffset.x;
                d.sortingOrder = s->sortingOrder;
                d.z = pos.z;
                items.push_back({d, items.size()});
            } else if (auto* t = dynamic_cast<TextLabel*>(c.get())) {
                if (t->text.empty() || t->color.a <= 0) continue;
                DrawItem d;
                d.kind = DrawItem::Kind::Text;
                d.text = t->text;
                d.center = {pos.x, pos.y};
                // Only the height is given for text; the width stays 0.
                d.size = {0, t->height * std::abs(scale.y)};
                d.color = t->color;
                d.sortingOrder = t->sortingOrder;
                d.z = pos.z;
                items.push_back({d, items.size()});
            } else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) {
                std::string art = p->art();
                // One item per particle, placed by plain offset from the object: its rotation and
                // scale don't reach the particles.
                for (auto& q : p->particles()) {
                    DrawItem d;
                    d.kind = art.empty() ? DrawItem::Kind::Dot : DrawItem::Kind::Sprite;
                    d.art = art;
                    d.center = {pos.x + q.pos.x, pos.y + q.pos.y};
                    d.size = {q.size, q.size};
                    d.rotation = q.angle;
                    d.color = q.color;
                    d.sortingOrder = p->sortingOrder;
                    d.z = pos.z;
                    items.push_back({d, items.size()});
                }
            }
        }
        for (GameObject* ch : o->children()) self(self, ch);
    };
    for (GameObject* r : roots_) visit(visit, r);
    // Lower sorting order comes first in the list; within one order the larger z comes first. With
    // order 0 at z 5, order 0 at z 1 and order 1 at z 9, the list keeps just that sequence.
    std::stable_sort(items.begin(), items.end(), [](const Keyed& a, const Keyed& b) {
        if (a.item.sortingOrder != b.item.sortingOrder) return a.item.sortingOrder < b.item.sortingOrder;
        if (a.item.z != b.item.z) return a.item.z > b.item.z;
        return a.seq < b.seq;
    });
    list.items.reserve(items.size());
    for (auto& k : items) list.items.push_back(std::move(k.item));
    return list;
}

// Takes the fields by value to add its own stamps, replacing any with the same keys. The time is
// real time, so it advances while the game is paused.
void World::traceEvent(std::string_view type, nlohmann::json fields) {
    if (!platform_.trace) return;
    fields["event"] = type;
    fields["t"] = rounded(time_.realTime);
    fields["frame"] = time_.frameCount;
    platform_.trace->write(fields);
}

void World::log(std::string_view text) {
    std::string safe = escapeLogText(text);
    if (platform_.echoLog) std::cerr << safe << '\n';
    traceEvent("log", {{"text", safe}});
}

void World::error(std::string_view text) {
    std::string safe = escapeLogText(text);
    std::cerr << "error: " << safe << '\n';
    traceEvent("error", {{"text", safe}});
}

void World::errorOnce(const std::string& text) {
    // insert tells whether the text is new, so a fault met in every frame is printed once.
    if (reported_.insert(text).second) error(text);
}

// Lists inactive objects too, unlike drawList, parents before children. Position is in the world,
// but scale and rotation are the object's own.
nlohmann::json World::dump() {
    nlohmann::json objects = nlohmann::json::array();
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (o->destroyed()) return;
        nlohmann::json j;
        j["path"] = o->path();
        j["active"] = o->activeInTree();
        Vec3 p = o->position();
        j["x"] = rounded(p.x);
        j["y"] = rounded(p.y);
        Vec3 scale = o->localScale();
        j["scale"] = {rounded(scale.x), rounded(scale.y)};
        j["rotation"] = rounded(o->localEulerAngles().z);
        if (auto* s = o->get<SpriteRenderer>()) {
            j["alpha"] = rounded(s->color.a);
            j["order"] = s->sortingOrder;
        } else if (auto* t = o->get<TextLabel>()) {
            j["order"] = t->sortingOrder;
        }
        nlohmann::json types = nlohmann::json::array();
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->destroyed()) types.push_back(b->typeName());
        if (!types.empty()) j["behaviours"] = types;
        if (auto* c = o->get<BoxCollider>()) j["collider"] = {{"enabled", c->enabled()}};
        if (auto* b = o->get<Button>()) {
            // Reads like "(none).open(3)" for a button with no target, method "open" and argument
            // 3.
            std::string binding = (b->target ? b->target->path() : std::string("(none)")) + "." + b->method;
            if (b->arg) binding += "(" + std::to_string(*b->arg) + ")";
            j["button"] = {{"enabled", b->enabled()}, {"binding", binding}};
        }
        objects.push_back(std::move(j));
        for (GameObject* c : o->children()) self(self, c);
    };
    for (GameObject* r : roots_) visit(visit, r);
    nlohmann::json d = {{"scene", sceneName_}, {"objects", std::move(objects)}};
    // Runs last, so the hook sees the finished dump and can add to it or change it.
    if (dumpExtras) dumpExtras(d);
    return d;
}

}  // namespace eng
