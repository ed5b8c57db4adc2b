// The Canvas on SDL's OpenGL renderer (Mesa's llvmpipe on the offscreen driver): art copied
// texel for texel is read unfiltered and only where it shows, and the frame is the one
// filtered whole copies give, to the byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/canvas.h"
#include "png_pixels.h"

namespace {

using render_test::kArt;
using render_test::sprite;
using render_test::with;

struct GlScreen {
    eng::sdl::SdlPtr<SDL_Window> window;
    eng::sdl::SdlPtr<SDL_Renderer> renderer;
    GlScreen() {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);  // ctest sets it; a bare run needs no display either
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // as the window asks
        window.reset(SDL_CreateWindow("canvas", 0, 0, 640, 360, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL));
        if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
        SDL_RendererInfo info{};
        if (renderer && (SDL_GetRendererInfo(renderer.get(), &info) != 0 || std::string(info.name) != "opengl"))
            renderer.reset();
    }
    ~GlScreen() {
        renderer.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::vector<Uint32> frame(eng::sdl::Canvas& canvas, const eng::DrawList& list) {
        eng::Camera camera;
        camera.setScreenSize(640, 360);
        canvas.draw(list, camera);
        std::vector<Uint32> pixels(640 * 360);
        SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 640 * 4);
        SDL_RenderPresent(renderer.get());
        return pixels;
    }
};

TEST(CanvasOnOpenGl, CheapCopiesGiveTheFramesFilteredWholeCopiesGive) {
    GlScreen gl;
    if (!gl.renderer) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    std::vector<std::string> log;
    auto logFn = [&](const std::string& line) { log.push_back(line); };
    eng::sdl::Canvas cheap(gl.renderer.get(), kArt, logFn, render_test::kFont);
    eng::sdl::Canvas filtered(gl.renderer.get(), kArt, logFn, render_test::kFont);
    filtered.filterEveryCopy = true;
    // See-through art in every way a copy is cut: flipped, a part of it, scrolled round,
    // faded and tinted; a turned part of art also copied straight (one texture read both
    // ways in a frame), text, and opaque art between them.
    eng::DrawList list;
    list.items = {
        sprite("wide.svg", {0, 0}, {8, 4.5f}),
        sprite("star.svg", {-3, 1}, {2, 2}),
        with(sprite("heart.svg", {-1, 1}, {2, 1.8f}), [](auto& i) { i.flipX = true; }),
        with(sprite("cone.svg", {1, 1}, {1.6f, 2.2f}), [](auto& i) { i.clip = {0.2f, 0.1f, 0.6f, 0.7f}; }),
        with(sprite("flag.svg", {3, 1}, {2.2f, 1.6f}), [](auto& i) { i.scrollX = 0.35f; }),
        with(sprite("flag.svg", {3, -1}, {2.2f, 1.6f}), [](auto& i) {
            i.scrollX = 0.6f;
            i.flipX = true;
            i.clip = {0.1f, 0, 0.8f, 1};
        }),
        with(sprite("star.svg", {-3, -1}, {2, 2}), [](auto& i) { i.color = {0.4f, 0.9f, 0.6f, 0.55f}; }),
        with(sprite("heart.svg", {-1, -1}, {2, 1.8f}), [](auto& i) {
            i.rotation = 30;
            i.clip = {0, 0, 1, 0.8f};
        }),
        with(sprite("heart.svg", {-1, -1.2f}, {2, 1.8f}), [](auto& i) { i.clip = {0, 0, 1, 0.8f}; }),
        // The cone read filtered, then straight where it is all transparent (so nothing is
        // drawn after its reading changes), between two copies of another art.
        with(sprite("cone.svg", {2.5f, -1}, {1.6f, 2.2f}), [](auto& i) {
            i.rotation = -20;
            i.clip = {0, 0, 1, 0.9f};
        }),
        sprite("star.svg", {0, 1.5f}, {1, 1}),
        with(sprite("cone.svg", {2.5f, 1}, {1.6f, 2.2f}), [](auto& i) { i.clip = {0, 0.75f, 0.25f, 0.25f}; }),
        sprite("star.svg", {0.5f, 1.5f}, {1, 1}),
        sprite("red.svg", {1, -1}, {1, 1}),
        with(sprite("badge.svg", {1.2f, -1.1f}, {1.4f, 1.4f}), [](auto& i) { i.color.a = 0.8f; }),
        with(eng::DrawItem{}, [](auto& i) {
            i.kind = eng::DrawItem::Kind::Text;
            i.text = "Shiny!";
            i.center = {0, 2};
            i.size = {0, 0.5f};
        }),
    };
    for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE(f);
        list.items[1].center.x = -3 + 0.25f * float(f);  // something moves over the still ones
        EXPECT_TRUE(gl.frame(cheap, list) == gl.frame(filtered, list));
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace
