// What the Canvas draws, read back pixel by pixel from PNGs made by the software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/offscreen.h"
#include "png_pixels.h"

namespace {

using render_test::kArt;
using render_test::near;
using render_test::Pixels;
using render_test::Rgb;
using render_test::sprite;
using render_test::with;
using Kind = eng::DrawItem::Kind;

const eng::Color kBackground{0.2f, 0.4f, 0.6f, 1};
const Rgb kBg{51, 102, 153}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

eng::DrawItem shape(Kind kind, eng::Vec2 center, eng::Vec2 size, eng::Color color) {
    eng::DrawItem item;
    item.kind = kind;
    item.center = center;
    item.size = size;
    item.color = color;
    return item;
}

// Renders `items` at w x h and reads the PNG back.
Pixels render(std::vector<eng::DrawItem> items, int w = 1280, int h = 720) {
    eng::DrawList list;
    list.background = kBackground;
    list.items = std::move(items);
    render_test::ScratchDir dir;
    auto out = dir.path / "frame.png";
    std::vector<std::string> log;
    bool ok = eng::sdl::renderToPng(list, eng::Camera{}, w, h, kArt, out, [&](const std::string& l) { log.push_back(l); },
                                     render_test::kFont);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.empty()) << log.front();
    return Pixels::fromPng(out);
}

struct Probe {
    eng::Vec2 world;
    Rgb want;
};

struct Case {
    const char* name;
    std::vector<eng::DrawItem> items;
    std::vector<Probe> probes;
};

Rgb at(const Pixels& px, eng::Vec2 world) {
    eng::Camera camera;
    camera.setScreenSize(px.width(), px.height());
    eng::Vec2 s = camera.worldToScreen({world.x, world.y, 0});
    return px.at(int(s.x), int(s.y));
}

