// Art loading against real files and a real software renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/art_cache.h"
#include "engine/backend/sdl/canvas.h"
#include "png_pixels.h"

namespace {

using render_test::kArt;
using render_test::near;
using render_test::Pixels;

// A software renderer on a 1280x720 surface, with a log that records every line.
struct Target {
    eng::sdl::SdlPtr<SDL_Surface> surface{SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32)};
    eng::sdl::SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    std::vector<std::string> log;
    eng::sdl::LogFn logFn = [this](const std::string& line) { log.push_back(line); };
};

TEST(ArtCache, UnloadableArtIsReportedOnceByName) {
    for (const char* name : {"missing.svg", "broken.svg", "missing.png", "../fixtures"}) {
        SCOPED_TRACE(name);
        Target t;
        eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
        for (float px : {10.0f, 100.0f, 10.0f}) EXPECT_EQ(cache.get(name, px, px), nullptr);
        cache.clear();
        EXPECT_EQ(cache.get(name, 50, 50), nullptr);
        ASSERT_EQ(t.log.size(), 1u);
        EXPECT_NE(t.log[0].find(name), std::string::npos) << t.log[0];
    }
}

TEST(ArtCache, SvgIsRasterisedPerSizeStepAndBitmapsOnce) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    auto width = [](SDL_Texture* tex) {
        int w = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &w, nullptr);
        return w;
    };
    SDL_Texture* small = cache.get("red.svg", 20, 20);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(cache.get("red.svg", 31.5f, 25), small);
    EXPECT_EQ(width(small), 32);
    SDL_Texture* larger = cache.get("red.svg", 40, 40);
    EXPECT_NE(larger, small);
    EXPECT_EQ(width(larger), 48);
    EXPECT_EQ(width(cache.get("red.svg", 1e6f, 1e6f)), eng::sdl::ArtCache::kMaxPx);

    SDL_Texture* bitmap = cache.get("green.png", 20, 20);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(cache.get("green.png", 300, 300), bitmap);
    EXPECT_EQ(width(bitmap), 4);
    EXPECT_TRUE(t.log.empty());
}

TEST(ArtCache, ManySizesOfOneArtInAFrameStayCached) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    std::vector<SDL_Texture*> first;
    for (int frame = 0; frame < 3; ++frame) {
        cache.nextFrame();
        for (int i = 0; i < 12; ++i) {
            SDL_Texture* tex = cache.get("star.svg", 40.0f + 16 * i, 40.0f + 16 * i);
            ASSERT_NE(tex, nullptr);
            if (frame == 0) first.push_back(tex);
            else EXPECT_EQ(tex, first[i]) << "size " << i << " was rasterised again in frame " << frame;
        }
    }
}

TEST(ArtCache, CanvasKeepsDrawingPastMissingArt) {
    Target t;
    eng::sdl::Canvas canvas(t.renderer.get(), kArt, t.logFn);
    eng::DrawList list;
    eng::DrawItem missing, red;
    missing.art = "no_such_car.svg";
    red.art = "red.svg";
    red.center = {1, 0};
    list.items = {missing, red};
    eng::Camera camera;
    for (int frame = 0; frame < 3; ++frame) canvas.draw(list, camera);
    SDL_RenderFlush(t.renderer.get());
    ASSERT_EQ(t.log.size(), 1u);
    EXPECT_NE(t.log[0].find("no_such_car.svg"), std::string::npos);
    Pixels px(t.surface.get());
    EXPECT_TRUE(near(px.at(640 + 112, 360), {255, 0, 0}));
    EXPECT_TRUE(near(px.at(640, 360), {140, 204, 242}));
}

}  // namespace
