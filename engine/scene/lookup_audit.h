#pragma once
#include <functional>
#include <string_view>

namespace eng {

class Behaviour;

// A hook for tests: hears every lookup a behaviour's code makes (an object by name, a
// child by index, a tag compared, a sprite, collider or button of an object) together with
// the behaviour type whose hook is running,
// so that a test can hold each type's declared needs to what its code really does. A child
// index past the end is not heard: it is reported as a content error where it happens.
// Without a listener a lookup costs one test of a null function.
class LookupAudit {
public:
    enum class Kind { Name, Child, Tag, Part };
    // What was looked up. `self` is the name of the behaviour's own object; `object` the
    // name looked up, the parent of a child, the tag compared, or the object whose part was
    // reached; for a part, `part` names it ("sprite", "collider", "button") and `parent` is
    // the name of that object's parent (empty for a root).
    struct Heard {
        std::string_view type, self;
        Kind kind = Kind::Name;
        std::string_view object;
        int index = -1;
        std::string_view part, parent;
    };
    using Listener = std::function<void(const Heard&)>;

    static void listen(Listener listener);

    // The behaviour whose hook runs for as long as the scope lives.
    class Scope {
    public:
        explicit Scope(const Behaviour& b);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const Behaviour* previous_;
    };

    static void heard(Kind kind, std::string_view object, int index = -1) {
        if (listener()) tell({.kind = kind, .object = object, .index = index});
    }
    static void heardPart(std::string_view object, std::string_view parent, std::string_view part) {
        if (listener()) tell({.kind = Kind::Part, .object = object, .part = part, .parent = parent});
    }

private:
    static Listener& listener();
    static void tell(Heard heard);
};

}  // namespace eng
