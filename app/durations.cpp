/*
 * Tests a number against a range whose ends both count as inside, and words the failure so callers
 * can put a name in front.
 */
#include "app/durations.h"

#include <sstream>

namespace app {

std::optional<std::string> rangeError(double v, NumberRange range) {
    if (v >= range.min && v <= range.max) return std::nullopt;  // false for NaN
    std::ostringstream s;
    s << "must be from " << range.min << " to " << range.max;
    return s.str();
}

}  // namespace app
