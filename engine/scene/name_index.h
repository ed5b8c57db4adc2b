#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;
class World;

// Every object of a world by name, told as objects are made and freed (names never
// change), so the game's lookups by name, many every frame, need no walk of the scene.
class NameIndex {
public:
    void add(GameObject* o);
    void remove(GameObject* o);
    void clear() { named_.clear(); }

    // What a walk of `world` from its roots finds first, depth first, when it skips
    // inactive and destroyed objects and all below them: the object named `name`, or
    // nullptr.
    GameObject* first(const World& world, std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> named_;
};

}  // namespace eng
