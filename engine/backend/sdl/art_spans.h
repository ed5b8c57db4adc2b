#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng::sdl {

// Where a see-through raster has pixels to show: for each band of kRows rows, the runs of
// columns in which some pixel of the band is not wholly transparent. A CPU rasteriser
// (llvmpipe) costs the same for a transparent pixel as for any other, so art drawn as
// these runs alone costs only what shows (a car is two thirds of its box, a shine a third).
struct ArtSpans {
    static constexpr int kRows = 16;
    // Transparent gaps narrower than this stay inside a run: a quad more costs more.
    static constexpr int kMinGap = 24;
    struct Run {
        uint16_t x0, x1;  // columns [x0, x1)
    };
    // Band b's runs are runs[first[b]] to runs[first[b + 1]]; none for art drawn whole.
    std::vector<uint32_t> first;
    std::vector<Run> runs;
    int h = 0;

    bool empty() const { return first.empty(); }
    // Only worth drawing run by run when the runs leave out a fair part of the box.
    static ArtSpans of(const SDL_Surface* rgba32);
};

}  // namespace eng::sdl
