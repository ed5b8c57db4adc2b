// Turned copies worked out by TurnedCopies against SDL's own, on a software renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/sdl/turned_copies.h"

namespace {

using eng::sdl::SdlPtr;
using eng::sdl::TurnedCopies;

// Draws the same art at the same turns twice, once through SDL_RenderCopyExF and once through
// TurnedCopies, and expects the two pictures to match exactly in red, green and blue. Target holds
// the picture: backdrop() lays a fresh background, the copies go over it, and pixels() reads the
// result back. SDL draws from a static texture, TurnedCopies from a streaming one with the same
// pixels. The last test reads no pixels: it checks how many bytes are held and which art is
// declined.
constexpr int kW = 200, kH = 160;

// A software renderer on a surface of the window's format, over a backdrop of stripes so a
// blend that misses shows.
struct Target {
    // Copies wait in SDL's queue, as they may in the window: a kept texture must not change
    // under one.
    bool batching = SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Members are built in this order and destroyed in reverse, so the hint is set before the
    // renderer exists, and the surface outlives the renderer that draws into it.
    SdlPtr<SDL_Surface> surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888)};
    SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};

    void backdrop() {
        // A clip left by an earlier picture would keep the stripes from covering the whole
        // surface, and old pixels would show outside it.
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
        for (int x = 0; x < kW; x += 4) {
            SDL_SetRenderDrawColor(renderer.get(), Uint8(x), Uint8(255 - x), Uint8(x * 3), 255);
            SDL_Rect stripe{x, 0, 4, kH};
            SDL_RenderFillRect(renderer.get(), &stripe);
        }
    }
    std::vector<Uint32> pixels() {
        // Batched draws reach the surface only when the queue is flushed, so reading without this
        // could miss the latest copies.
        SDL_RenderFlush(renderer.get());
        std::vector<Uint32> out(size_t(kW) * kH);
        // Row by row, since a surface's pitch may be wider than its kW * 4 bytes of pixels.
        for (int y = 0; y < kH; ++y)
            std::memcpy(&out[size_t(y) * kW], static_cast<Uint8*>(surface->pixels) + y * surface->pitch, kW * 4);
        return out;
    }
};

// Art with a two-pixel transparent border, as turned art is rasterised: a see-through
// disc of changing colour over a square, sharp enough inside that a texel out shows.
std::vector<Uint32> artPixels(int w, int h) {
    std::vector<Uint32> px(size_t(w) * h, 0);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            // The disc's radius is a third of the width, whatever the height: for 57 by 30 art it
            // is 19, more than half the height, so the border cuts it off above and below.
            const int dx = x - w / 2, dy = y - h / 2;
            const bool disc = dx * dx + dy * dy < (w / 3) * (w / 3);
            // The disc is opaque; around it alpha runs from 60 to 209, so both plain and blended
            // texels are compared. Colours are not premultiplied, as SDL_BLENDMODE_BLEND expects.
            const Uint32 a = disc ? 255 : Uint32(60 + (x * 7 + y * 3) % 150);
            px[size_t(y) * w + x] =
                a << 24 | Uint32(x * 37 % 256) << 16 | Uint32(y * 53 % 256) << 8 | Uint32((x ^ y) * 11 % 256);
        }
    return px;
}

// The access decides who can use the texture: a streaming one can be locked and read by
// TurnedCopies, a static one cannot. The renderer must outlive the result, so callers declare
// their Target first.
SdlPtr<SDL_Texture> artTexture(SDL_Renderer* r, int access, const std::vector<Uint32>& px, int w, int h) {
    SdlPtr<SDL_Texture> t(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, access, w, h));
    SDL_UpdateTexture(t.get(), nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);  // SDL turns linear art through its filter
    return t;
}

// The largest gap in any of the three low bytes. The top byte is skipped because RGB888 leaves it
// unused. Both pictures must be the same size, as b is indexed by a's length.
int maxChannelDifference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            most = std::max(most, std::abs(int(a[i] >> shift & 0xff) - int(b[i] >> shift & 0xff)));
    return most;
}

struct Case {
    const char* name;
    int w, h;
    float x, y;
    double angle;
    bool flip;
    SDL_Color mod;
    bool clip;  // the view cuts the copy
    bool leftToSdl = false;  // SDL turns whole quarters texel for texel, as cheap as a plain copy
};

