#include "engine/backend/sdl/type_setter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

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
