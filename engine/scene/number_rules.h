#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// What a number in a scene file may be, one rule per kind of value. The scene loader reads
// every number through these rules, and the content check reports the loader's errors, so
// content the check passes never fails at play. A value outside its rule is an error naming
// the field; the field keeps its default and play goes on.
struct NumberRule {
    double min, max;
    bool integer = false;  // whole numbers only (sorting orders, counts, arguments)
};

namespace rules {
inline constexpr NumberRule Coordinate{-1e5, 1e5};       // positions, sizes, centres, world units
inline constexpr NumberRule Angle{-36000, 36000};        // degrees
inline constexpr NumberRule Scale{-1000, 1000};
inline constexpr NumberRule Fraction{0, 1};              // colour channels, clips, volumes
inline constexpr NumberRule SortingOrder{-100000, 100000, true};
inline constexpr NumberRule AnimationRate{1, 120};       // frames a second: every animation ends or loops
inline constexpr NumberRule CameraHalfHeight{0.1, 1000};  // world units from the middle to the top
inline constexpr NumberRule CameraAspect{0.25, 4};
inline constexpr NumberRule CameraShowHalfWidth{0, 4000};  // world units from the middle to a side
inline constexpr NumberRule TextHeight{0.01, 100};
inline constexpr NumberRule ParticleCount{0, 400, true};
inline constexpr NumberRule ParticleSpeed{0, 1000};
inline constexpr NumberRule ParticleLifetime{0.01, 60};  // seconds
inline constexpr NumberRule ParticleSize{0, 1000};
inline constexpr NumberRule ButtonArg{-1000000, 1000000, true};
inline constexpr NumberRule FieldFloat{-1e6, 1e6};       // behaviour fields: seconds, speeds, distances
inline constexpr NumberRule FieldInt{-1000000, 1000000, true};
}  // namespace rules

// The value when `v` is a number that fits `rule`; otherwise what is wrong with it.
struct CheckedNumber {
    double value = 0;
    std::string error;  // "must be a number", "must be a whole number", "must be from A to B"
};
CheckedNumber checkNumber(const nlohmann::json& v, NumberRule rule);

}  // namespace eng
