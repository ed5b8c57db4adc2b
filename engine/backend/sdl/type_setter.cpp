#include "engine/backend/sdl/type_setter.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/font_check.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng::sdl {
namespace {

// The next code point of `s` from `at`, which it moves on; a byte that starts no valid
// sequence reads as U+FFFD, so broken text shows as missing glyphs, never as a fault.
char32_t nextCodePoint(std::string_view s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (more < 0 || at + size_t(more) > s.size()) return 0xFFFD;
    char32_t cp = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if ((byte(at) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (byte(at++) & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    return cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) ? 0xFFFD : cp;
}

}  // namespace

struct TypeSetter::Font {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    std::vector<std::int8_t> verdicts;  // each glyph's: 0 not judged yet, 1 sound, -1 not

    // Whether a glyph's outline lies inside its own bytes when read as stb_truetype reads
    // it, and so each part of a composite glyph, a few levels deep at most (a part that is,
    // through others, itself is refused). fontError has judged the tables; this judges the
    // glyphs that are set, each once, so a glyph no text uses is never read.
    bool sound(int glyph) {
        if (glyph < 0 || glyph >= info.numGlyphs) return false;
        if (!info.glyf) return true;  // CFF outlines, which stb_truetype reads with checks
        std::int8_t& v = verdicts[size_t(glyph)];
        if (v == 0) v = judge(glyph, 0) ? 1 : -1;
        return v > 0;
    }

private:
    static constexpr int kDepth = 8;
    static unsigned u16(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }
    size_t glyphAt(int glyph) const {
        const unsigned char* loca = info.data + info.loca;
        return info.indexToLocFormat ? size_t(u16(loca + 4 * glyph)) << 16 | u16(loca + 4 * glyph + 2)
                                     : 2 * size_t(u16(loca + 2 * glyph));
    }
    bool judge(int glyph, int depth) const {
        if (glyph < 0 || glyph >= info.numGlyphs || depth > kDepth) return false;
        const size_t begin = glyphAt(glyph), length = glyphAt(glyph + 1) - begin;
        const unsigned char* p = info.data + info.glyf + begin;
        if (length == 0) return true;  // no outline
        if (length < 10) return false;
        const int contours = int16_t(u16(p));
        size_t at = 10;
        if (contours > 0) {
            at += 2 * size_t(contours);
            if (at + 2 > length) return false;
            const size_t points = 1 + size_t(u16(p + at - 2));
            at += 2 + u16(p + at);
            size_t coordinates = 0;
            for (size_t i = 0; i < points;) {
                if (at >= length) return false;
                const unsigned char flags = p[at++];
                size_t repeat = 1;
                if (flags & 8) {
                    if (at >= length) return false;
                    repeat += p[at++];
                }
                const size_t each = (flags & 2 ? 1 : flags & 16 ? 0 : 2) + (flags & 4 ? 1 : flags & 32 ? 0 : 2);
                for (; repeat > 0 && i < points; --repeat, ++i) coordinates += each;
            }
            return at + coordinates <= length;
        }
        for (bool more = contours < 0; more;) {
            if (at + 4 > length) return false;
            const unsigned flags = u16(p + at), part = u16(p + at + 2);
            // Parts placed by point numbers are not read (stb_truetype stops on them).
            if (!(flags & 2)) return false;
            at += 4 + (flags & 1 ? 4 : 2) + (flags & 8 ? 2 : flags & 64 ? 4 : flags & 128 ? 8 : 0);
            if (at > length || !judge(int(part), depth + 1)) return false;
            more = flags & 32;
        }
        return true;
    }
};

TypeSetter::TypeSetter(std::unique_ptr<Font> font) : font_(std::move(font)) {}
TypeSetter::~TypeSetter() = default;

std::unique_ptr<TypeSetter> TypeSetter::open(std::string_view bytes) {
    if (fontError(bytes)) return nullptr;  // stb_truetype reads where the tables point, unchecked
    auto font = std::make_unique<Font>();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, data, offset)) return nullptr;
    // Pairs are kerned from the kerning table, which fontError has judged; the GPOS
    // lookups, offset upon offset, are not read.
    font->info.gpos = 0;
    font->verdicts.assign(size_t(font->info.numGlyphs), 0);
    stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
    if (font->ascent - font->descent + font->lineGap <= 0) return nullptr;
    return std::unique_ptr<TypeSetter>(new TypeSetter(std::move(font)));
}

