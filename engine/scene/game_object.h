#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/vec.h"
#include "engine/scene/component.h"

namespace eng {

class Behaviour;
class SpriteRenderer;
class TextLabel;
class SpriteAnimation;
class AudioSource;
class ParticleSystem;
class BoxCollider;
class Button;

// A named node of the scene graph: transform, active flag, tag, children, components.
// Lookups that miss (a child index past the end, a component the object lacks) return a
// harmless stand-in and report a content error once, so the frame loop never crashes on
// content; `--check-content` finds those faults before play.
class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    std::string path() const;  // "Root/Child/Grandchild"
    World& world() const { return *world_; }
    // The stand-in returned by failed lookups.
    bool missing() const { return missing_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    GameObject* child(int index);
    const std::vector<GameObject*>& children() const { return children_; }
    void setParent(GameObject* parent, bool worldPositionStays = true);
    // Depth-first search below this object by exact name (active ones only unless asked).
    GameObject* findChild(std::string_view name, bool includeInactive = false);

    // Active flag.
    bool activeSelf() const { return active_; }
    bool activeInTree() const;
    void setActive(bool on);

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view t) const;

    // Marks the object (a root) to survive scene loads.
    void keepAcrossLoads();
    bool persistent() const;

    // Transform. Rotation is Euler angles in degrees; only z turns the 2D placement, x and
    // y are kept for the objects the game spins about them.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotationZ() const;  // world z rotation
    void setRotationZ(float worldDegrees);
    Vec3 worldScale() const;
    void translate(Vec3 localDelta);  // in the object's own space
    void rotate(Vec3 eulerDelta) { localEuler_ += eulerDelta; }
    // Where the screen's shape moves the object, in its parent's space, on top of its local
    // position (set by its EdgeAnchor; zero for every other object). Local positions, and
    // so the tweens and homes written in them, stay as the scene gives them.
    Vec3 screenShift() const { return screenShift_; }
    void setScreenShift(Vec3 s) { screenShift_ = s; }
    // Whether it and its children are drawn (an OutOfView part turns it off while it stands
    // wholly beyond the view); nothing else about it changes.
    bool drawn() const { return drawn_; }
    void setDrawn(bool on) { drawn_ = on; }
    // Converts a point between this object's local space and the world.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // Components.
    // Engine parts are found by kind, other types by cast (a behaviour's type among the
    // behaviours only: lookups of them run every frame over whole scenes).
    template <class T> T* get() const {
        for (auto& c : components_) {
            if (c->destroyed()) continue;
            if constexpr (EnginePart<T>) {
                if (c->kind() == T::kPartKind) return static_cast<T*>(c.get());
            } else {
                if constexpr (std::is_base_of_v<Behaviour, T>)
                    if (c->kind() != PartKind::Behaviour) continue;
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
        }
        return nullptr;
    }
    template <class T> bool has() const { return get<T>() != nullptr; }
    template <class T, class... A> T* add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Adds a behaviour by its registered type name; nullptr (and an error) if unknown.
    Behaviour* addBehaviour(std::string_view typeName);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void attach(std::unique_ptr<Component> c);

    // The object's part of a kind, or a detached stand-in (with one content error).
    SpriteRenderer& sprite();
    TextLabel& text();
    SpriteAnimation& animation();
    AudioSource& audio();
    ParticleSystem& particles();
    BoxCollider& collider();
    Button& button();

    // Destroys the object and everything below it.
    void destroy();
    bool destroyed() const { return destroyed_; }

private:
    friend class World;
    friend class Scene;
    template <class T> T& partOrStandIn(std::string_view what);
    void heardPart(std::string_view part) const;
    void propagateActive(bool wasActive);
    void markDestroyed();
    Vec3 placed() const;  // the local position moved by the screen shift

    World* world_;
    std::string name_;
    std::string tag_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_, localEuler_, localScale_{1, 1, 1}, screenShift_;
    bool active_ = true;
    bool destroyed_ = false;
    bool missing_ = false;
    bool drawn_ = true;
};

}  // namespace eng
