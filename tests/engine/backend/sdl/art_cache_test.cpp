// Art loading against real files and a real software renderer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/art_cache.h"
#include "engine/backend/sdl/canvas.h"
#include "engine/backend/sdl/svg_box.h"
#include "png_pixels.h"

namespace {

using render_test::kArt;
using render_test::near;
using render_test::Pixels;
using render_test::Rgb;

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

using Art = eng::sdl::ArtCache::Art;

TEST(ArtCache, SvgIsRasterisedAtItsDrawnSizeAndBitmapsOnce) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    const Art* small = cache.get("red.svg", 20, 20);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->w, 20);
    EXPECT_EQ(small->h, 20);
    EXPECT_EQ(cache.get("red.svg", 19.6f, 19.2f), small);  // the same whole pixels once snapped
    const Art* larger = cache.get("red.svg", 41, 41);
    EXPECT_NE(larger, small);
    EXPECT_EQ(larger->w, 41);
    EXPECT_EQ(cache.get("red.svg", 1e6f, 1e6f)->w, eng::sdl::ArtCache::kMaxPx);

    const Art* bitmap = cache.get("green.png", 20, 20);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(cache.get("green.png", 300, 300), bitmap);
    EXPECT_EQ(bitmap->w, 4);
    EXPECT_TRUE(t.log.empty());
}

// Art drawn in a box of another aspect (a strip stretched along a wall, a backdrop a few
// pixels wider than its drawing) is rasterised filling that box, so it is copied unscaled.
TEST(ArtCache, StretchedArtIsRasterisedFillingItsBox) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    const Art* strip = cache.get("halves.svg", 400, 50);  // a square drawing, red then blue
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->w, 400);
    EXPECT_EQ(strip->h, 50);
    SDL_Rect dst{0, 0, strip->w, strip->h};
    SDL_RenderCopy(t.renderer.get(), strip->texture, nullptr, &dst);
    SDL_RenderFlush(t.renderer.get());
    Pixels p(t.surface.get());
    EXPECT_TRUE(near(p.at(190, 25), {255, 0, 0}));
    EXPECT_TRUE(near(p.at(210, 25), {0, 0, 255}));
    EXPECT_TRUE(near(p.at(399, 49), {0, 0, 255}));
    const Art* wide = cache.get("wide.svg", 1289.4f, 720);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->w, 1290);
    EXPECT_EQ(wide->h, 720);
    EXPECT_TRUE(wide->opaque);
}