TEST(CanvasPixels, ItemsLandWhereTheCameraPutsThem) {
    const Rgb halfWhite{(51 + 255) / 2, (102 + 255) / 2, (153 + 255) / 2};
    const std::vector<Case> cases = {
        {"sprite at its world spot", {sprite("red.svg", {2, 1}, {1, 1})},
         {{{2, 1}, kRed}, {{2.7f, 1}, kBg}, {{2, 1.7f}, kBg}, {{0, 0}, kBg}}},
        {"colour multiplies the art", {with(sprite("white.svg", {0, 0}), [](auto& i) { i.color = {0, 1, 0, 1}; })},
         {{{0, 0}, kGreen}}},
        {"half alpha blends with the background",
         {with(sprite("white.svg", {0, 0}), [](auto& i) { i.color.a = 0.5f; })}, {{{0, 0}, halfWhite}}},
        {"alpha zero draws nothing", {with(sprite("red.svg", {0, 0}), [](auto& i) { i.color.a = 0; })},
         {{{0, 0}, kBg}}},
        {"later item wins", {sprite("red.svg", {0, 0}), sprite("blue.svg", {0.5f, 0})},
         {{{0.25f, 0}, kBlue}, {{-0.75f, 0}, kRed}}},
        {"later item wins, other order", {sprite("blue.svg", {0.5f, 0}), sprite("red.svg", {0, 0})},
         {{{0.25f, 0}, kRed}, {{1.25f, 0}, kBlue}}},
        {"clip shows the left half", {with(sprite("red.svg", {0, 0}), [](auto& i) { i.clip = {0, 0, 0.5f, 1}; })},
         {{{-0.5f, 0}, kRed}, {{0.5f, 0}, kBg}}},
        {"clip y counts from the bottom", {with(sprite("red.svg", {0, 0}), [](auto& i) { i.clip = {0, 0, 1, 0.5f}; })},
         {{{0, -0.5f}, kRed}, {{0, 0.5f}, kBg}}},
        {"an overfull clip shows the whole art, unstretched",
         {with(sprite("red.svg", {0, 0}), [](auto& i) { i.clip = {0, 0, 1.5f, 1}; })},
         {{{0.9f, 0}, kRed}, {{1.2f, 0}, kBg}}},
        {"rotation is counter-clockwise: the left half turns to the bottom",
         {with(sprite("red.svg", {0, 0}), [](auto& i) { i.clip = {0, 0, 0.5f, 1}; i.rotation = 90; })},
         {{{0.5f, -0.5f}, kRed}, {{-0.5f, -0.5f}, kRed}, {{-0.5f, 0.5f}, kBg}, {{0.5f, 0.5f}, kBg}}},
        {"flipX mirrors the clipped part to the right",
         {with(sprite("red.svg", {0, 0}), [](auto& i) { i.clip = {0, 0, 0.5f, 1}; i.flipX = true; })},
         {{{0.5f, 0}, kRed}, {{-0.5f, 0}, kBg}}},
        {"bitmap art", {sprite("green.png", {0, 0})}, {{{0.9f, 0.9f}, kGreen}}},
        // 40 units wide: rasterised at one and a half windows and drawn scaled where it shows.
        {"art far larger than the window fills it", {with(sprite("halves.svg", {0, 0}, {40, 40}), [](auto& i) { i.beyondView = true; })},
         {{{-5.6f, 3.1f}, kRed}, {{-0.2f, 0}, kRed}, {{0.2f, 0}, kBlue}, {{5.6f, -3.1f}, kBlue}}},
        {"and mirrors when flipped",
         {with(sprite("halves.svg", {0, 0}, {40, 40}), [](auto& i) { i.beyondView = true; i.flipX = true; })},
         {{{-5.6f, 3.1f}, kBlue}, {{-0.2f, 0}, kBlue}, {{0.2f, 0}, kRed}, {{5.6f, -3.1f}, kRed}}},
        {"rect fills its box", {shape(Kind::Rect, {-3, -1}, {1, 0.5f}, {1, 0, 0, 1})},
         {{{-3, -1}, kRed}, {{-3.4f, -0.8f}, kRed}, {{-3, -0.6f}, kBg}, {{-2.4f, -1}, kBg}}},
        {"rect rotates too",
         {with(shape(Kind::Rect, {0, 0}, {2, 0.4f}, {1, 0, 0, 1}), [](auto& i) { i.rotation = 90; })},
         {{{0, 0.8f}, kRed}, {{0.8f, 0}, kBg}}},
        {"dot is round", {shape(Kind::Dot, {0, 0}, {1, 1}, {0, 0, 1, 1})},
         {{{0, 0}, kBlue}, {{0.45f, 0}, kBlue}, {{0, -0.45f}, kBlue}, {{0.4f, 0.4f}, kBg}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels px = render(c.items);
        ASSERT_TRUE(px.ok());
        for (const Probe& p : c.probes)
            EXPECT_TRUE(near(at(px, p.world), p.want)) << "at world " << p.world.x << "," << p.world.y;
    }
}

TEST(CanvasPixels, DarkTextOnALightPanelHasNoHalo) {
    // Every pixel of dark letters on a cream panel is the ink, the panel or a blend of the
    // two: nothing darker than the ink (a dark ring) or off the blend (a grey fringe).
    const Rgb ink{43, 36, 64}, panel{255, 248, 230};
    eng::DrawItem text = shape(Kind::Text, {0.13f, 0.07f}, {0, 0.5f}, {43 / 255.0f, 36 / 255.0f, 64 / 255.0f, 1});
    text.text = "Super shiny!";
    Pixels px = render({shape(Kind::Rect, {0, 0}, {20, 20}, {1, 248 / 255.0f, 230 / 255.0f, 1}), text});
    ASSERT_TRUE(px.ok());
    auto channel = [](const Rgb& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; };
    int inked = 0, off = 0;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) {
            Rgb c = px.at(x, y);
            inked += near(c, ink, 2) ? 1 : 0;
            // Where the pixel sits between panel and ink, by its green channel.
            float t = float(panel.g - c.g) / float(panel.g - ink.g);
            bool onBlend = t >= -0.02f && t <= 1.02f;
            for (int i = 0; i < 3 && onBlend; ++i) {
                float want = channel(panel, i) + t * float(channel(ink, i) - channel(panel, i));
                onBlend = std::abs(channel(c, i) - want) <= 3;
            }
            if (!onBlend && off++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << " is " << c;
        }
    EXPECT_GT(inked, 2000);
    EXPECT_EQ(off, 0);
}

TEST(CanvasPixels, WhatCannotShowIsNeitherRasterisedNorDrawn) {
    // Missing art says when it was asked for: a log line means the canvas tried to draw it.
    const eng::DrawItem cover = sprite("red.svg", {0, 0}, {4, 4});
    const eng::DrawItem under = sprite("missing.svg", {0.5f, 0}, {1, 1});
    struct Drawn { const char* name; std::vector<eng::DrawItem> items; bool tried; };
    const std::vector<Drawn> cases = {
        {"wholly under an opaque sprite", {under, cover}, false},
        {"outside the view", {sprite("missing.svg", {9, 0}, {1, 1})}, false},
        {"partly out from under", {with(under, [](auto& i) { i.center = {2, 0}; }), cover}, true},
        {"above the opaque sprite", {cover, under}, true},
        {"under a see-through sprite", {under, with(cover, [](auto& i) { i.color.a = 0.9f; })}, true},
        {"under a turned sprite", {under, with(cover, [](auto& i) { i.rotation = 45; })}, true},
        {"under transparent art", {under, sprite("star.svg", {0, 0}, {4, 4})}, true},
    };
    for (const Drawn& c : cases) {
        SCOPED_TRACE(c.name);
        eng::DrawList list;
        list.items = c.items;
        render_test::ScratchDir dir;
        std::vector<std::string> log;
        ASSERT_TRUE(eng::sdl::renderToPng(list, eng::Camera{}, 1280, 720, kArt, dir.path / "f.png",
                                          [&](const std::string& l) { log.push_back(l); }, render_test::kFont));
        EXPECT_EQ(!log.empty(), c.tried);
        if (c.items.back().art == "red.svg" && c.items.back().color.a == 1 && c.items.back().rotation == 0) {
            EXPECT_TRUE(near(at(Pixels::fromPng(dir.path / "f.png"), {1.5f, 1.5f}), kRed));
        }
    }
}

// A turned square's edges fade from red into the background across a pixel or two (its art
// is rasterised inside a transparent border and filtered as it turns); the same square
// unturned is copied as it is, every pixel red or background.
TEST(CanvasPixels, TurnedArtHasSmoothEdgesAndUnturnedArtSharpOnes) {
    auto between = [](const Pixels& px) {
        int blended = 0;
        for (int y = 160; y < 560; ++y)
            for (int x = 440; x < 840; ++x) {
                Rgb p = px.at(x, y);
                if (!near(p, kRed, 8) && !near(p, kBg, 8)) ++blended;
            }
        return blended;
    };
    const eng::DrawItem square = sprite("red.svg", {0, 0}, {2, 2});  // 225 px a side
    EXPECT_EQ(between(render({square})), 0);
    // Its four edges, 225 px each, each crossing about a pixel of blend.
    EXPECT_GT(between(render({with(square, [](auto& i) { i.rotation = 30; })})), 4 * 200);
}

TEST(CanvasPixels, ATallScreenShowsTheWorldAboveAndBelowTheViewWithNoBars) {
    // 1000x1000 shows the 16:9 view whole across its width (87.9 px a unit) and 2.1 units
    // more above and below it: a rect far larger than the view reaches every edge.
    Pixels px = render({shape(Kind::Rect, {0, 0}, {100, 100}, {1, 0, 0, 1})}, 1000, 1000);
    ASSERT_TRUE(px.ok());
    for (int y : {0, 100, 500, 900, 999}) EXPECT_TRUE(near(px.at(500, y), kRed)) << "y " << y;
    // A small rect 4 units above the middle is drawn there, past the view's top (3.2).
    Pixels above = render({shape(Kind::Rect, {0, 4}, {1, 0.4f}, {1, 0, 0, 1})}, 1000, 1000);
    EXPECT_TRUE(near(above.at(500, int(500 - 4 * 1000 / (6.4f * 16 / 9))), kRed));

    Pixels empty = render({}, 1000, 1000);
    for (int y : {0, 100, 500, 999}) EXPECT_TRUE(near(empty.at(10, y), kBg)) << "y " << y;
}

TEST(CanvasPixels, TextIsOutlinedAndEachLineCentred) {
    eng::DrawItem text = shape(Kind::Text, {0, 0}, {0, 0.8f}, {1, 1, 1, 1});
    text.text = "Hi\nthere";
    Pixels px = render({text});
    ASSERT_TRUE(px.ok());
    // Ink: white fill or dark outline (the ink at 200/255 over the background), per row; each
    // line's ink is centred on x = 640.
    int lineHeight = int(0.8f * 112.5f);
    int white = 0, dark = 0, top = px.height(), bottom = 0;
    std::vector<int> left(px.height(), px.width()), right(px.height(), -1);
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) {
            Rgb c = px.at(x, y);
            bool isWhite = c.r > 245 && c.g > 245 && c.b > 245, isDark = c.r + c.g + c.b < 140;
            if (!isWhite && !isDark) continue;
            white += isWhite;
            dark += isDark;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left[y] = std::min(left[y], x);
            right[y] = std::max(right[y], x);
        }
    EXPECT_GT(white, 500);
    EXPECT_GT(dark, 300);
    EXPECT_GT(bottom - top, 1.5 * lineHeight);
    EXPECT_LT(bottom - top, 2.2 * lineHeight);
    auto widest = [&](int from, int to) {
        int best = from;
        for (int y = from; y < to; ++y)
            if (right[y] - left[y] > right[best] - left[best]) best = y;
        return best;
    };
    int first = widest(0, 360), second = widest(360, px.height());
    EXPECT_LT(right[first] - left[first], right[second] - left[second]);
    for (int y : {first, second}) EXPECT_NEAR((left[y] + right[y]) / 2.0, 640, 3) << "row " << y;
}

}  // namespace
