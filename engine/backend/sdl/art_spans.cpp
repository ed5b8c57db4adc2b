/*
 * Folds each band's alpha into one byte per column, scans those bytes for runs, and returns an
 * empty result when the art is better drawn whole.
 */
#include "engine/backend/sdl/art_spans.h"

#include <algorithm>

namespace eng::sdl {

ArtSpans ArtSpans::of(const SDL_Surface* s) {
    ArtSpans spans;
    // The width limit lets x1, which can equal the width, fit in 16 bits.
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w <= 0 || s->h <= 0 || s->w > UINT16_MAX) return spans;
    const int bands = (s->h + kRows - 1) / kRows;
    spans.first.reserve(size_t(bands) + 1);
    std::vector<Uint8> shows(size_t(s->w));
    long long covered = 0;
    for (int b = 0; b < bands; ++b) {
        spans.first.push_back(uint32_t(spans.runs.size()));
        const int y0 = b * kRows, y1 = std::min(s->h, y0 + kRows);
        std::fill(shows.begin(), shows.end(), Uint8(0));
        for (int y = y0; y < y1; ++y) {
            // RGBA32 keeps alpha in the last byte in memory.
            const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) shows[size_t(x)] |= row[4 * x + 3];
        }
        for (int x = 0; x < s->w;) {
            while (x < s->w && !shows[size_t(x)]) ++x;
            if (x == s->w) break;
            int end = x + 1;
            // A gap of 23 clear columns is bridged if a showing one follows; at 24 the run stops
            // at its last showing column.
            for (int c = end, gap = 0; c < s->w && gap < kMinGap; ++c) {
                if (shows[size_t(c)]) {
                    end = c + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            spans.runs.push_back({uint16_t(x), uint16_t(end)});
            covered += (long long)(end - x) * (y1 - y0);
            x = end;
        }
    }
    // Gives the last band its first[b + 1]; wholly transparent art so has no runs yet is not
    // empty().
    spans.first.push_back(uint32_t(spans.runs.size()));
    spans.h = s->h;
    // For 100 by 100 art, runs covering 9000 pixels are kept, more are dropped.
    if (covered * 10 > (long long)s->w * s->h * 9) return {};
    return spans;
}

}  // namespace eng::sdl
