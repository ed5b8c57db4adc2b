#include "engine/scene/game_object.h"
#include "engine/scene/lookup_audit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/input/button.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

constexpr float degToRad = std::numbers::pi_v<float> / 180.f;

Vec3 rotateZ(Vec3 v, float deg) {
    // Most objects never turn: no sine and cosine for a zero angle (sin(±0) is ±0 and
    // cos(±0) is 1 exactly, so the sum below comes out to the same bits).
    const float r = deg * degToRad;
    const float c = r == 0 ? 1.f : std::cos(r), s = r == 0 ? r : std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::string GameObject::path() const {
    // A walk up, not a recursion: however deep the tree, the stack stays flat.
    size_t length = 0;
    for (const GameObject* o = this; o; o = o->parent_) length += o->name_.size() + 1;
    // The string starts as all slashes and the names are written in from the end. For Root/Child
    // the sum is 5 + 6, less 1 because no slash precedes the root: Child goes in at 5, end steps
    // over the slash to 4, and Root goes in at 0.
    std::string out(length - 1, '/');
    size_t end = out.size();
    for (const GameObject* o = this; o; o = o->parent_) {
        end -= o->name_.size();
        out.replace(end, o->name_.size(), o->name_);
        if (end) --end;
    }
    return out;
}

bool GameObject::compareTag(std::string_view t) const {
    LookupAudit::heard(LookupAudit::Kind::Tag, t);
    return tag_ == t;
}

GameObject* GameObject::child(int index) {
    if (index >= 0 && index < childCount()) {
        LookupAudit::heard(LookupAudit::Kind::Child, name_, index);
        return children_[index];
    }
    if (!missing_) world_->errorOnce(path() + ": no child " + std::to_string(index) + " (it has " +
                                     std::to_string(childCount()) + ")");
    return world_->standIn();
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || missing_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never below itself
    // These are read before relinking, since afterwards they would be derived through the new
    // parent.
    bool wasActive = activeInTree();
    Vec3 worldPos = position();
    float worldRot = rotationZ();
    Vec3 wanted = worldScale();
    world_->hierarchyChanged();
    if (parent_) std::erase(parent_->children_, this);
    else world_->dropRoot(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    else world_->adoptRoot(this);
    // Runs after the relink because the setters convert through the new parent. A world scale of 2
    // under a parent scaled by 4 becomes 0.5 locally; an axis the parent scales by zero keeps the
    // wanted value undivided.
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotationZ(worldRot);
        Vec3 ps = parent_ ? parent_->worldScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(wanted.x, ps.x), div(wanted.y, ps.y), div(wanted.z, ps.z)};
    }
    propagateActive(wasActive);
}

GameObject* GameObject::findChild(std::string_view name, bool includeInactive) {
    for (GameObject* c : children_) {
        // Skipping a child skips its whole subtree, so an active object below an inactive one is
        // not found by default.
        if (c->destroyed_ || (!includeInactive && !c->active_)) continue;
        if (c->name_ == name) return c;
        if (GameObject* g = c->findChild(name, includeInactive)) return g;
    }
    return nullptr;
}

bool GameObject::activeInTree() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !missing_;
}

void GameObject::setActive(bool on) {
    if (on == active_ || missing_) return;
    bool was = activeInTree();
    active_ = on;
    world_->livenessChanged();
    propagateActive(was);
}

// Under an inactive ancestor the flag can change without the result changing, and then no
// activeChanged is sent.
void GameObject::propagateActive(bool wasActive) {
    bool now = activeInTree();
    if (now != wasActive) world_->activeChanged(this, now);
}

void GameObject::keepAcrossLoads() {
    if (missing_) return;
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    world_->makePersistent(root);
}

