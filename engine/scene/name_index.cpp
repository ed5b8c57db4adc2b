#include "engine/scene/name_index.h"

#include <algorithm>

#include "engine/scene/hierarchy_index.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// The object and its ancestors, root first.
void chainOf(const GameObject* o, std::vector<const GameObject*>& chain) {
    chain.clear();
    for (; o; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
}

// Whether a depth-first walk from the roots meets `a` before `b`.
bool walkedBefore(const World& world, const GameObject* a, const GameObject* b) {
    static thread_local std::vector<const GameObject*> up, other;
    chainOf(a, up);
    chainOf(b, other);
    size_t i = 0;
    while (i < up.size() && i < other.size() && up[i] == other[i]) ++i;
    if (i == up.size() || i == other.size()) return up.size() < other.size();  // an ancestor comes first
    const std::vector<GameObject*>& siblings = i == 0 ? world.roots() : up[i - 1]->children();
    for (const GameObject* s : siblings) {
        if (s == up[i]) return true;
        if (s == other[i]) return false;
    }
    return false;
}

}  // namespace

void NameIndex::add(GameObject* o) { named_[o->name()].push_back(o); }

void NameIndex::remove(GameObject* o) {
    auto it = named_.find(std::string_view(o->name()));
    if (it == named_.end()) return;
    std::erase(it->second, o);
    if (it->second.empty()) named_.erase(it);
}

GameObject* NameIndex::first(const World& world, std::string_view name) const {
    auto it = named_.find(name);
    if (it == named_.end()) return nullptr;
    // Most names are one object's; where several are reached, the walk's order decides.
    GameObject* found = nullptr;
    for (GameObject* o : it->second)
        if (HierarchyIndex::reached(*o) && (!found || walkedBefore(world, o, found))) found = o;
    return found;
}

}  // namespace eng
