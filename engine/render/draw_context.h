#pragma once
#include <string_view>
#include <vector>

#include "engine/core/vec.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace eng {

// What a drawing component draws with: its object's placement in the world, the shared
// materials, and the items gathered so far. Items are put in draw order after every
// component has drawn (sorting order, then z, then the order they were added in).
class DrawContext {
public:
    explicit DrawContext(const MaterialTable& materials) : materials_(materials) {}

    // The object being drawn: world position (z orders within a sorting order), world
    // scale, how much x and y Euler turns squash its pictures, world z rotation.
    Vec3 position;
    Vec3 scale{1, 1, 1};
    Vec2 squash{1, 1};
    float rotation = 0;

    void add(DrawItem item) { items_.push_back({std::move(item), items_.size()}); }
    float textureOffsetX(std::string_view material) const {
        auto m = materials_.find(material);
        return m == materials_.end() ? 0.f : m->second.textureOffset.x;
    }

    // The items in draw order; the context is spent afterwards.
    std::vector<DrawItem> sorted();

private:
    struct Keyed {
        DrawItem item;
        size_t seq;
    };
    const MaterialTable& materials_;
    std::vector<Keyed> items_;
};

}  // namespace eng
