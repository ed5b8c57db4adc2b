// The trace's own JSON writer against nlohmann's compact dump, which the traces were always
// written with: the same bytes for every kind of value, so a trace stays comparable run to
// run and across versions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/json_line.h"

namespace {

using nlohmann::json;

std::string ours(const json& j) {
    std::string out = "(kept)";  // appends, never replaces
    eng::appendJsonLine(out, j);
    return out.substr(6);
}

std::string theirs(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

TEST(JsonLine, WritesEveryKindOfValueAsTheCompactDumpDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<json> values = {
        json(), true, false, 0, -7, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max(),
        0.0, -0.0, 1.0, -3.0, 100.0, 123456789012345.0, 1e15, 1e16, -1e300, 0.1, 3.8581, -0.0001, 1e-05, 2.5e-7,
        1.0 / 3.0, std::nan(""), inf, -inf, std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        "", "plain text", "quote \" and backslash \\", "tab\tnew line\nreturn\rfeed\fbell\b", std::string("nul \0 here", 11),
        "\x01\x1f\x7f", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x9a\x97", "broken \xc3 utf-8 \xff", json::array(), json::object(),
        json::parse(R"({"b":[1,2.5,{"z":null,"a":"x"}],"a":{"":[[]]},"path":"Cars/CarRed","x":-4.4181})"),
    };
    for (const json& v : values) EXPECT_EQ(ours(v), theirs(v)) << theirs(v);
}

}  // namespace
