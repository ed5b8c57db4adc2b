#pragma once
#include <functional>
#include <string_view>

namespace eng {

class Behaviour;

// A hook for tests: hears every lookup a behaviour's code makes (an object by name, a
// child by index, a tag compared) together with the behaviour type whose hook is running,
// so that a test can hold each type's declared needs to what its code really does. A child
// index past the end is not heard: it is reported as a content error where it happens.
// Without a listener a lookup costs one test of a null function.
class LookupAudit {
public:
    enum class Kind { Name, Child, Tag };
    // `self` is the name of the behaviour's own object; `object` the name looked up, the
    // parent of a child, or the tag compared.
    using Listener =
        std::function<void(std::string_view type, std::string_view self, Kind, std::string_view object, int index)>;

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
        if (listener()) tell(kind, object, index);
    }

private:
    static Listener& listener();
    static void tell(Kind kind, std::string_view object, int index);
};

}  // namespace eng
