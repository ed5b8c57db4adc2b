/*
 * Gathers facts while scenes are visited and judges them afterwards: saw and indexed only fill two
 * maps keyed by object name, and check joins the maps by that name. check sees just what has been
 * gathered so far, so it belongs after the last scene. The objects of one file must arrive in one
 * unbroken run, because check finds a scene's objects as neighbours in the list.
 */
#include "engine/scene/groups_across_scenes.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_pieces.h"

namespace eng {
namespace {

std::string listed(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return "[" + s + "]";
}

}  // namespace

void GroupsAcrossScenes::saw(const std::string& file, const GameObject& o) {
    Seen s{file, o.path(), {}};
    for (const GameObject* c : o.children()) s.children.push_back(c->name());
    seen_[o.name()].push_back(std::move(s));
}

void GroupsAcrossScenes::indexed(const std::string& file, const GameObject& group, const GameObject& picker,
                                 const std::string& type) {
    auto& list = pickers_[group.name()];
    Picker p{file, picker.path(), type, picker.childCount(), group.path()};
    // A picker is known by its file and path. Telling it again changes nothing, so the type and
    // count given first stay, and its group's faults are not reported twice.
    bool known = std::any_of(list.begin(), list.end(), [&](const Picker& q) { return q.file == p.file && q.path == p.path; });
    if (!known) list.push_back(std::move(p));
}

void GroupsAcrossScenes::check(const std::map<std::string, SameChildren>& pieceGroups,
                               std::vector<std::string>& errors) const {
    for (const auto& [name, pickers] : pickers_) {
        auto it = seen_.find(name);
        // A group name that saw never met has no objects to compare.
        if (it == seen_.end()) continue;
        const std::vector<Seen>& all = it->second;
        // The group as the scene that picks its index has it is the one every scene must keep.
        const Picker& first = pickers.front();
        // Takes the first object of that name in the first picker's file, or the first one seen
        // anywhere if that file has none.
        auto reference = std::find_if(all.begin(), all.end(), [&](const Seen& s) { return s.file == first.file; });
        if (reference == all.end()) reference = all.begin();
        const bool heldByPiece = pieceGroups.count(name) != 0;
        // One fault a scene for each rule, at the first object of that name that breaks it
        // (a scene holds a group per car).
        auto report = [&](auto what, auto breaks) {
            for (size_t i = 0; i < all.size();) {
                size_t end = i, bad = 0;
                const Seen* shown = nullptr;
                // Walks one file's run of objects. bad counts every object that breaks the rule,
                // while shown keeps only the first: three bad ones give one fault ending in "(and
                // 2 more of that name)".
                for (; end < all.size() && all[end].file == all[i].file; ++end)
                    if (breaks(all[end]) && !bad++) shown = &all[end];
                if (shown) {
                    std::string more = bad > 1 ? " (and " + std::to_string(bad - 1) + " more of that name)" : "";
                    errors.push_back(shown->file + ": " + shown->path + more + ": " + what(*shown));
                }
                // The loop header has no step, so this jump to the next file's run is what moves
                // it on.
                i = end;
            }
        };
        if (!heldByPiece)
            report([&](const Seen& s) { return "children differ from " + reference->file + ": " + reference->path +
                                               ", where a child index into it is stored: expected " +
                                               listed(reference->children) + ", found " + listed(s.children); },
                   [&](const Seen& s) { return s.children != reference->children; });
        // The group the picker's scene looked up has been held to it there already.
        for (const Picker& p : pickers)
            report([&](const Seen& s) { return "has " + std::to_string(s.children.size()) + " children, but the " +
                                               std::to_string(p.count) + " children of \"" + p.path + "\" in " +
                                               p.file + " store a child index into it (for " + p.type + ")"; },
                   [&](const Seen& s) {
                       // More children than the picker has are fine: for a count of 5, a group of
                       // 4 is a fault and one of 6 passes. Both file and path must match to be let
                       // off, so a namesake elsewhere in the picker's scene is still tested.
                       return int(s.children.size()) < p.count && !(s.file == p.file && s.path == p.groupPath);
                   });
    }
}

}  // namespace eng
