#include "engine/backend/sdl/type_setter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/font_check.h"
#include "png_pixels.h"

namespace {

using eng::sdl::CoverageMask;
using eng::sdl::TypeSetter;

const std::string& fontBytes() {
    static const std::string bytes = [] {
        std::ifstream in(render_test::kFont, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

// The rows and columns that have ink: {left, top, right, bottom}, right and bottom past it.
std::array<int, 4> inkBox(const CoverageMask& m) {
    std::array<int, 4> box{m.w, m.h, 0, 0};
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y) > 0) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
    return box;
}

TEST(TypeSetter, LinesKeepTheirPadAndHeightAndArePairKerned) {
    auto type = TypeSetter::open(fontBytes());
    ASSERT_TRUE(type);
    const CoverageMask hi = type->line("Hi", 40, 3);
    EXPECT_EQ(hi.h, 46);
    const auto [left, top, right, bottom] = inkBox(hi);
    EXPECT_GE(left, 3);
    EXPECT_GE(top, 3);
    EXPECT_LE(right, hi.w - 3);
    EXPECT_LE(bottom, hi.h - 3);
    EXPECT_GT(bottom - top, 20) << "capitals about three quarters of the line";
    // The font kerns "AV": set together they are narrower than apart.
    const int a = type->line("A", 40, 0).w, v = type->line("V", 40, 0).w;
    EXPECT_LT(type->line("AV", 40, 0).w, a + v - 1);
    EXPECT_EQ(type->line("", 40, 3).w, 0);
    EXPECT_EQ(type->line("   ", 40, 3).w, 0) << "nothing to draw";
}

TEST(TypeSetter, TwoByteCharactersAreDecodedAndBrokenBytesShowAsMissingGlyphs) {
    auto type = TypeSetter::open(fontBytes());
    ASSERT_TRUE(type);
    // The middle dot sits at mid height: a narrow mark, not a missing-glyph box.
    const auto dot = inkBox(type->line("\xC2\xB7", 40, 0));
    EXPECT_LT(dot[3] - dot[1], 12);
    EXPECT_GT(dot[1], 12);
    for (const char* broken : {"\xC2", "\xFF\xFE", "a\xE2\x82", "\xED\xA0\x80", "\xC0\xAF"}) {
        SCOPED_TRACE(broken);
        const auto box = inkBox(type->line(broken, 40, 0));
        EXPECT_GT(box[3] - box[1], 20) << "a tall box for each bad sequence";
    }
}

TEST(TypeSetter, FilesThatAreNoFontAreRefused) {
    for (std::string bytes : {std::string(), std::string(64, '\0'), std::string("OTTO") + std::string(60, 'x')}) {
        EXPECT_FALSE(TypeSetter::open(bytes)) << bytes.size();
    }
}

// The game's font with some of its bytes changed, by table.
struct EditedFont {
    std::string bytes = fontBytes();
    unsigned u16(size_t at) const { return unsigned(std::uint8_t(bytes[at])) << 8 | std::uint8_t(bytes[at + 1]); }
    size_t u32(size_t at) const { return size_t(u16(at)) << 16 | u16(at + 2); }
    void put16(size_t at, unsigned v) {
        bytes[at] = char(v >> 8);
        bytes[at + 1] = char(v);
    }
    // Where the table `tag` starts.
    size_t table(const char* tag) const {
        for (size_t i = 0, n = u16(4); i < n; ++i)
            if (bytes.compare(12 + 16 * i, 4, tag) == 0) return u32(12 + 16 * i + 8);
        ADD_FAILURE() << "no table " << tag;
        return 0;
    }
    // Where each glyph starts in the file, and where the last ends.
    std::vector<size_t> glyphs() const {
        const size_t loca = table("loca"), glyf = table("glyf"), count = u16(table("maxp") + 4);
        const bool longOffsets = u16(table("head") + 50) == 1;
        std::vector<size_t> at;
        for (size_t g = 0; g <= count; ++g) at.push_back(glyf + (longOffsets ? u32(loca + 4 * g) : 2 * u16(loca + 2 * g)));
        return at;
    }
};

// A font whose tables point outside themselves is refused before anything reads them, and
// glyphs whose outlines run past their bytes are left out of the text: nothing is read
// where the font does not reach (the sanitizer build would see it).
TEST(TypeSetter, FontsWhoseTablesOrGlyphsRunOutsideThemselvesAreNeverReadPastTheirEnds) {
    const struct {
        const char* what;
        void (*edit)(EditedFont&);
    } refused[] = {
        {"glyph index past the glyphs", [](EditedFont& f) { f.put16(f.table("maxp") + 4, 0xFFFF); }},
        {"metrics for more glyphs than there are", [](EditedFont& f) { f.put16(f.table("hhea") + 34, 0xFFFF); }},
        {"character map outside its table", [](EditedFont& f) { f.put16(f.table("cmap") + 4 + 4, 0x7FFF); }},
        {"character map of too many segments", [](EditedFont& f) {
             const size_t cmap = f.table("cmap");
             for (size_t i = 0; i < f.u16(cmap + 2); ++i) {
                 const size_t sub = cmap + f.u32(cmap + 4 + 8 * i + 4);
                 if (f.u16(sub) == 4) f.put16(sub + 6, 0xFFFE);
             }
         }},
        {"kerning pairs past the table", [](EditedFont& f) { f.put16(f.table("kern") + 10, 0xFFFF); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EditedFont font;
        c.edit(font);
        EXPECT_TRUE(eng::fontError(font.bytes));
        EXPECT_FALSE(TypeSetter::open(font.bytes));
    }

    // Every outline claims 65536 points, and every composite glyph is made of itself.
    EditedFont font;
    const std::vector<size_t> at = font.glyphs();
    for (size_t g = 0; g + 1 < at.size(); ++g) {
        if (at[g + 1] - at[g] < 12) continue;
        const int contours = std::int16_t(font.u16(at[g]));
        if (contours > 0) font.put16(at[g] + 10 + 2 * size_t(contours) - 2, 0xFFFF);
        if (contours < 0) font.put16(at[g] + 12, unsigned(g));
    }
    ASSERT_FALSE(eng::fontError(font.bytes));
    auto type = TypeSetter::open(font.bytes);
    ASSERT_TRUE(type);
    for (const char* text : {"Hi", "\xC3\x84\xC3\xA9"}) {  // plain letters, accented ones
        SCOPED_TRACE(text);
        EXPECT_EQ(type->line(text, 40, 2).w, 0) << "no glyph drawn";
    }
}

TEST(TypeSetter, GrowingAMaskIsARoundPenOfThatRadius) {
    CoverageMask dot{21, 21, std::vector<std::uint8_t>(21 * 21, 0)};
    dot.a[10 * 21 + 10] = 200;
    const CoverageMask ring = eng::sdl::grown(dot, 4);
    int inked = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            const int d2 = (x - 10) * (x - 10) + (y - 10) * (y - 10);
            if (ring.at(x, y)) ++inked;
            EXPECT_EQ(ring.at(x, y), d2 <= 20 ? 200 : 0) << x << "," << y;
        }
    EXPECT_EQ(inked, 69);  // the whole pixels within 4.5 of the centre
    EXPECT_EQ(eng::sdl::grown(dot, 0).a, dot.a);
}

}  // namespace
