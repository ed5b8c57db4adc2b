#include "engine/scene/number_rules.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

std::string show(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

CheckedNumber checkNumber(const nlohmann::json& v, NumberRule rule) {
    if (!v.is_number()) return {0, "must be a number"};
    // Read as a double, compared before any narrowing: 1e10 into an int, or 1e39 into a
    // float, is never converted.
    const double d = v.get<double>();
    if (rule.integer && (!std::isfinite(d) || d != std::floor(d))) return {0, "must be a whole number"};
    if (!(d >= rule.min && d <= rule.max)) return {0, "must be from " + show(rule.min) + " to " + show(rule.max)};
    return {d, {}};
}

}  // namespace eng
