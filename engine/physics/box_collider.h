#pragma once
#include "engine/core/vec.h"
#include "engine/scene/component.h"

namespace eng {

// An axis-aligned box around its object, in local units (scaled by the object's world
// scale). It catches the pointer, and as a trigger volume it reports overlaps.
class BoxCollider : public Component {
public:
    using PartType = BoxCollider;
    static constexpr PartKind kPartKind = PartKind::Collider;
    BoxCollider() : Component(kPartKind) {}

    Vec3 center;
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    struct Box { Vec3 min, max; };
    Box worldBox() const;
    bool containsXY(Vec3 worldPoint) const;
    // Its values from its part of a scene file.
    void read(PartReader& in);
    std::string_view typeName() const override { return "BoxCollider"; }
    // The first collider of an object tells whether it is enabled.
    void describe(ObjectDump& d) const override;
    bool provides(std::string_view part) const override {
        return part == "collider" || (part == "trigger" && isTrigger);
    }
};

bool overlaps(const BoxCollider::Box& a, const BoxCollider::Box& b);

}  // namespace eng
