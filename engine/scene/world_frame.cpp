#include "engine/scene/world.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/platform/content_name.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/lookup_audit.h"
#include "engine/scene/scene_loader.h"

// The frame loop (docs/architecture.md, "The frame") and scene loading.

namespace eng {

void World::flushStarts() {
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingStart_);
        for (Behaviour* b : batch) {
            b->startQueued_ = false;
            if (b->destroyed() || b->started_) continue;
            if (!b->live()) {
                b->startQueued_ = true;
                pendingStart_.push_back(b);  // starts when it is next active and enabled
                continue;
            }
            b->started_ = true;
            LookupAudit::Scope scope(*b);
            b->start();
        }
        if (std::all_of(pendingStart_.begin(), pendingStart_.end(), [](Behaviour* b) { return !b->live(); })) break;
    }
}

void World::updateBehaviours() {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->live()) {
            LookupAudit::Scope scope(*b);
            b->update();
        }
    }
}

void World::frame(float dt) {
    current_ = this;
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += dt;

    flushStarts();
    physicsClock_ += time_.deltaTime;
    while (time_.deltaTime > 0 && physicsClock_ >= time_.physicsStep - 1e-6f) {
        physicsClock_ -= time_.physicsStep;
        // Trigger handlers see the physics step as their frame time.
        float frameDelta = std::exchange(time_.deltaTime, time_.physicsStep);
        physics_.step();
        time_.deltaTime = frameDelta;
        flushStarts();
    }

    std::vector<PointerEvent> events;
    events.swap(pendingPointer_);
    bool escape = std::exchange(pendingEscape_, false);
    input_.pressFeedback().step(dt);
    input_.touchAnswers().step(dt);
    input_.dispatch(events, escape);
    flushStarts();

    updateBehaviours();
    tweens_.update(time_.deltaTime, time_.unscaledDeltaTime);
    if (time_.timeScale > 0) sequences_.resume(time_.time, time_.frameCount);

    stepParts();

    cleanup();
    applySceneRequest();
}

void World::stepParts() {
    // In the order they were attached. A step may attach more (an animation's completion
    // callback adds a part): those step from the next frame.
    for (size_t i = 0, n = steppers_.size(); i < n; ++i)
        if (!steppers_[i]->destroyed()) steppers_[i]->stepFrame(time_);
}

void World::requestScene(std::string name) {
    auto it = std::find(chain_.scenes.begin(), chain_.scenes.end(), name);
    traceEvent("scene", {{"name", name}, {"index", it == chain_.scenes.end() ? -1 : int(it - chain_.scenes.begin())},
                         {"request", true}});
    pendingScene_ = std::move(name);
}

void World::requestScene(int index) {
    if (index < 0 || index >= int(chain_.scenes.size())) {
        error("no scene at build index " + std::to_string(index));
        return;
    }
    requestScene(chain_.scenes[index]);
}

void World::applySceneRequest() {
    if (!pendingScene_) return;
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    loadSceneNow(name);
}

void World::unloadScene(const std::vector<GameObject*>& keep) {
    // A set, so a scene of many top-level objects unloads in time linear in them.
    const std::unordered_set<GameObject*> kept(keep.begin(), keep.end());
    std::vector<GameObject*> old;
    for (GameObject* r : roots_)
        if (!persistent_.count(r) && !kept.count(r)) old.push_back(r);
    for (GameObject* r : old) r->destroy();
    dirty_ = true;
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
    if (auto bad = contentNameError(name)) {
        error("scene name \"" + name + "\" " + *bad + "; staying in \"" + sceneName_ + "\"");
        return false;
    }
    std::filesystem::path file = contentDir_ / "scenes" / (name + ".json");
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
    unloadScene(loaded);
    sceneName_ = name;
    // Every scene sets its own view; one without a camera block gets the default view.
    CameraDesc view = result.camera.value_or(CameraDesc{});
    camera_.halfHeight = view.halfHeight;
    camera_.aspect = view.aspect;
    camera_.showHalfWidth = view.showHalfWidth;
    camera_.position = view.position;
    background_ = view.background;
    traceEvent("scene", {{"name", name}, {"index", sceneIndex()}});
    // The parts as they were made: a part added while others wake has been told already.
    auto partsOf = [&loaded] {
        std::vector<Component*> parts;
        for (GameObject* o : loaded)
            for (auto& c : o->components()) parts.push_back(c.get());
        return parts;
    };
    const std::vector<Component*> made = partsOf();
    for (Component* c : made) c->arrive(*this, Component::Arrival::Prepare);
    for (Component* c : made) c->arrive(*this, Component::Arrival::Wake);
    // What outlived the load (the music) takes up the new scene's piece.
    for (GameObject* o : roots_)
        if (persistent_.count(o)) followScene(*o, name);
    for (Component* c : partsOf()) c->arrive(*this, Component::Arrival::Begin);
    return true;
}

void World::followScene(GameObject& o, const std::string& scene) {
    if (auto* a = o.get<AudioSource>(); a && a->live()) a->followScene(scene);
    for (GameObject* child : o.children()) followScene(*child, scene);
}

}  // namespace eng