TEST(TurnedCopies, DrawTheSamePixelsAsSdlsOwnTurnedCopy) {
    const Case cases[] = {
        {"a few degrees", 41, 41, 60.3f, 40.7f, 3.5, false, {255, 255, 255, 255}, false},
        {"a wheel's turn", 61, 61, 70.0f, 50.0f, -128.25, false, {255, 255, 255, 255}, false},
        {"flipped", 41, 41, 60.0f, 40.0f, 47.0, true, {255, 255, 255, 255}, false},
        {"not square", 57, 30, 80.5f, 60.2f, 200.0, false, {255, 255, 255, 255}, false},
        {"faded and tinted", 41, 41, 60.0f, 40.0f, 301.7, false, {200, 120, 255, 140}, false},
        {"past the left edge", 41, 41, -17.6f, 30.3f, 75.0, false, {255, 255, 255, 255}, false},
        {"cut by the view", 61, 61, 120.0f, 90.0f, 33.0, true, {255, 255, 255, 200}, true},
        {"nearly square to the screen", 41, 41, 60.0f, 40.0f, 0.01, false, {255, 255, 255, 255}, false},
        {"a quarter turn", 57, 30, 60.0f, 40.0f, 90.0, false, {255, 255, 255, 255}, false, true},
        {"a half turn, flipped", 41, 41, 60.0f, 40.0f, 180.0, true, {255, 255, 255, 255}, false, true},
        {"three quarters back", 57, 30, 60.0f, 40.0f, -270.0, false, {255, 255, 255, 255}, false, true},
        {"a hair past a quarter", 57, 30, 60.0f, 40.0f, 90.001, false, {255, 255, 255, 255}, false},
        {"twice round and more", 41, 41, 60.0f, 40.0f, 725.0, false, {255, 255, 255, 255}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t;
        // The art, and art of about its size drawn after it, which shares its kept texture.
        const int w2 = c.w - 2, h2 = c.h - 1;
        const std::vector<Uint32> px = artPixels(c.w, c.h), px2 = artPixels(w2, h2);
        // Declared after the Target, so the textures are destroyed while their renderer is still
        // alive.
        SdlPtr<SDL_Texture> plain = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STATIC, px, c.w, c.h);
        SdlPtr<SDL_Texture> readable = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STREAMING, px, c.w, c.h);
        SdlPtr<SDL_Texture> plain2 = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STATIC, px2, w2, h2);
        SdlPtr<SDL_Texture> readable2 = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STREAMING, px2, w2, h2);
        const SDL_FRect dst{c.x, c.y, float(c.w), float(c.h)}, dst2{c.x + 45, c.y + 20, float(w2), float(h2)};
        const SDL_FPoint pivot{dst.w / 2, dst.h / 2}, pivot2{dst2.w / 2, dst2.h / 2};
        const SDL_Rect view{30, 20, 120, 100};
        auto draw = [&](auto copy) {
            // The backdrop comes first because it removes the clip; the view is then set for the
            // copies alone.
            t.backdrop();
            if (c.clip) SDL_RenderSetClipRect(t.renderer.get(), &view);
            copy();
            return t.pixels();
        };
        // All four get the same tint and fade, since one picture is drawn from the static textures
        // and the other may mix both kinds.
        for (SDL_Texture* tex : {plain.get(), readable.get(), plain2.get(), readable2.get()}) {
            SDL_SetTextureColorMod(tex, c.mod.r, c.mod.g, c.mod.b);
            SDL_SetTextureAlphaMod(tex, c.mod.a);
        }
        // The art, the other art, and the art again at the same turn a little lower.
        const SDL_RendererFlip flip = c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        const SDL_FRect again{dst.x + 10, dst.y + 35, dst.w, dst.h};
        const std::vector<Uint32> sdl = draw([&] {
            SDL_RenderCopyExF(t.renderer.get(), plain.get(), nullptr, &dst, c.angle, &pivot, flip);
            SDL_RenderCopyExF(t.renderer.get(), plain2.get(), nullptr, &dst2, c.angle / 3, &pivot2, flip);
            SDL_RenderCopyExF(t.renderer.get(), plain.get(), nullptr, &again, c.angle, &pivot, flip);
        });
        TurnedCopies turned(t.renderer.get());
        // Ours, or SDL's where ours declines.
        auto copy = [&](SDL_Texture* art, SDL_Texture* sdlArt, const char* name, const SDL_FRect& at, double angle,
                        const SDL_FPoint& p) {
            // SDL is given the fractional position, TurnedCopies the whole part cut toward zero:
            // 60.3 becomes 60 and -17.6 becomes -17. The pictures match only if both land on the
            // same pixels.
            if (turned.draw(art, name, {int(at.x), int(at.y)}, angle, p, c.flip)) return true;
            SDL_RenderCopyExF(t.renderer.get(), sdlArt, nullptr, &at, angle, &p, flip);
            return false;
        };
        // Nothing is flushed between the three copies, so a kept texture rewritten for the second
        // while the first still waits in the queue would show as wrong pixels.
        const std::vector<Uint32> ours = draw([&] {
            EXPECT_EQ(copy(readable.get(), plain.get(), "art", dst, c.angle, pivot), !c.leftToSdl);
            // Which side drew this one is not checked, as a third of the angle may itself be a
            // whole quarter: -270 / 3 is -90.
            copy(readable2.get(), plain2.get(), "other", dst2, c.angle / 3, pivot2);
            EXPECT_EQ(copy(readable.get(), plain.get(), "art", again, c.angle, pivot), !c.leftToSdl);
        });
        EXPECT_EQ(maxChannelDifference(sdl, ours), 0);
    }
}

