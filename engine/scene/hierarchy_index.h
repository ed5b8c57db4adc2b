#pragma once
#include <cstdint>
#include <vector>

namespace eng {

class GameObject;
class World;

// The objects of a world that pass a test of their parts, in hierarchy order (depth first,
// roots in order, as a walk from the roots meets them), kept from call to call and made
// again only when the hierarchy has changed (World::hierarchyVersion). Lookups that ran a
// walk of the whole scene every frame or every physics step run over this instead. Whether
// an object is active, or a part enabled, changes from frame to frame and is for the
// caller to ask: `reached` is what the walk's skipping of inactive branches comes to.
class HierarchyIndex {
public:
    using Test = bool (*)(const GameObject&);
    explicit HierarchyIndex(Test test) : test_(test) {}

    // Every object of `world` that passes the test, destroyed ones too until they are freed.
    const std::vector<GameObject*>& objects(const World& world);

    // Whether a walk from the roots that skips inactive or destroyed objects reaches `o`.
    static bool reached(const GameObject& o);

private:
    Test test_;
    std::vector<GameObject*> objects_;
    const World* world_ = nullptr;
    std::uint64_t version_ = 0;
};

}  // namespace eng
