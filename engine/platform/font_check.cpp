#include "engine/platform/font_check.h"

#include <cstdint>
#include <set>

namespace eng {
namespace {

uint32_t bigEndian(std::string_view b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

}  // namespace

std::optional<std::string> fontError(std::string_view bytes) {
    if (bytes.size() < 12) return std::string("not a TrueType or OpenType font (too short)");
    const std::string_view version = bytes.substr(0, 4);
    if (version == "ttcf") return std::nullopt;  // a collection: its first font is used
    if (version != std::string_view("\0\1\0\0", 4) && version != "true" && version != "OTTO")
        return std::string("not a TrueType or OpenType font");
    const uint32_t tables = bigEndian(bytes, 4, 2);
    if (tables == 0 || 12 + 16 * size_t(tables) > bytes.size()) return std::string("a font whose table directory is cut off");
    std::set<std::string, std::less<>> names;
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * size_t(i);
        const uint64_t offset = bigEndian(bytes, record + 8, 4), length = bigEndian(bytes, record + 12, 4);
        if (offset + length > bytes.size()) return std::string("a font whose tables run past its end");
        names.emplace(bytes.substr(record, 4));
    }
    for (const char* needed : {"cmap", "head", "hhea", "hmtx", "maxp"})
        if (!names.count(needed)) return "a font without its \"" + std::string(needed) + "\" table";
    if (!(names.count("glyf") && names.count("loca")) && !names.count("CFF "))
        return std::string("a font without glyphs");
    return std::nullopt;
}

}  // namespace eng
