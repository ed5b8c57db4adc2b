#pragma once
#include <string_view>

namespace eng {

class GameObject;
class World;

// Anything attached to a GameObject: built-in parts (sprite, collider, audio...) and the
// game's behaviours. A destroyed component stops taking part at once; its memory is
// released at the end of the frame.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return owner_; }
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool destroyed() const { return destroyed_; }
    // Destroys this component (the behaviour itself, a collider...).
    void destroy();
    // Alive, enabled and on an object that is active in the hierarchy.
    bool live() const;
    virtual std::string_view typeName() const = 0;

protected:
    virtual void onDestroyed() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool destroyed_ = false;
};

}  // namespace eng
