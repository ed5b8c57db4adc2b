// PNG files written a band of rows at a time, read back by SDL_image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/png_file.h"
#include "engine/backend/sdl/sdl_ptr.h"
#include "png_pixels.h"

namespace {

// Every pixel its own: a row or band written twice, skipped or shifted shows.
Uint32 pixelAt(int x, int y) { return Uint32(x * 7 + 1) | Uint32(y) << 8 | Uint32(x + y) << 16 | Uint32(255 - y) << 24; }

std::vector<Uint32> readBack(const std::filesystem::path& file) {
    eng::sdl::SdlPtr<SDL_Surface> loaded(IMG_Load(file.c_str()));
    if (!loaded) return {};
    eng::sdl::SdlPtr<SDL_Surface> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<Uint32> out;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            out.push_back(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch)[x]);
    return out;
}

TEST(PngFile, BandsOfRowsAndWholeSurfacesGiveEveryPixelBack) {
    constexpr int w = 5, h = 77;  // more rows than a band, and no whole number of bands
    std::vector<Uint32> want;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) want.push_back(pixelAt(x, y));
    render_test::ScratchDir dir;

    auto rows = dir.path / "rows.png";
    ASSERT_TRUE(eng::sdl::savePng(
        w, h,
        [&](int y, int n, void* pixels, int pitch) {
            for (int r = 0; r < n; ++r)
                for (int x = 0; x < w; ++x)
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + r * pitch)[x] = want[size_t((y + r) * w + x)];
            return true;
        },
        rows))
        << SDL_GetError();
    EXPECT_EQ(readBack(rows), want);

    // A surface of another format is written as the same colours.
    eng::sdl::SdlPtr<SDL_Surface> rgba(SDL_CreateRGBSurfaceWithFormatFrom(want.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32));
    eng::sdl::SdlPtr<SDL_Surface> argb(SDL_ConvertSurfaceFormat(rgba.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    auto whole = dir.path / "whole.png";
    ASSERT_TRUE(eng::sdl::savePng(argb.get(), whole)) << SDL_GetError();
    EXPECT_EQ(readBack(whole), want);
}

TEST(PngFile, RowsThatCannotBeReadOrAFullDiskFailTheSave) {
    render_test::ScratchDir dir;
    auto file = dir.path / "shot.png";
    int asked = 0;
    EXPECT_FALSE(eng::sdl::savePng(64, 100, [&](int, int, void*, int) { return ++asked < 2; }, file));
    EXPECT_EQ(asked, 2) << "no band is asked for after one fails";
    EXPECT_FALSE(eng::sdl::savePng(64, 100, [](int, int, void*, int) { return true; }, "/dev/full"));
}

}  // namespace
