/*
 * Checks a font's structure and returns the first complaint as text, or nothing. The table
 * directory comes first, and each table it lists must lie inside the file; the deeper TrueType
 * check relies on that and so compares its offsets only with table lengths. That deeper check runs
 * when both glyf and loca are present; otherwise a "CFF " table is required.
 */
#include "engine/platform/font_check.h"

#include <cstdint>
#include <map>

namespace eng {
namespace {

// Tests no bounds: the caller must already know that at + count lies inside b. The bytes 01 02
// give 258.
uint32_t bigEndian(std::string_view b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// The position counts from the start of the file, in a collection too. Length 0 stands for an
// absent table as well as an empty one.
struct Table {
    size_t at = 0, length = 0;
    bool found() const { return length > 0; }
};

// The tables a TrueType font's text is set from, read the way the type setter reads them:
// every count and offset in them must stay inside the table it belongs to, or the reader
// would wander off into the rest of memory. Fonts with CFF outlines are read with checks.
std::optional<std::string> truetypeError(std::string_view b, const std::map<std::string, Table, std::less<>>& tables) {
    auto table = [&](const char* tag) { auto it = tables.find(tag); return it == tables.end() ? Table{} : it->second; };
    auto u16 = [&](size_t at) { return bigEndian(b, at, 2); };
    auto u32 = [&](size_t at) { return bigEndian(b, at, 4); };
    const Table head = table("head"), maxp = table("maxp"), hhea = table("hhea"), hmtx = table("hmtx"),
                loca = table("loca"), glyf = table("glyf"), cmap = table("cmap"), kern = table("kern");
    // These lengths cover the fixed fields read next, such as the two bytes at 34 in hhea, which
    // need 36.
    if (head.length < 54 || maxp.length < 6 || hhea.length < 36 || cmap.length < 4)
        return std::string("a font whose head, maxp, hhea or cmap table is cut short");
    const size_t glyphs = u16(maxp.at + 4), longLoca = u16(head.at + 50), metrics = u16(hhea.at + 34);
    // The index has one entry more than there are glyphs, to mark where the last one ends: 100
    // glyphs take 202 bytes in the short form and 404 in the long one.
    if (glyphs == 0 || longLoca > 1 || loca.length < (glyphs + 1) * (longLoca ? 4 : 2))
        return std::string("a font whose glyph index does not fit its glyphs");
    size_t last = 0;
    for (size_t g = 0; g <= glyphs; ++g) {
        // Short entries hold half the offset, so 50 means byte 100. Offsets may repeat, for an
        // empty glyph, but never go back.
        const size_t offset = longLoca ? u32(loca.at + 4 * g) : 2 * u16(loca.at + 2 * g);
        if (offset < last || offset > glyf.length) return std::string("a font whose glyph index points outside its glyphs");
        last = offset;
    }
    // The first glyphs have 4 bytes each and the rest 2: 10 glyphs with 4 metrics need 16 + 12 =
    // 28. Testing metrics > glyphs first keeps the subtraction from wrapping.
    if (metrics == 0 || metrics > glyphs || hmtx.length < 4 * metrics + 2 * (glyphs - metrics))
        return std::string("a font whose metrics do not cover its glyphs");
    // Each character map of the formats read, wholly inside the cmap table.
    const size_t maps = u16(cmap.at + 2);
    if (4 + 8 * maps > cmap.length) return std::string("a font whose character maps are cut off");
    for (size_t i = 0; i < maps; ++i) {
        const size_t sub = u32(cmap.at + 4 + 8 * i + 4);
        // Eight bytes are enough for the format and for the length or segment count read before
        // each format's own room test.
        if (sub + 8 > cmap.length) return std::string("a font whose character map lies outside its table");
        const size_t at = cmap.at + sub, room = cmap.length - sub, format = u16(at);
        bool fits = true;
        if (format == 0) {
            fits = room >= 262;
        } else if (format == 6) {
            fits = room >= 10 && room >= 10 + 2 * size_t(u16(at + 8));
        } else if (format == 4) {
            const size_t segments = u16(at + 6) / 2, length = u16(at + 2);
            // Four arrays of 2 bytes per segment plus 16 fixed bytes: 2 segments need 32. The room
            // test must stay first, as the later terms read up to byte 14.
            fits = room >= 14 && length <= room && 16 + 8 * segments <= length && u16(at + 8) / 2 <= segments &&
                   u16(at + 12) / 2 <= segments;
            // A segment read through its glyph array reads inside the map.
            for (size_t s = 0; fits && s < segments; ++s) {
                const size_t end = u16(at + 14 + 2 * s), start = u16(at + 16 + 2 * segments + 2 * s);
                const size_t rangeAt = 16 + 6 * segments + 2 * s, range = u16(at + rangeAt);
                // The range offset counts from its own place in the map. With one segment that
                // place is 22, so range 2 for codes 65 to 67 ends at 22 + 2 + 4 + 2 = 30. Testing
                // end < start first avoids a wrapped difference.
                fits = range == 0 || end < start || rangeAt + range + 2 * (end - start) + 2 <= length;
            }
        } else if (format == 12 || format == 13) {
            // The group count is a full 32-bit number, so 12 times it is worked out in 64 bits; 3
            // groups need 52 bytes.
            fits = room >= 16 && u32(at + 4) <= room && 16 + 12 * uint64_t(u32(at + 12)) <= u32(at + 4);
        }
        if (!fits) return std::string("a font whose character map is cut off");
    }
    // Kerning pairs are read from the first kerning table.
    if (kern.found() && (kern.length < 18 || 18 + 6 * size_t(u16(kern.at + 10)) > kern.length))
        return std::string("a font whose kerning table is cut off");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> fontError(std::string_view bytes) {
    if (bytes.size() < 12) return std::string("not a TrueType or OpenType font (too short)");
    // A collection's first font is used: its table directory is where the collection says.
    size_t base = 0;
    if (bytes.substr(0, 4) == "ttcf") {
        // A collection too short to hold the offset gets a base that fails the next test.
        base = bytes.size() >= 16 ? bigEndian(bytes, 12, 4) : bytes.size();
        if (base + 12 > bytes.size()) return std::string("a font collection whose first font is cut off");
    }
    const std::string_view version = bytes.substr(base, 4);
    // The explicit length is needed because the literal starts with a zero byte, which would
    // otherwise end it.
    if (version != std::string_view("\0\1\0\0", 4) && version != "true" && version != "OTTO")
        return std::string("not a TrueType or OpenType font");
    const uint32_t tables = bigEndian(bytes, base + 4, 2);
    if (tables == 0 || base + 12 + 16 * size_t(tables) > bytes.size())
        return std::string("a font whose table directory is cut off");
    std::map<std::string, Table, std::less<>> names;
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = base + 12 + 16 * size_t(i);
        // In 64 bits the sum below cannot wrap; in 32 bits, 0xFFFFFFF0 + 0x20 would come out as
        // 0x10 and pass.
        const uint64_t offset = bigEndian(bytes, record + 8, 4), length = bigEndian(bytes, record + 12, 4);
        if (offset + length > bytes.size()) return std::string("a font whose tables run past its end");
        // emplace keeps the first record when a tag is listed twice.
        names.emplace(bytes.substr(record, 4), Table{size_t(offset), size_t(length)});
    }
    for (const char* needed : {"cmap", "head", "hhea", "hmtx", "maxp"})
        if (!names.count(needed)) return "a font without its \"" + std::string(needed) + "\" table";
    if (names.count("glyf") && names.count("loca")) return truetypeError(bytes, names);
    if (!names.count("CFF ")) return std::string("a font without glyphs");
    return std::nullopt;
}

}  // namespace eng
