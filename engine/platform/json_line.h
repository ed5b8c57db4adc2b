#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

// Appends `value` as one compact JSON line would have it, byte for byte what
// `value.dump(-1, ' ', false, replace)` gives: keys in their sorted order, floats in
// nlohmann's shortest round-trip form, text outside ASCII as it is (invalid UTF-8
// replaced). It writes straight into `out`, which the trace keeps between lines, instead of
// going through a stream adapter a character at a time: the dumps of a headless run are
// megabytes.
void appendJsonLine(std::string& out, const nlohmann::json& value);

}  // namespace eng
