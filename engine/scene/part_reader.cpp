/*
 * Reads typed values out of one JSON object, checking each against a number rule or a shape.
 * Faults go to the scene's reader with this object's path, and reading carries on with the
 * fallback, so one pass can report several faults. vec and color build on numbers, which checks
 * the array as a whole.
 */
#include "engine/scene/part_reader.h"

#include <algorithm>

#include "engine/platform/content_name.h"

namespace eng {

void PartReader::keys(std::initializer_list<const char*> allowed) {
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
            fail("unknown key \"" + it.key() + "\"");
}

void PartReader::keys(const std::vector<std::string>& allowed) {
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) fail("unknown key \"" + it.key() + "\"");
}

double PartReader::number(const char* key, double fallback, NumberRule rule) {
    // A missing key is no fault: the fallback is returned silently, and it is not held to the
    // rule.
    if (!j_.contains(key)) return fallback;
    CheckedNumber n = checkNumber(j_.at(key), rule);
    if (!n.error.empty()) {
        fail(std::string("\"") + key + "\" " + n.error);
        return fallback;
    }
    return n.value;
}

std::optional<std::vector<float>> PartReader::numbers(const char* key, std::initializer_list<size_t> sizes,
                                                      NumberRule rule, const char* shape) {
    // at throws when the key is missing, so callers test for it first, as vec and color do.
    const nlohmann::json& v = j_.at(key);
    if (!v.is_array() || std::find(sizes.begin(), sizes.end(), v.size()) == sizes.end()) {
        fail(std::string("\"") + key + "\" must be " + shape);
        return std::nullopt;
    }
    std::vector<float> out;
    for (auto& x : v) {
        CheckedNumber n = checkNumber(x, rule);
        if (!n.error.empty()) {
            fail(std::string("\"") + key + "\": every number " + n.error);
            // One bad number rejects the whole array, so a vector is never half read and half
            // default.
            return std::nullopt;
        }
        out.push_back(float(n.value));
    }
    return out;
}

Vec3 PartReader::vec(const char* key, Vec3 fallback, NumberRule rule, bool uniform) {
    if (!j_.contains(key)) return fallback;
    if (uniform && j_.at(key).is_number()) {
        float f = real(key, fallback.x, rule);
        return {f, f, f};
    }
    auto n = numbers(key, {2, 3}, rule, "[x, y] or [x, y, z]");
    if (!n) return fallback;
    // With two numbers the depth comes from the fallback: [1, 2] over a fallback z of 5 gives (1,
    // 2, 5).
    return {(*n)[0], (*n)[1], n->size() == 3 ? (*n)[2] : fallback.z};
}

Color PartReader::color() {
    if (!j_.contains("color")) return {};
    auto n = numbers("color", {3, 4}, rules::Fraction, "[r, g, b] or [r, g, b, a]");
    if (!n) return {};
    // Three numbers mean fully opaque.
    return {(*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1.f};
}

std::string PartReader::art(std::string name) {
    // An empty name means no art and is passed on without a fault.
    if (name.empty()) return name;
    if (auto bad = contentNameError(name)) {
        fail("art \"" + name + "\" " + *bad);
        return {};
    }
    return name;
}

}  // namespace eng
