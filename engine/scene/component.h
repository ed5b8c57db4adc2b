#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class GameObject;
class World;
class DrawContext;
class CheckContext;
class PartReader;
class ObjectDump;
struct Time;

// The engine's own parts, known by kind so that lookups of them need no casts. A component
// the engine does not know (a game's or a later one) is `Other` and still takes part in
// everything through its hooks.
enum class PartKind : uint8_t { Other, Behaviour, Sprite, Text, Animation, Audio, Particles, Collider, Button };

// Anything attached to a GameObject: built-in parts (sprite, collider, audio...) and the
// game's behaviours. A destroyed component stops taking part at once; its memory is
// released at the end of the frame.
//
// A component takes part in the frame through hooks it declares (`hooks()`): the world reads
// the declaration once, when the component is attached, and from then on calls only the
// components that declared a hook. The dump, the content check and behaviours' needs ask
// every component (`describe`, `check`, `provides`), so a new kind of component arrives
// without edits to the world or the checker.
class Component {
public:
    enum Hook : unsigned { Steps = 1, Draws = 2, ForgetsDestroyed = 4 };

    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool on);
    bool destroyed() const { return destroyed_; }
    // Destroys this component (the behaviour itself, a collider...).
    void destroy();
    // Alive, enabled and on an object that is active in the hierarchy.
    bool live() const;
    virtual std::string_view typeName() const = 0;
    PartKind kind() const { return kind_; }

    // Which of the hooks below the world calls; read once, when attached.
    virtual unsigned hooks() const { return 0; }
    // Steps: once a frame, after the sequences, whether enabled or not (the component
    // decides what an inactive object or a paused clock means for it).
    virtual void stepFrame(const Time&) {}
    // Draws: adds its items while the draw list is built; only enabled components of
    // objects active in the hierarchy are asked.
    virtual void draw(DrawContext&) const {}
    // ForgetsDestroyed: at the end of a frame in which objects were destroyed, drops its
    // references to them (they are freed right after).
    virtual void forgetDestroyed() {}

    // Its fields in the headless dump's entry of its object.
    virtual void describe(ObjectDump&) const {}
    // The content check of what it refers to (art, sounds, bound methods).
    virtual void check(CheckContext&) const {}
    // Whether it is the part a behaviour's needs name ("sprite", "trigger", ...).
    virtual bool provides(std::string_view) const { return false; }

    // The scene it came with has been built. The world calls every part of the new objects
    // round by round: `Prepare` (sounds made ready), `Wake` (behaviours wake), `Begin` (what
    // plays from the start begins, once everything has woken).
    enum class Arrival { Prepare, Wake, Begin };
    virtual void arrive(World&, Arrival) {}

protected:
    explicit Component(PartKind kind = PartKind::Other) : kind_(kind) {}
    virtual void onDestroyed() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool destroyed_ = false;
    PartKind kind_;
    unsigned hooks_ = 0;  // hooks(), as read when attached
    bool hooksRead_ = false;
};

// An engine part declares `using PartType = itself;` and `static constexpr PartKind
// kPartKind`, and `GameObject::get<T>` finds it by kind. A class derived from a part is
// found by cast (its kind is its base's, its PartType not itself).
template <class T>
concept EnginePart = requires { typename T::PartType; } && std::is_same_v<typename T::PartType, T>;

}  // namespace eng