CoverageMask TypeSetter::line(std::string_view utf8, int lineHeightPx, int pad) const {
    const stbtt_fontinfo& info = font_->info;
    const float scale = float(lineHeightPx) / float(font_->ascent - font_->descent + font_->lineGap);
    const float baseline = std::round(float(font_->ascent) * scale);

    // Where each glyph goes: the pen moves on by each advance and the kerning of each pair.
    struct Placed {
        int glyph, x, y;  // the glyph's box's top left, from the pen's start on the baseline
        float shift;      // the pen's fraction of a pixel, rasterised into the glyph
        int w, h;
    };
    std::vector<Placed> placed;
    float pen = 0;
    int left = 0, right = 0, previous = 0;
    for (size_t at = 0; at < utf8.size();) {
        // A character map may name a glyph the font does not have: the missing glyph then.
        int glyph = stbtt_FindGlyphIndex(&info, int(nextCodePoint(utf8, at)));
        if (glyph < 0 || glyph >= info.numGlyphs) glyph = 0;
        if (previous) pen += scale * float(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        previous = glyph;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        const float whole = std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (font_->sound(glyph))
            stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, pen - whole, 0, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {
            placed.push_back({glyph, int(whole) + x0, y0, pen - whole, x1 - x0, y1 - y0});
            left = std::min(left, placed.back().x);
            right = std::max(right, placed.back().x + placed.back().w);
        }
        pen += scale * float(advance);
    }
    right = std::max(right, int(std::ceil(pen)));
    if (placed.empty()) return {};

    CoverageMask mask;
    mask.w = right - left + 2 * pad;
    mask.h = lineHeightPx + 2 * pad;
    mask.a.assign(size_t(mask.w) * size_t(mask.h), 0);
    std::vector<unsigned char> bitmap;
    for (const Placed& p : placed) {
        bitmap.assign(size_t(p.w) * size_t(p.h), 0);
        stbtt_MakeGlyphBitmapSubpixel(&info, bitmap.data(), p.w, p.h, p.w, scale, scale, p.shift, 0, p.glyph);
        // Neighbours that overlap (a kerned pair) keep the more covered of their pixels.
        const int ox = pad + p.x - left, oy = pad + int(baseline) + p.y;
        for (int y = 0; y < p.h; ++y) {
            const int my = oy + y;
            if (my < 0 || my >= mask.h) continue;
            for (int x = 0; x < p.w; ++x) {
                std::uint8_t& m = mask.a[size_t(my) * size_t(mask.w) + size_t(ox + x)];
                m = std::max<std::uint8_t>(m, bitmap[size_t(y) * size_t(p.w) + size_t(x)]);
            }
        }
    }
    return mask;
}

CoverageMask grown(const CoverageMask& mask, int r) {
    if (r <= 0 || mask.a.empty()) return mask;
    // Each row's running maximum over 2k+1 columns for every half width k up to r, then,
    // for each pixel, the maximum over the rows within r of the widest half width the
    // round pen has at that row.
    const size_t w = size_t(mask.w), h = size_t(mask.h), levels = size_t(r) + 1;
    std::vector<std::uint8_t> rows(h * levels * w);
    auto row = [&](size_t y, size_t k) { return rows.data() + (y * levels + k) * w; };
    for (size_t y = 0; y < h; ++y) {
        std::copy_n(mask.a.data() + y * w, w, row(y, 0));
        for (size_t k = 1; k < levels; ++k) {
            const std::uint8_t *from = row(y, k - 1), *src = row(y, 0);
            std::uint8_t* to = row(y, k);
            for (size_t x = 0; x < w; ++x) {
                std::uint8_t m = from[x];
                if (x >= k) m = std::max(m, src[x - k]);
                if (x + k < w) m = std::max(m, src[x + k]);
                to[x] = m;
            }
        }
    }
    std::vector<size_t> halfWidth(2 * size_t(r) + 1);
    for (int dy = -r; dy <= r; ++dy)
        halfWidth[size_t(dy + r)] = size_t(std::sqrt((r + 0.5) * (r + 0.5) - double(dy) * dy));
    CoverageMask out{mask.w, mask.h, std::vector<std::uint8_t>(w * h, 0)};
    for (size_t y = 0; y < h; ++y) {
        std::uint8_t* to = out.a.data() + y * w;
        for (int dy = -r; dy <= r; ++dy) {
            const long sy = long(y) + dy;
            if (sy < 0 || sy >= long(h)) continue;
            const std::uint8_t* from = row(size_t(sy), std::min(halfWidth[size_t(dy + r)], size_t(r)));
            for (size_t x = 0; x < w; ++x) to[x] = std::max(to[x], from[x]);
        }
    }
    return out;
}

}  // namespace eng::sdl
