/*
 * Works out a collider's world box from its object for pointer hits, overlap tests and dumps. The
 * box is computed anew at each call, so it follows the object without any update step.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/part_reader.h"
#include "engine/scene/object_dump.h"

namespace eng {

BoxCollider::Box BoxCollider::worldBox() const {
    GameObject* o = gameObject();
    Vec3 s = o->worldScale();
    Vec3 c = o->transformPoint(center);
    // The absolute value keeps min below max under a mirrored scale: size 2 at scale -3 gives a
    // half extent of 3.
    Vec3 half{std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2, std::abs(size.z * s.z) / 2};
    return {c - half, c + half};
}

bool BoxCollider::containsXY(Vec3 p) const {
    Box b = worldBox();
    // Edges count as inside.
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

bool overlaps(const BoxCollider::Box& a, const BoxCollider::Box& b) {
    // Boxes that only touch in x or y do not overlap, but touching in z is enough, so two flat
    // boxes at the same z can meet.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

void BoxCollider::describe(ObjectDump& d) const {
    if (d.has("collider")) return;
    // Its world centre too: where a finger aims, which need not be the object's place.
    Box b = worldBox();
    auto at = [](float a, float c) { return std::round((a + c) / 2 * 10000.0) / 10000.0; };
    std::string fields;
    ObjectDump::field(fields, "enabled", enabled());
    ObjectDump::field(fields, "x", at(b.min.x, b.max.x));
    ObjectDump::field(fields, "y", at(b.min.y, b.max.y));
    d.setObject("collider", fields);
}

void BoxCollider::read(PartReader& in) {
    in.keys({"size", "center", "trigger", "enabled"});
    size = in.vec("size", {1, 1, 1}, rules::Coordinate);
    // A depth of 0 becomes 1, so a box given as flat still has thickness in z.
    if (size.z == 0) size.z = 1;
    center = in.vec("center", {}, rules::Coordinate);
    isTrigger = in.get<bool>("trigger", false);
    setEnabled(in.get<bool>("enabled", true));
}

}  // namespace eng
