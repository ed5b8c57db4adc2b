/*
 * Keeps a filtered list of one world's objects and walks the tree again only when the world's
 * address or its hierarchy version differs from the last call.
 */
#include "engine/scene/hierarchy_index.h"

#include "engine/scene/world.h"

namespace eng {

const std::vector<GameObject*>& HierarchyIndex::objects(const World& world) {
    if (world_ == &world && version_ == world.hierarchyVersion()) return objects_;
    world_ = &world;
    version_ = world.hierarchyVersion();
    objects_.clear();
    auto visit = [this](auto& self, GameObject* o) -> void {
        // A failing object is left out, but its children are still visited.
        if (test_(*o)) objects_.push_back(o);
        for (GameObject* c : o->children()) self(self, c);
    };
    for (GameObject* r : world.roots()) visit(visit, r);
    return objects_;
}

// Climbs from the object to its root, so the cost is its depth, not the scene's size.
bool HierarchyIndex::reached(const GameObject& o) {
    for (const GameObject* at = &o; at; at = at->parent())
        if (!at->activeSelf() || at->destroyed()) return false;
    return true;
}

}  // namespace eng
