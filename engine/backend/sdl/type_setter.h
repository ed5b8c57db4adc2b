#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace eng::sdl {

// How much of each pixel a shape covers, one byte a pixel, row by row.
struct CoverageMask {
    int w = 0, h = 0;
    std::vector<std::uint8_t> a;
    std::uint8_t at(int x, int y) const { return a[size_t(y) * size_t(w) + size_t(x)]; }
};

// Lays out and rasterises lines of UTF-8 text in one TrueType or OpenType font, with the
// font's kerning. A small rasteriser of our own rather than a font library: with the
// shaping and GLib libraries one brings, it was a sixth of the game's start-up memory, for
// one font and short lines of Latin text.
class TypeSetter {
public:
    // A setter reading `bytes`, which must outlive it; null if they hold no usable font
    // (fontError says why). The glyphs are trusted once the table directory is.
    static std::unique_ptr<TypeSetter> open(std::string_view bytes);
    ~TypeSetter();
    TypeSetter(const TypeSetter&) = delete;
    TypeSetter& operator=(const TypeSetter&) = delete;

    // One line `lineHeightPx` tall (the font's line spacing at that size), its baseline
    // where the font puts it, inside `pad` clear pixels on every side; empty (0 x 0) for
    // a line with nothing to draw. Characters the font lacks show as its missing glyph.
    CoverageMask line(std::string_view utf8, int lineHeightPx, int pad) const;

private:
    struct Font;
    explicit TypeSetter(std::unique_ptr<Font> font);
    std::unique_ptr<Font> font_;
};

// `mask` grown by `r` pixels round every edge (a round pen): the letters' outline stroke.
CoverageMask grown(const CoverageMask& mask, int r);

}  // namespace eng::sdl
