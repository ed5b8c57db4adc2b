/*
 * Writes JSON text by appending to a string the caller owns. appendJsonLine walks the tree and
 * sends strings, floats and integers to the same helpers that back the public piecewise functions,
 * so text put together by hand matches text made from a tree. The helpers handle common values
 * directly and leave the rest to nlohmann. No newline is added at the end.
 */
#include "engine/platform/json_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace eng {
namespace {

// Takes unsigned char because a signed char would make bytes from 0x80 up negative. 0x7f counts as
// plain, as JSON does not require it to be escaped.
bool plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

void appendString(std::string& out, std::string_view s) {
    // An empty string passes this test too and comes out as a pair of quotes.
    if (std::all_of(s.begin(), s.end(), [](char c) { return plain(static_cast<unsigned char>(c)); })) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // Text outside ASCII goes through nlohmann itself, which checks and mends its UTF-8.
    if (std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        // dump() adds the quotes and does all the escaping itself, so nothing more may be appended
        // on this path.
        out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

template <class Int> void appendInteger(std::string& out, Int v) {
    // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
    // room and its error code is not looked at.
    std::array<char, 24> buffer;
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v).ptr;
    out.append(buffer.data(), end);
}

void appendFloat(std::string& out, double v) {
    // JSON has no NaN or infinity. The later steps also rely on a finite value.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Whole numbers (most scales and turns) come out as nlohmann writes them, "-0.0" too,
    // without the shortest-digits search.
    if (std::abs(v) < 1e15 && v == std::trunc(v)) {
        // The sign is written apart because an integer cannot hold negative zero: -3.0 gives "-",
        // "3", ".0", and -0.0 keeps its minus.
        if (std::signbit(v)) out += '-';
        appendInteger(out, std::int64_t(std::abs(v)));
        out += ".0";
        return;
    }
    std::array<char, 64> buffer;
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    out.append(buffer.data(), end);
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) { appendString(out, s); }
void appendJsonFloat(std::string& out, double v) { appendFloat(out, v); }
void appendJsonInteger(std::string& out, std::int64_t v) { appendInteger(out, v); }

// Recurses once per level of nesting, so stack use grows with the depth of `value`.
void appendJsonLine(std::string& out, const nlohmann::json& value) {
    using T = nlohmann::json::value_t;
    switch (value.type()) {
        case T::object: {
            out += '{';
            bool first = true;
            // The default object_t is a std::map, which is where the sorted key order comes from.
            for (const auto& [key, item] : value.get_ref<const nlohmann::json::object_t&>()) {
                if (!first) out += ',';
                first = false;
                appendString(out, key);
                out += ':';
                appendJsonLine(out, item);
            }
            out += '}';
            return;
        }
        case T::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value.get_ref<const nlohmann::json::array_t&>()) {
                if (!first) out += ',';
                first = false;
                appendJsonLine(out, item);
            }
            out += ']';
            return;
        }
        case T::string: appendString(out, value.get_ref<const std::string&>()); return;
        case T::boolean: out += *value.get_ptr<const nlohmann::json::boolean_t*>() ? "true" : "false"; return;
        case T::number_integer: appendInteger(out, *value.get_ptr<const nlohmann::json::number_integer_t*>()); return;
        // Kept apart from signed integers so values above the int64 range, such as
        // 18446744073709551615, keep their digits.
        case T::number_unsigned: appendInteger(out, *value.get_ptr<const nlohmann::json::number_unsigned_t*>()); return;
        case T::number_float: appendFloat(out, *value.get_ptr<const nlohmann::json::number_float_t*>()); return;
        case T::null: out += "null"; return;
        case T::binary:
        // Neither has a plain JSON form, so nlohmann's own output is used as it is.
        case T::discarded: out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); return;
    }
}

}  // namespace eng
