#pragma once
#include <optional>
#include <string>

namespace app {

// The numbers a run is driven by: how long it plays, how long one frame is, how long a
// timed script command lasts, where a scripted finger goes. One rule for each kind, used by
// the command line and the script alike. Game time is played frame by frame, so every
// length is finite and bounded: `wait inf` or `--seconds 1e300` would never end.
struct NumberRange {
    double min, max;
};

inline constexpr NumberRange kRunSeconds{0, 86400};        // --seconds
inline constexpr NumberRange kFrameTime{0.0001, 1};        // --frame-time, seconds
inline constexpr NumberRange kCommandSeconds{0, 3600};     // wait, wiggle, OVER, wait-scene TIMEOUT
inline constexpr NumberRange kScriptCoordinate{-1e5, 1e5};  // press X Y, move X Y: world units
inline constexpr NumberRange kScreenPixels{64, 8192};       // --size, each side

// "must be from MIN to MAX" when `v` is outside `range` (or not a number at all).
std::optional<std::string> rangeError(double v, NumberRange range);

}  // namespace app