bool GameObject::persistent() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return world_->isPersistent(root);
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    Vec3 s = localScale_;
    // Scale, turn, then move: with scale 2, 90 degrees and position (5, 0), the local point (1, 0)
    // becomes (2, 0), then (0, 2), then (5, 2) in the parent's space.
    Vec3 p = rotateZ({local.x * s.x, local.y * s.y, local.z * s.z}, localEuler_.z) + placed();
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint in reverse, from the root down. An axis scaled to zero cannot be
    // undone and gives 0.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = rotateZ(p - placed(), -localEuler_.z);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->transformPoint(placed()) : placed();
}

void GameObject::setPosition(Vec3 w) {
    localPos_ = parent_ ? parent_->inverseTransformPoint(w) : w;
    // placed() adds the shift back, so it is taken off here: asking a root for x = 10 under a
    // shift of 3 stores 7, and position() returns 10.
    if (screenShift_ != Vec3{}) localPos_ = localPos_ - screenShift_;
}

Vec3 GameObject::placed() const { return screenShift_ == Vec3{} ? localPos_ : localPos_ + screenShift_; }

float GameObject::rotationZ() const {
    return localEuler_.z + (parent_ ? parent_->rotationZ() : 0.f);
}

void GameObject::setRotationZ(float deg) {
    localEuler_.z = deg - (parent_ ? parent_->rotationZ() : 0.f);
}

Vec3 GameObject::worldScale() const {
    Vec3 s = localScale_;
    if (!parent_) return s;
    Vec3 p = parent_->worldScale();
    return {s.x * p.x, s.y * p.y, s.z * p.z};
}

void GameObject::translate(Vec3 d) {
    localPos_ += rotateZ(d, localEuler_.z);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // Owner and list entry are set before the World is told, so it can already reach the object
    // through the component and the component through the object.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->attached(raw);
}

Behaviour* GameObject::addBehaviour(std::string_view typeName) {
    auto b = Registry::global().make(typeName);
    if (!b) {
        world_->error(path() + ": unknown behaviour type \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    Behaviour* raw = b.get();
    attach(std::move(b));
    return raw;
}

template <class T> T& GameObject::partOrStandIn(std::string_view what) {
    if (T* t = get<T>()) return *t;
    if (!missing_) world_->errorOnce(path() + ": has no " + std::string(what));
    return world_->standInPart<T>();
}

// The parts the content check can hold a scene to are heard by the needs audit.
void GameObject::heardPart(std::string_view part) const {
    if (this != world_->standIn()) LookupAudit::heardPart(name(), parent() ? parent()->name() : "", part);
}

SpriteRenderer& GameObject::sprite() {
    heardPart("sprite");
    return partOrStandIn<SpriteRenderer>("sprite");
}
TextLabel& GameObject::text() { return partOrStandIn<TextLabel>("text"); }
SpriteAnimation& GameObject::animation() { return partOrStandIn<SpriteAnimation>("sprite animation"); }
AudioSource& GameObject::audio() { return partOrStandIn<AudioSource>("audio source"); }
ParticleSystem& GameObject::particles() { return partOrStandIn<ParticleSystem>("particle system"); }
BoxCollider& GameObject::collider() {
    heardPart("collider");
    return partOrStandIn<BoxCollider>("box collider");
}
Button& GameObject::button() {
    heardPart("button");
    return partOrStandIn<Button>("button");
}

void GameObject::destroy() {
    if (destroyed_ || missing_) return;
    bool wasActive = activeInTree();
    // Sent before anything is marked, so the object does not yet count as destroyed when the World
    // hears of it.
    if (wasActive) world_->activeChanged(this, false);
    markDestroyed();
    world_->objectDestroyed(this);
}

void GameObject::markDestroyed() {
    // Set before the components are destroyed, so their onDestroyed already sees the object as
    // destroyed. Children are marked in turn below, but objectDestroyed is called just for the
    // object on which destroy() was called.
    destroyed_ = true;
    for (auto& c : components_)
        if (!c->destroyed_) c->destroy();
    for (GameObject* ch : children_) ch->markDestroyed();
}

}  // namespace eng
