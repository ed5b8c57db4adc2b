#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng {

class GameObject;
struct SameChildren;

// The content check's rule across scenes for groups reached by a stored child index: the
// index is picked in one scene (button k of a choice bar stores k - 1) and used in later
// ones (the showcase shows child k - 1 of the group). Every object of such a group's name,
// in every scene, must have the same children in the same order, and at least as many as
// the object whose children pick the index.
class GroupsAcrossScenes {
public:
    // Every object of every scene checked, in build order.
    void saw(const std::string& file, const GameObject& o);
    // In `file`, the children of `picker` pick a child index into the group `group`, for `type`.
    void indexed(const std::string& file, const GameObject& group, const GameObject& picker, const std::string& type);

    // Faults as "file: object path: what is wrong". Groups that a piece already holds to its
    // children (`pieceGroups`) are compared with the piece, not here; their counts still are.
    void check(const std::map<std::string, SameChildren>& pieceGroups, std::vector<std::string>& errors) const;

private:
    struct Seen {
        std::string file, path;
        std::vector<std::string> children;
    };
    struct Picker {
        std::string file, path, type;
        int count;
        std::string groupPath;  // the group the scene's own check held to the picker
    };
    std::map<std::string, std::vector<Seen>> seen_;      // by object name
    std::map<std::string, std::vector<Picker>> pickers_;  // by group name
};

}  // namespace eng
