#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// Whether `root` nests arrays and objects more than `limit` levels deep. Walks with its own
// stack: a file nested 100 000 deep is answered, not recursed into. Files checked with it
// are refused before anything recursive (merging, expanding, building objects) sees them.
// Scenes and pieces nest objects a few levels deep; thousands of levels are a broken file
// that would build (and later walk) the tree by recursion.
inline constexpr size_t kMaxContentDepth = 96;

inline bool jsonDeeperThan(const nlohmann::json& root, size_t limit) {
    std::vector<std::pair<const nlohmann::json*, size_t>> open{{&root, 1}};
    while (!open.empty()) {
        auto [node, depth] = open.back();
        open.pop_back();
        if (!node->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& child : *node) open.emplace_back(&child, depth + 1);
    }
    return false;
}

}  // namespace eng