TEST(TurnedCopies, DrawTheSamePixelsAsSdlAtEveryTurn) {
    Target t;
    for (auto [w, h] : {std::pair{61, 61}, std::pair{44, 27}}) {
        const std::vector<Uint32> px = artPixels(w, h);
        SdlPtr<SDL_Texture> plain = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STATIC, px, w, h);
        SdlPtr<SDL_Texture> readable = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STREAMING, px, w, h);
        TurnedCopies turned(t.renderer.get());
        const SDL_FRect dst{70.4f, 50.8f, float(w), float(h)};
        const SDL_FPoint pivot{dst.w / 2, dst.h / 2};
        // No step lands on a whole quarter, which would be left to SDL and fail the ASSERT_TRUE
        // below; the nearest is 89.6. Change the start or the step only with that in mind.
        for (double angle = -359.3; angle < 360; angle += 6.7)
            for (bool flip : {false, true}) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " at " << angle << (flip ? " flipped" : ""));
                t.backdrop();
                SDL_RenderCopyExF(t.renderer.get(), plain.get(), nullptr, &dst, angle, &pivot,
                                  flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                const std::vector<Uint32> sdl = t.pixels();
                t.backdrop();
                // Every turn and flip starts with nothing kept, so each picture comes from a newly
                // turned copy.
                turned.clear();
                ASSERT_TRUE(turned.draw(readable.get(), "art", {int(dst.x), int(dst.y)}, angle, pivot, flip));
                ASSERT_EQ(maxChannelDifference(sdl, t.pixels()), 0);
            }
    }
}

TEST(TurnedCopies, HoldNoMoreThanTheLastCopysTurnedBox) {
    Target t;
    const std::vector<Uint32> px = artPixels(61, 61);
    SdlPtr<SDL_Texture> wheel = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STREAMING, px, 61, 61);
    SdlPtr<SDL_Texture> star = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STREAMING, artPixels(21, 21), 21, 21);
    TurnedCopies turned(t.renderer.get());
    const SDL_FPoint pivot{30.5f, 30.5f};
    // A star and two wheels at one turn each frame, turning for 50 frames.
    for (int frame = 0; frame < 50; ++frame) {
        // Runs from 1 to 358.7 degrees without meeting a whole quarter, so every draw below must
        // be accepted.
        const double angle = 1 + frame * 7.3;
        ASSERT_TRUE(turned.draw(star.get(), "star", {60, 100}, -angle, {10.5f, 10.5f}, false));
        for (int x : {10, 100}) ASSERT_TRUE(turned.draw(wheel.get(), "wheel", {x, 40}, angle, pivot, false));
        const SDL_Rect box = TurnedCopies::turnedBox(61, 61, angle, pivot);
        // Four bytes a pixel for one wheel's box: the second wheel at the same turn adds nothing,
        // and the smaller star drawn before them is not counted on top.
        ASSERT_EQ(turned.bytes(), size_t(box.w) * size_t(box.h) * 4);
        turned.clear();
        ASSERT_EQ(turned.bytes(), 0u);
    }
    // Art whose pixels cannot be read, or art too large for kMaxBytes, is left to SDL.
    SdlPtr<SDL_Texture> plain = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STATIC, px, 61, 61);
    // The loop ended with clear(), so the count is still zero here and must stay so after both
    // refusals.
    EXPECT_FALSE(turned.draw(plain.get(), "plain", {10, 40}, 10, pivot, false));
    const int huge = 1500;
    // The art alone is 1500 * 1500 * 4 = 9,000,000 bytes, and its box turned by 10 degrees is
    // larger still, about 1738 pixels a side.
    SdlPtr<SDL_Texture> board = artTexture(t.renderer.get(), SDL_TEXTUREACCESS_STREAMING,
                                           std::vector<Uint32>(size_t(huge) * huge, 0xff00ff00), huge, huge);
    EXPECT_FALSE(turned.draw(board.get(), "board", {0, 0}, 10, {huge / 2.0f, huge / 2.0f}, false));
    EXPECT_EQ(turned.bytes(), 0u);
}

}  // namespace
