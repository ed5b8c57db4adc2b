#pragma once
#include <string>
#include <utility>

#include "engine/scene/registry.h"

namespace game {

// What a behaviour looks up in its scene, for `--check-content`: an object by name (""
// is the behaviour's own object) with a part ("sprite", "audio", "button", "trigger"...).
inline eng::Need sceneObject(std::string name, std::string has = {}) {
    eng::Need n;
    n.object = std::move(name);
    n.has = std::move(has);
    return n;
}

// An object with at least `count` children, the first `count` of them with a part.
inline eng::Need sceneChildren(std::string name, int count, std::string childrenHave = {}) {
    eng::Need n = sceneObject(std::move(name));
    n.children = count;
    n.childrenHave = std::move(childrenHave);
    return n;
}

// Objects found by their tag (at least one), each with a part.
inline eng::Need sceneTagged(std::string tag, std::string has = {}) {
    eng::Need n;
    n.tagged = std::move(tag);
    n.has = std::move(has);
    return n;
}

// An object all of whose children have a part and, if given, a tag.
inline eng::Need sceneEveryChild(std::string name, std::string childrenHave, std::string tag = {}) {
    eng::Need n = sceneObject(std::move(name));
    n.childrenHave = std::move(childrenHave);
    n.childrenTag = std::move(tag);
    n.allChildren = true;
    return n;
}

// An object each of whose children is a placement tool: every child has its placeholder,
// the object named "P" followed by the child's name.
inline eng::Need scenePlaceholders(std::string name, std::string childrenHave = {}) {
    eng::Need n = sceneEveryChild(std::move(name), std::move(childrenHave));
    n.childrenPlaceholders = true;
    return n;
}

// An object with a child for every child of `other` (reached by the same index).
inline eng::Need sceneChildPerChildOf(std::string name, std::string other) {
    eng::Need n = sceneObject(std::move(name));
    n.childPerChildOf = std::move(other);
    return n;
}

}  // namespace game
