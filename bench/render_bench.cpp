// One frame of 100 sprites (10 SVG arts) into the software renderer at 1280x720: through
// Canvas::draw, and as bare SDL_RenderCopyEx calls of ready-made textures. The gap is
// what the Canvas costs on top of SDL (camera maths, cache look-ups, clip and tint set-up).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/art_cache.h"
#include "engine/backend/sdl/canvas.h"
#include "engine/backend/sdl/sdl_ptr.h"

namespace {

using eng::sdl::SdlPtr;

const std::filesystem::path kArt = std::filesystem::path(CARSERVICE_SOURCE_DIR) / "tests/fixtures/art";
const std::array<const char*, 10> kArts = {"red.svg",   "blue.svg",  "white.svg", "star.svg", "wheel.svg",
                                           "cone.svg",  "heart.svg", "flag.svg",  "gear.svg", "badge.svg"};

struct Frame {
    SdlPtr<SDL_Surface> surface{SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32)};
    SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    eng::Camera camera;
    eng::DrawList list;

    Frame() {
        camera.setScreenSize(1280, 720);
        for (int i = 0; i < 100; ++i) {
            eng::DrawItem item;
            item.art = kArts[i % kArts.size()];
            item.center = {-5.0f + float(i % 10) * 1.1f, -2.6f + float(i / 10) * 0.58f};
            float s = 0.6f + float(i % 7) * 0.15f;
            item.size = {s, s};
            item.rotation = float(i % 4) * 15.0f;
            item.color = {1, 1, 1, i % 5 == 0 ? 0.7f : 1.0f};
            list.items.push_back(item);
        }
    }
};

void BM_CanvasDraw(benchmark::State& state) {
    Frame f;
    eng::sdl::Canvas canvas(f.renderer.get(), kArt, [&](const std::string& l) { state.SkipWithError(l.c_str()); });
    canvas.draw(f.list, f.camera);  // rasterise the art before timing
    for (auto _ : state) {
        canvas.draw(f.list, f.camera);
        SDL_RenderFlush(f.renderer.get());
    }
}
BENCHMARK(BM_CanvasDraw)->Unit(benchmark::kMicrosecond);

void BM_BareSdlCopyEx(benchmark::State& state) {
    Frame f;
    struct Sprite {
        SdlPtr<SDL_Texture> texture;
        SDL_FRect dst;
        double angle;
        Uint8 alpha;
    };
    std::vector<Sprite> sprites;
    float ppu = f.camera.pixelsPerUnit();
    for (const eng::DrawItem& item : f.list.items) {
        float w = item.size.x * ppu, h = item.size.y * ppu;
        int step = eng::sdl::ArtCache::stepUp(w);
        SDL_RWops* rw = SDL_RWFromFile((kArt / item.art).string().c_str(), "rb");
        SdlPtr<SDL_Surface> art(IMG_LoadSizedSVG_RW(rw, step, step));
        SDL_RWclose(rw);
        SdlPtr<SDL_Texture> texture(SDL_CreateTextureFromSurface(f.renderer.get(), art.get()));
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        eng::Vec2 c = f.camera.worldToScreen({item.center.x, item.center.y, 0});
        sprites.push_back({std::move(texture), {c.x - w / 2, c.y - h / 2, w, h}, -item.rotation, Uint8(item.color.a * 255)});
    }
    SDL_Rect view{0, 0, 1280, 720};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(f.renderer.get(), 140, 204, 242, 255);
        SDL_RenderFillRect(f.renderer.get(), &view);
        for (const Sprite& s : sprites) {
            SDL_SetTextureAlphaMod(s.texture.get(), s.alpha);
            SDL_RenderCopyExF(f.renderer.get(), s.texture.get(), nullptr, &s.dst, s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(f.renderer.get());
    }
}
BENCHMARK(BM_BareSdlCopyEx)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
