// Where a see-through raster has pixels to show, band by band.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl/art_spans.h"
#include "engine/backend/sdl/sdl_ptr.h"

namespace {

using eng::sdl::ArtSpans;
using Runs = std::vector<std::pair<int, int>>;

// A transparent RGBA32 raster of w x h with the columns [x0, x1) of row `y` made visible
// (alpha 1: faint still counts as showing).
eng::sdl::SdlPtr<SDL_Surface> raster(int w, int h, int y, Runs shown) {
    eng::sdl::SdlPtr<SDL_Surface> s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(s.get(), nullptr, 0);
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (auto [x0, x1] : shown)
        for (int x = x0; x < x1; ++x) row[4 * x + 3] = 1;
    return s;
}

Runs runsOfBand(const ArtSpans& spans, size_t band) {
    Runs runs;
    for (uint32_t k = spans.first[band]; k < spans.first[band + 1]; ++k) runs.push_back({spans.runs[k].x0, spans.runs[k].x1});
    return runs;
}

TEST(ArtSpans, EachBandKeepsTheRunsThatShowJoiningOnlyNarrowGaps) {
    constexpr int gap = ArtSpans::kMinGap;
    struct Case {
        const char* name;
        int y;  // the row made visible, in the second band
        Runs shown, want;
    } cases[] = {
        {"one run", 16, {{40, 60}}, {{40, 60}}},
        {"a narrow gap is kept inside the run", 20, {{10, 20}, {20 + gap - 1, 50}}, {{10, 50}}},
        {"a wide gap splits the run", 31, {{10, 20}, {20 + gap, 50}}, {{10, 20}, {20 + gap, 50}}},
        {"edges of the raster", 17, {{0, 1}, {199, 200}}, {{0, 1}, {199, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = raster(200, 40, c.y, c.shown);
        ArtSpans spans = ArtSpans::of(s.get());
        ASSERT_EQ(spans.first.size(), 4u) << "three bands, the last one short";
        EXPECT_EQ(spans.h, 40);
        EXPECT_TRUE(runsOfBand(spans, 0).empty());
        EXPECT_EQ(runsOfBand(spans, 1), c.want);
        EXPECT_TRUE(runsOfBand(spans, 2).empty());
    }
    // A pixel in the short last band counts for it.
    ArtSpans last = ArtSpans::of(raster(200, 40, 39, {{5, 6}}).get());
    EXPECT_EQ(runsOfBand(last, 2), (Runs{{5, 6}}));
}

TEST(ArtSpans, ArtThatShowsNearlyEverywhereOrCannotBeReadIsDrawnWhole) {
    // Visible in every row across nine tenths and more: nothing to save.
    eng::sdl::SdlPtr<SDL_Surface> full(SDL_CreateRGBSurfaceWithFormat(0, 100, 32, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect most{0, 0, 95, 32};
    SDL_FillRect(full.get(), nullptr, 0);
    SDL_FillRect(full.get(), &most, SDL_MapRGBA(full->format, 0, 0, 0, 255));
    EXPECT_TRUE(ArtSpans::of(full.get()).empty());

    eng::sdl::SdlPtr<SDL_Surface> other(SDL_CreateRGBSurfaceWithFormat(0, 100, 32, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(other.get(), nullptr, 0);
    EXPECT_TRUE(ArtSpans::of(other.get()).empty()) << "alpha is read where RGBA32 keeps it";
    EXPECT_TRUE(ArtSpans::of(nullptr).empty());

    // Wholly transparent art has bands and no run: nothing is drawn.
    ArtSpans none = ArtSpans::of(raster(100, 32, 0, {}).get());
    EXPECT_FALSE(none.empty());
    EXPECT_TRUE(none.runs.empty());
}

}  // namespace