TEST(SvgInBox, SetsTheRootBoxAndLeavesWhatItCannotReadAlone) {
    auto boxed = eng::sdl::svgInBox(R"(<?xml version="1.0"?><svg xmlns="x" width="10" height="5" )"
                                    R"(preserveAspectRatio="xMidYMid" id='a"b'><rect/></svg>)",
                                    40, 30);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(*boxed, R"(<?xml version="1.0"?><svg width="40" height="30" viewBox="0 0 10.000000 5.000000" )"
                      R"(preserveAspectRatio="none" xmlns="x" id='a"b'><rect/></svg>)");
    for (const char* bad : {"", "<svg", "<svgx width=\"1\">", "<svg width=\"1", "<svg width=1 height=1>",
                            "<svg width=\"1\" height=\"1\"", "<svg xmlns=\"x\">", "<svg width=\"-3\" height=\"2\">"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(eng::sdl::svgInBox(bad, 10, 10));
    }
}

TEST(SvgSolidFill, FindsOnlyOneOpaqueRectangleCoveringTheBox) {
    auto boxed = [](const std::string& inside, const std::string& root = "") {
        return R"(<svg width="9" height="9" viewBox="0 0 10 10" preserveAspectRatio="none" xmlns="x")" + root + ">" +
               inside + "</svg>";
    };
    auto fill = eng::sdl::svgSolidFill(
        R"(<?xml version="1.0"?> <!-- a comment --> <svg viewBox="0,0 , 10 10" preserveAspectRatio="none">)"
        R"( <rect width="10px" height="10" fill="#1a2B3c"/> <!-- another --> </svg> )");
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->r, 0x1a);
    EXPECT_EQ(fill->g, 0x2b);
    EXPECT_EQ(fill->b, 0x3c);
    fill = eng::sdl::svgSolidFill(boxed(R"(<rect id="a" x="-1" y="-5" width="20" height="20" fill="#f80"/>)"));
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->g, 0x88);
    struct Case {
        const char* why;
        std::string svg;
    };
    for (const Case& c : std::vector<Case>{
             {"short of the box", boxed(R"(<rect x="1" width="10" height="10" fill="#fff"/>)")},
             {"short of its height", boxed(R"(<rect width="10" height="9.5" fill="#fff"/>)")},
             {"no fill given", boxed(R"(<rect width="10" height="10"/>)")},
             {"a named colour", boxed(R"(<rect width="10" height="10" fill="white"/>)")},
             {"see-through", boxed(R"(<rect width="10" height="10" fill="#fff" opacity="0.5"/>)")},
             {"a stroke", boxed(R"(<rect width="10" height="10" fill="#fff" stroke="#000"/>)")},
             {"moved", boxed(R"x(<rect width="10" height="10" fill="#fff" transform="scale(2)"/>)x")},
             {"rounded", boxed(R"(<rect width="10" height="10" fill="#fff" rx="2"/>)")},
             {"a size that is no number", boxed(R"(<rect width="10%" height="10" fill="#fff"/>)")},
             {"two shapes", boxed(R"(<rect width="10" height="10" fill="#fff"/><circle r="1"/>)")},
             {"not closed", boxed(R"(<rect width="10" height="10" fill="#fff">)")},
             {"a styled root", boxed(R"(<rect width="10" height="10" fill="#fff"/>)", R"( opacity="0.5")")},
             {"its own aspect", R"(<svg viewBox="0 0 10 10"><rect width="10" height="10" fill="#fff"/></svg>)"},
             {"a document type", R"(<!DOCTYPE svg [<!ENTITY a "1">]><svg viewBox="0 0 10 10" preserveAspectRatio="none">)"
                                 R"(<rect width="10" height="10" fill="#fff"/></svg>)"},
             {"more after the root", boxed(R"(<rect width="10" height="10" fill="#fff"/>)") + "<svg/>"},
         }) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(eng::sdl::svgSolidFill(c.svg));
    }
}

// What a texture gives drawn alone at its own size over a grey window, as RGBA bytes.
std::vector<Uint8> drawnAlone(Target& t, const Art* art) {
    SDL_SetRenderDrawColor(t.renderer.get(), 90, 90, 90, 255);
    SDL_RenderClear(t.renderer.get());
    SDL_Rect dst{0, 0, art->w, art->h};
    SDL_RenderCopy(t.renderer.get(), art->texture, nullptr, &dst);
    SDL_RenderFlush(t.renderer.get());
    const auto* p = static_cast<const Uint8*>(t.surface->pixels);
    return {p, p + t.surface->pitch * t.surface->h};
}

// Plain art is filled rather than rasterised; it must be the rasteriser's picture to the
// byte, at every size, made here or on a worker thread, many bands tall or fewer than one.
TEST(ArtCache, PlainColourArtIsTheRasterisersPictureToTheByte) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    std::vector<eng::sdl::ArtCache::Wanted> wanted;
    for (eng::Vec2 size : {eng::Vec2{2, 2}, eng::Vec2{301, 157}, eng::Vec2{1280, 720}})
        for (const char* art : {"plain.svg", "plain_stroked.svg"}) wanted.push_back({art, size.x * 0.5f, size.y * 0.5f});
    cache.prefetch(wanted);
    cache.finishPending();
    for (eng::Vec2 size : {eng::Vec2{2, 2}, eng::Vec2{3, 3}, eng::Vec2{1, 300}, eng::Vec2{301, 157}, eng::Vec2{1280, 720}})
        for (float scale : {1.0f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << size.x * scale << "x" << size.y * scale);
            const Art* filled = cache.get("plain.svg", size.x * scale, size.y * scale);
            const Art* drawn = cache.get("plain_stroked.svg", size.x * scale, size.y * scale);
            ASSERT_TRUE(filled && drawn);
            EXPECT_EQ(filled->w, drawn->w);
            EXPECT_EQ(filled->h, drawn->h);
            EXPECT_EQ(filled->opaque, drawn->opaque);
            EXPECT_EQ(filled->opaqueInside, drawn->opaqueInside);
            EXPECT_EQ(filled->flat, drawn->flat);
            EXPECT_EQ(SDL_memcmp(&filled->colour, &drawn->colour, sizeof(SDL_Color)), 0);
            EXPECT_TRUE(drawnAlone(t, filled) == drawnAlone(t, drawn));
        }
    EXPECT_TRUE(t.log.empty());
}

// In the window a new size of art already on show is made aside while the nearest size is
// drawn; art shown for the first time (the first frame) waits for its own size instead of
// being stretched from a size made for something else in the same frame.
TEST(ArtCache, OnlyArtShownBeforeIsDrawnFromAnotherSizeWhileItsOwnIsMade) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    cache.makeAside = true;
    cache.nextFrame();
    cache.prefetch({{"star.svg", 20, 20}, {"star.svg", 400, 400}});
    const Art* small = cache.get("star.svg", 20, 20);
    ASSERT_NE(small, nullptr);
    const Art* large = cache.get("star.svg", 400, 400);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->w, 400);

    // Well after, so the new size is a sprite come to rest rather than one animating.
    for (unsigned i = 0; i <= eng::sdl::ArtCache::kAnimatingFrames; ++i) {
        cache.nextFrame();
        EXPECT_EQ(cache.get("star.svg", 400, 400), large);
    }
    EXPECT_EQ(cache.get("star.svg", 300, 300), large) << "the nearest size while 300 px is made aside";
    cache.finishPending();
    cache.nextFrame();
    ASSERT_NE(cache.get("star.svg", 300, 300), nullptr);
    EXPECT_EQ(cache.get("star.svg", 300, 300)->w, 300);
}

TEST(ArtCache, ArtWhoseSizeKeepsChangingGetsSizesInSteps) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    std::set<const Art*> made;
    // A pulse: a new size every frame.
    for (int frame = 0; frame < 20; ++frame) {
        cache.nextFrame();
        const Art* a = cache.get("star.svg", 60.0f + float(frame), 60.0f + float(frame));
        ASSERT_NE(a, nullptr);
        made.insert(a);
        if (frame > 0) {
            EXPECT_EQ(a->w % eng::sdl::ArtCache::kStepPx, 0) << "frame " << frame;
        }
    }
    EXPECT_LE(made.size(), 3u);  // 60 exact, then the 64 and 80 steps
    // Come to rest at 77 px (the 80 step): a few frames later it has a texture of its own size.
    for (unsigned frame = 0; frame < eng::sdl::ArtCache::kSettleFrames; ++frame) {
        cache.nextFrame();
        EXPECT_EQ(cache.get("star.svg", 77, 77)->w, 80) << "frame " << frame;
    }
    cache.finishPending();
    cache.nextFrame();
    EXPECT_EQ(cache.get("star.svg", 77, 77)->w, 77);
    // Long after, a new size is a sprite at rest again: drawn at its own size.
    for (unsigned i = 0; i <= eng::sdl::ArtCache::kAnimatingFrames; ++i) cache.nextFrame();
    EXPECT_EQ(cache.get("star.svg", 100, 100)->w, 100);
}

TEST(ArtCache, AGrowingArtKeepsOnlyTheLastFewSizesItLeftBehind) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    std::vector<int> made;  // widths, in the order they were drawn
    for (int frame = 0; frame < 40; ++frame) {
        cache.nextFrame();
        const Art* a = cache.get("star.svg", 40.0f + 16.0f * float(frame), 40.0f + 16.0f * float(frame));
        ASSERT_NE(a, nullptr);
        if (made.empty() || made.back() != a->w) made.push_back(a->w);
    }
    ASSERT_GT(made.size(), eng::sdl::ArtCache::kSpareSizes + 2);
    // Each well past kSpareBytes by now: of the sizes left behind only the last few stay.
    std::vector<int> kept;
    for (size_t i = 0; i + 1 < made.size(); ++i)
        if (cache.peek("star.svg", float(made[i]), float(made[i]))) kept.push_back(made[i]);
    EXPECT_EQ(kept, std::vector<int>(made.end() - 1 - eng::sdl::ArtCache::kSpareSizes, made.end() - 1));
}

TEST(ArtCache, ASizeMadeAheadDoesNotMakeTheFirstSizeAskedForCountAsAnimating) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    cache.nextFrame();
    cache.prefetch({{"star.svg", 50, 50}});
    cache.finishPending();
    ASSERT_NE(cache.get("star.svg", 70, 70), nullptr);
    EXPECT_EQ(cache.get("star.svg", 70, 70)->w, 70) << "at rest, so its own size rather than a step";
}

TEST(ArtCache, ManySizesOfOneArtInAFrameStayCached) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    std::vector<const Art*> first;
    for (int frame = 0; frame < 3; ++frame) {
        cache.nextFrame();
        for (int i = 0; i < 12; ++i) {
            const Art* a = cache.get("star.svg", 40.0f + 16 * i, 40.0f + 16 * i);
            ASSERT_NE(a, nullptr);
            EXPECT_NEAR(a->w, 40 + 16 * i, 1);  // the rasteriser may round a pixel up
            if (frame == 0) first.push_back(a);
            else EXPECT_EQ(a, first[i]) << "size " << i << " was rasterised again in frame " << frame;
        }
    }
}

TEST(ArtCache, OpacityAndOneColourThroughoutAreMeasuredOnceWhenRasterised) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    struct Case { const char* art; bool opaque, flat; Rgb colour; };
    for (Case c : {Case{"red.svg", true, true, {255, 0, 0}}, Case{"white.svg", true, true, {255, 255, 255}},
                   Case{"star.svg", false, false, {}}, Case{"halves.svg", true, false, {}}, Case{"heart.svg", false, false, {}}}) {
        const Art* a = cache.get(c.art, 64, 64);
        ASSERT_NE(a, nullptr) << c.art;
        EXPECT_EQ(a->opaqueInside, c.opaque) << c.art;
        if (!c.opaque) {
            EXPECT_FALSE(a->opaque) << c.art;
        }
        EXPECT_EQ(a->flat, c.flat) << c.art;
        EXPECT_EQ(a->w, 64) << c.art;
        int tw = 0, th = 0;
        SDL_QueryTexture(a->texture, nullptr, nullptr, &tw, &th);
        if (c.flat) {
            EXPECT_TRUE(near({a->colour.r, a->colour.g, a->colour.b}, c.colour)) << c.art;
            EXPECT_EQ(tw * th, 1) << c.art << ": one colour needs one pixel";
        } else {
            EXPECT_EQ(tw, 64) << c.art;
        }
    }
}

TEST(ArtCache, ArtThatFillsItsBoxButForItsRimIsOpaqueToItsEdge) {
    // A backdrop drawn half a pixel wider than its shape at this window size (1282.5
    // pixels): its last column would be half see-through and make the whole picture blend.
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    const Art* a = cache.get("wide.svg", 1282.5f, 720);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->opaque);
    SDL_Rect dst{0, 0, a->w, a->h};
    SDL_RenderCopy(t.renderer.get(), a->texture, nullptr, &dst);
    SDL_RenderFlush(t.renderer.get());
    Pixels p(t.surface.get());
    EXPECT_TRUE(near(p.at(a->w - 1, 10), {255, 0, 0})) << "the rim takes its neighbours' colour";
    EXPECT_TRUE(near(p.at(10, a->h - 1), {255, 0, 0}));
}

TEST(ArtCache, PrefetchedArtIsReadyWithoutRasterisingOnTheDrawingThread) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    std::vector<eng::sdl::ArtCache::Wanted> wanted = {{"star.svg", 50, 50}, {"red.svg", 30, 30}, {"star.svg", 50, 50},
                                                      {"missing.svg", 10, 10}};
    EXPECT_FALSE(cache.prefetch(wanted));
    EXPECT_EQ(cache.peek("star.svg", 50, 50), nullptr);
    // Asking for one in flight waits for the worker's raster.
    const Art* star = cache.get("star.svg", 50, 50);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->w, 50);
    EXPECT_NE(cache.get("red.svg", 30, 30), nullptr);
    cache.get("missing.svg", 10, 10);
    EXPECT_TRUE(cache.prefetch(wanted));
    EXPECT_EQ(cache.peek("star.svg", 50, 50), star);
    EXPECT_EQ(t.log.size(), 1u);
}

TEST(ArtCache, ABigTextureLetGoIsFilledAgainWithTheNextArtOfItsSize) {
    Target t;
    eng::sdl::ArtCache cache(t.renderer.get(), kArt, t.logFn);
    cache.keepIdleTextures = true;
    cache.nextFrame();
    cache.prefetch({{"star.svg", 600, 600}, {"gear.svg", 40, 40}});
    cache.finishPending();
    SDL_Texture* starTexture = cache.get("star.svg", 600, 600)->texture;
    ASSERT_NE(cache.get("gear.svg", 40, 40), nullptr);
    // Neither is drawn again: both are let go.
    for (unsigned i = 0; i <= 2 * eng::sdl::ArtCache::kKeepFrames; ++i) cache.nextFrame();
    EXPECT_EQ(cache.peek("star.svg", 600, 600), nullptr);

    cache.prefetch({{"heart.svg", 600, 600}, {"badge.svg", 600, 601}});
    cache.finishPending();
    const Art* heart = cache.peek("heart.svg", 600, 600);
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->texture, starTexture) << "the star's texture, filled with the heart";
    EXPECT_NE(cache.peek("badge.svg", 600, 601)->texture, starTexture);

    Target fresh;
    eng::sdl::ArtCache own(fresh.renderer.get(), kArt, fresh.logFn);
    own.prefetch({{"heart.svg", 600, 600}});
    own.finishPending();
    EXPECT_TRUE(drawnAlone(t, heart) == drawnAlone(fresh, own.peek("heart.svg", 600, 600))) << "nothing of the star shows";
}

TEST(ArtCache, ArtMadeOnAWorkerHoldsTheSamePixelsAsArtMadeHere) {
    // Worker threads convert rasters to the renderer's texture format themselves. Copied
    // without blending onto a surface of that format, both textures give their own pixels.
    for (const char* art : {"star.svg", "heart.svg", "halves.svg"}) {
        SCOPED_TRACE(art);
        std::vector<std::vector<Uint8>> copied;
        for (bool onWorker : {false, true}) {
            eng::sdl::SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_BGRA32));
            eng::sdl::SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
            eng::sdl::ArtCache cache(renderer.get(), kArt, nullptr);
            if (onWorker) {
                cache.prefetch({{art, 53, 47}});
                cache.finishPending();
            }
            const Art* a = cache.get(art, 53, 47);
            ASSERT_NE(a, nullptr);
            SDL_SetTextureBlendMode(a->texture, SDL_BLENDMODE_NONE);
            SDL_Rect dst{0, 0, a->w, a->h};
            SDL_RenderCopy(renderer.get(), a->texture, nullptr, &dst);
            SDL_RenderFlush(renderer.get());
            const auto* p = static_cast<const Uint8*>(surface->pixels);
            copied.emplace_back(p, p + surface->pitch * surface->h);
        }
        EXPECT_TRUE(copied[0] == copied[1]);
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

TEST(Canvas, PrepareSetsTextOnlyWhileTheFrameHasBudgetLeft) {
    Target t;
    eng::sdl::Canvas canvas(t.renderer.get(), kArt, t.logFn, render_test::kFont);
    eng::DrawItem text;
    text.kind = eng::DrawItem::Kind::Text;
    text.text = "Pick a car!";
    text.size = {0, 0.6f};
    eng::DrawList list;
    list.items = {text};
    eng::Camera camera;
    camera.setScreenSize(1280, 720);
    for (int frame = 0; frame < 3; ++frame) {
        canvas.beginFrame(0);
        EXPECT_FALSE(canvas.prepare(list, camera)) << "frame " << frame << " had no budget to set it";
    }
    canvas.beginFrame(1000);
    EXPECT_TRUE(canvas.prepare(list, camera));
}

// A frame drawn by `canvas` on `t`, as RGBA bytes.
std::vector<Uint8> frame(Target& t, eng::sdl::Canvas& canvas, const eng::DrawList& list) {
    eng::Camera cam;
    cam.setScreenSize(1280, 720);
    canvas.draw(list, cam);
    SDL_RenderFlush(t.renderer.get());
    const auto* p = static_cast<const Uint8*>(t.surface->pixels);
    return {p, p + t.surface->pitch * t.surface->h};
}

// What stands still is composed once and copied whole; every frame must still be what
// drawing the whole list afresh gives, as things move over it and as a still thing changes.
TEST(Canvas, FramesOverAStillLayerAreWhatAFreshDrawGives) {
    Target t, fresh;
    eng::sdl::Canvas canvas(t.renderer.get(), kArt, t.logFn);
    auto sprite = [](const char* art, eng::Vec2 at, eng::Vec2 size, float alpha = 1) {
        eng::DrawItem item;
        item.art = art;
        item.center = at;
        item.size = size;
        item.color.a = alpha;
        return item;
    };
    eng::DrawList list;
    list.items = {sprite("halves.svg", {0, 0}, {16, 9}), sprite("halves.svg", {-2, 1}, {2, 2}, 0.6f),
                  sprite("star.svg", {1, -1}, {1.5f, 1.5f}), sprite("blue.svg", {0, 0}, {1, 1}, 0.5f),
                  sprite("heart.svg", {2, 1}, {1, 1})};
    for (int f = 0; f < 12; ++f) {
        SCOPED_TRACE(f);
        list.items[3].center.x = -3 + 0.37f * float(f);  // moves every frame
        if (f == 6) list.items[2].color.a = 0.3f;         // a still thing changes
        if (f == 9) list.items[4].center.y = 0;           // and one above what moves
        eng::sdl::Canvas once(fresh.renderer.get(), kArt, fresh.logFn);
        EXPECT_TRUE(frame(t, canvas, list) == frame(fresh, once, list));
        if (f == 5 || f == 11) {
            EXPECT_GE(canvas.stats().layered, 3u) << "at least the three under what moves";
        }
    }
    EXPECT_TRUE(t.log.empty());
}

// A layer costs a screen of memory and a full-screen copy every frame: what is cheaper to
// draw than that copy (filled boxes and a few small things on them) is drawn instead.
TEST(Canvas, AStillLayerIsComposedOnlyWhenCopyingItIsCheaperThanDrawingWhatItHolds) {
    Target t;
    eng::sdl::Canvas canvas(t.renderer.get(), kArt, t.logFn);
    eng::DrawList list;
    list.items = {render_test::sprite("white.svg", {0, 0}, {16, 9}), render_test::sprite("white.svg", {0, 0.2f}, {16, 2.6f}),
                  render_test::sprite("heart.svg", {-3, 0.7f}, {1, 1}), render_test::sprite("star.svg", {3, 0.7f}, {1, 1}),
                  render_test::sprite("blue.svg", {0, -2}, {1, 1})};
    for (int f = 0; f < 6; ++f) {
        list.items.back().center.x = -3 + 0.5f * float(f);  // moves every frame
        frame(t, canvas, list);
    }
    EXPECT_EQ(canvas.stats().layered, 0u);
    list.items.insert(list.items.begin() + 2, render_test::sprite("halves.svg", {0, 1}, {6, 4}));
    for (int f = 0; f < 6; ++f) {
        list.items.back().center.x = -3 + 0.5f * float(f);
        frame(t, canvas, list);
    }
    EXPECT_EQ(canvas.stats().layered, 5u) << "the fills, a big see-through picture and what sits on it";
}

}  // namespace
