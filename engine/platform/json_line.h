#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Appends `value` as one compact JSON line would have it, byte for byte what
// `value.dump(-1, ' ', false, replace)` gives: keys in their sorted order, floats in
// nlohmann's shortest round-trip form, text outside ASCII as it is (invalid UTF-8
// replaced). It writes straight into `out`, which the trace keeps between lines, instead of
// going through a stream adapter a character at a time: the dumps of a headless run are
// megabytes.
void appendJsonLine(std::string& out, const nlohmann::json& value);

// The same writer's pieces, for text written without a tree: a string, a float, a whole number.
void appendJsonString(std::string& out, std::string_view s);
void appendJsonFloat(std::string& out, double v);
void appendJsonInteger(std::string& out, std::int64_t v);

}  // namespace eng
