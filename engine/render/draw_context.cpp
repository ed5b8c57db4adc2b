/*
 * Sorts the gathered items and moves them out, leaving the list empty, so the sequence numbers
 * given by add start again from 0.
 */
#include "engine/render/draw_context.h"

#include <algorithm>

namespace eng {

std::vector<DrawItem> DrawContext::sorted() {
    std::stable_sort(items_.begin(), items_.end(), [](const Keyed& a, const Keyed& b) {
        if (a.item.sortingOrder != b.item.sortingOrder) return a.item.sortingOrder < b.item.sortingOrder;
        if (a.item.z != b.item.z) return a.item.z > b.item.z;
        // Settles ties by the order of adding.
        return a.seq < b.seq;
    });
    std::vector<DrawItem> out;
    out.reserve(items_.size());
    for (auto& k : items_) out.push_back(std::move(k.item));
    items_.clear();
    return out;
}

}  // namespace eng
