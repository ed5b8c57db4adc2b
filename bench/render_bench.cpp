// The fair floor. A real frame of each scene (menu, selection, washing while the shower
// sprays, the showcase as the car rolls) is played headless; its draw list is then drawn
// into a 1280x720 window in two ways on the same renderer: by the game (a whole frame: game
// step, draw list, Canvas, present) and replayed with bare SDL calls on textures of the
// same art at the same sizes (precomputed rectangles, one copy per item, present). The
// game's frame is reported as a ratio to the replay, for the GL and the software renderer,
// against a target of 1.2x. Two harder floors: one full-screen texture copied and presented
// (the software frame's, target 3x) and a bare program of 60 sprites (the GL frame's,
// target 1.2x); `BM_Steady` holds every scene of the chain, at rest after its entry, to
// them. Before timing, each game row draws its frames twice, over the still layer and
// whole, and stops with an error if they differ by a pixel. Vsync is off: this measures
// work.
//
// Needs a display for GL (Xvfb will do): xvfb-run -a build/default/bench/render_bench
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/art_cache.h"
#include "engine/backend/sdl/canvas.h"
#include "engine/backend/sdl/text_cache.h"
#include "engine/backend/sdl/turned_copies.h"
#include "support/scenes.h"

namespace {

using eng::sdl::SdlPtr;
namespace fs = std::filesystem;
constexpr double kTargetRatio = 1.2;
const fs::path kData = fs::temp_directory_path() / "carservice-render-bench";

// A window and renderer of one driver ("opengl" or "software"), vsync off.
struct Screen {
    SdlPtr<SDL_Window> window;
    SdlPtr<SDL_Renderer> renderer;
    explicit Screen(const char* driver) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window.reset(SDL_CreateWindow("render bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN));
        if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, 0));
        SDL_RendererInfo info{};
        if (renderer && (SDL_GetRendererInfo(renderer.get(), &info) != 0 || std::string(info.name) != driver))
            renderer.reset();
    }
};

// One draw call of the replay, worked out before timing.
struct Call {
    SDL_Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    SDL_Color color;
};

// The bare-SDL replay of a draw list: every item, in order, as one copy.
class Replay {
public:
    Replay(SDL_Renderer* r, const eng::DrawList& list, const eng::Camera& cam)
        : r_(r), art_(r, benchsupport::source("content/art"), nullptr),
          text_(r, benchsupport::source("content/fonts/DejaVuSans-Bold.ttf"), nullptr) {
        float ppu = cam.pixelsPerUnit();
        bg_ = {Uint8(list.background.r * 255), Uint8(list.background.g * 255), Uint8(list.background.b * 255), 255};
        for (const eng::DrawItem& item : list.items) {
            eng::Vec2 c = cam.worldToScreen({item.center.x, item.center.y, 0});
            SDL_Color color{Uint8(item.color.r * 255), Uint8(item.color.g * 255), Uint8(item.color.b * 255),
                            Uint8(std::clamp(item.color.a, 0.f, 1.f) * 255)};
            SDL_Texture* tex = nullptr;
            float w = item.size.x * ppu, h = item.size.y * ppu;
            if (item.kind == eng::DrawItem::Kind::Sprite) {
                if (const auto* a = art_.get(item.art, w, h)) tex = a->texture;
            } else if (item.kind == eng::DrawItem::Kind::Text) {
                tex = text_.get(item.text, int(std::lround(h)), color);
                int tw = 0, th = 0;
                if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
                w = float(tw), h = float(th);
            }
            if (!tex) continue;
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            calls_.push_back({tex, {0, 0, tw, th}, {c.x - w / 2, c.y - h / 2, w, h}, -item.rotation,
                              item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, color});
        }
    }
    void draw() {
        SDL_SetRenderDrawColor(r_, bg_.r, bg_.g, bg_.b, 255);
        SDL_RenderClear(r_);
        for (const Call& c : calls_) {
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            if (c.angle == 0 && c.flip == SDL_FLIP_NONE) {
                SDL_Rect at{int(std::lround(c.dst.x)), int(std::lround(c.dst.y)), int(std::lround(c.dst.w)),
                            int(std::lround(c.dst.h))};
                SDL_RenderCopy(r_, c.texture, &c.src, &at);
            } else {
                SDL_RenderCopyExF(r_, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
            }
        }
        SDL_RenderPresent(r_);
    }
    size_t calls() const { return calls_.size(); }

private:
    SDL_Renderer* r_;
    eng::sdl::ArtCache art_;
    eng::sdl::TextCache text_;
    SDL_Color bg_;
    std::vector<Call> calls_;
};

// Milliseconds per frame of each measured pair, for the ratio rows.
std::map<std::string, double>& timings() {
    static std::map<std::string, double> t;
    return t;
}

template <class F> double msPerFrame(benchmark::State& state, F frame) {
    for (int i = 0; i < 5; ++i) frame();  // rasterise, upload and settle before timing
    auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        frame();
        ++n;
    }
    return n ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / double(n) : 0;
}

// Against its own replay (<= 1.2x), and against the harder floor of its renderer: in
// software one full-screen copy and present (<= 3x), on GL the bare 60 sprites (<= 1.2x).
void setRatio(benchmark::State& state, const std::string& key, const std::string& driver) {
    auto& t = timings();
    if (!t.count(key + "/game")) return;
    std::string label;
    if (t.count(key + "/replay") && t[key + "/replay"] > 0) {
        double ratio = t[key + "/game"] / t[key + "/replay"];
        state.counters["game_over_replay"] = ratio;
        label = ratio <= kTargetRatio ? "PASS <=1.2x replay" : "FAIL >1.2x replay";
    }
    const bool software = driver == "software";
    const std::string floorKey = driver + (software ? "/copy" : "/bare60");
    if (t.count(floorKey) && t[floorKey] > 0) {
        double over = t[key + "/game"] / t[floorKey];
        state.counters[software ? "game_over_copy" : "game_over_bare60"] = over;
        bool pass = over <= (software ? 3.0 : 1.2);
        label += std::string(label.empty() ? "" : ", ") + (pass ? "PASS " : "FAIL ") +
                 (software ? "<=3x one copy" : "<=1.2x bare 60");
    }
    state.SetLabel(label);
}

// The frame as the renderer holds it, read back.
std::vector<Uint32> readBack(SDL_Renderer* r) {
    std::vector<Uint32> pixels(1280 * 720);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1280 * 4);
    return pixels;
}

// Plays `frames` frames, each drawn by `layered` and by a canvas drawing every item; the
// number of frames whose pixels differ.
int framesDiffering(SDL_Renderer* r, eng::sdl::Canvas& layered, benchsupport::ScenePlay& play,
                    const benchsupport::SceneShot& shot, int frames) {
    eng::sdl::Canvas whole(r, benchsupport::source("content/art"), nullptr,
                           benchsupport::source("content/fonts/DejaVuSans-Bold.ttf"));
    whole.stillLayer = false;
    eng::World& w = play.session->world();
    int differing = 0;
    for (int f = 0; f < frames; ++f) {
        shot.step(*play.driver);
        eng::Camera c = w.camera();
        c.setScreenSize(1280, 720);
        layered.draw(w.drawList(), c);
        std::vector<Uint32> a = readBack(r);
        whole.draw(w.drawList(), c);
        if (readBack(r) != a) ++differing;
        layered.finishArt();
        whole.finishArt();
    }
    return differing;
}

// The game's own frame of a scene at play (game step, Canvas, present), first checked
// over `checkFrames` frames against the frame drawn whole; false, with the benchmark
// stopped, if they differ.
bool timeGameFrame(benchmark::State& state, SDL_Renderer* r, benchsupport::ScenePlay& play,
                   const benchsupport::SceneShot& shot, int checkFrames, const std::string& key) {
    eng::World& w = play.session->world();
    eng::sdl::Canvas canvas(r, benchsupport::source("content/art"), nullptr,
                            benchsupport::source("content/fonts/DejaVuSans-Bold.ttf"));
    if (int differing = framesDiffering(r, canvas, play, shot, checkFrames)) {
        state.SkipWithError((std::to_string(differing) + " frames over the still layer differ from the frame drawn whole").c_str());
        return false;
    }
    timings()[key + "/game"] = msPerFrame(state, [&] {
        shot.step(*play.driver);
        eng::Camera c = w.camera();
        c.setScreenSize(1280, 720);
        canvas.draw(w.drawList(), c);
        SDL_RenderPresent(r);
    });
    state.counters["items"] = double(w.drawList().items.size());
    state.counters["layered"] = double(canvas.stats().layered);
    state.counters["scaled"] = double(canvas.stats().scaled);
    state.counters["rotated"] = double(canvas.stats().rotated);
    return true;
}

void BM_Frame(benchmark::State& state, const char* driver, benchsupport::SceneShot shot, bool game) {
    Screen screen(driver);
    if (!screen.renderer) {
        state.SkipWithError((std::string("no ") + driver + " renderer here: " + SDL_GetError()).c_str());
        return;
    }
    benchsupport::ScenePlay play(shot, kData / shot.name);
    if (!play.error.empty()) {
        state.SkipWithError(play.error.c_str());
        return;
    }
    eng::World& w = play.session->world();
    eng::Camera cam = w.camera();
    cam.setScreenSize(1280, 720);
    std::string key = std::string(driver) + "/" + shot.name;
    if (game) {
        if (!timeGameFrame(state, screen.renderer.get(), play, shot, 30, key)) return;
    } else {
        Replay replay(screen.renderer.get(), w.drawList(), cam);
        timings()[key + "/replay"] = msPerFrame(state, [&] { replay.draw(); });
        state.counters["items"] = double(replay.calls());
    }
    setRatio(state, key, driver);
}

// The bare program: 60 sprites of 10 arts at their own sizes, one copy each.
void BM_Bare60Sprites(benchmark::State& state, const char* driver) {
    Screen screen(driver);
    if (!screen.renderer) {
        state.SkipWithError((std::string("no ") + driver + " renderer here").c_str());
        return;
    }
    const char* arts[] = {"star.svg", "bubble.svg", "btn_play.svg", "car_red.svg", "board.svg",
                          "cloth.svg", "sponge.svg", "btn_next.svg", "confetti.svg", "droplet.svg"};
    std::vector<SdlPtr<SDL_Texture>> textures;
    std::vector<SDL_Rect> at;
    for (int i = 0; i < 60; ++i) {
        int px = 60 + (i % 7) * 20;
        SdlPtr<SDL_Surface> s(IMG_LoadSizedSVG_RW(
            SDL_RWFromFile(benchsupport::source("content/art/" + std::string(arts[i % 10])).c_str(), "rb"), px, px));
        if (!s) {
            state.SkipWithError("bare program art cannot be loaded");
            return;
        }
        textures.emplace_back(SDL_CreateTextureFromSurface(screen.renderer.get(), s.get()));
        at.push_back({(i % 10) * 125, (i / 10) * 115, s->w, s->h});
    }
    double ms = msPerFrame(state, [&] {
        SDL_SetRenderDrawColor(screen.renderer.get(), 140, 204, 242, 255);
        SDL_RenderClear(screen.renderer.get());
        for (size_t i = 0; i < textures.size(); ++i) SDL_RenderCopy(screen.renderer.get(), textures[i].get(), nullptr, &at[i]);
        SDL_RenderPresent(screen.renderer.get());
    });
    timings()[std::string(driver) + "/bare60"] = ms;
    state.counters["ms"] = ms;
}

// The floor of any frame: one full-screen texture copied and presented.
void BM_FullScreenCopy(benchmark::State& state, const char* driver) {
    Screen screen(driver);
    if (!screen.renderer) {
        state.SkipWithError((std::string("no ") + driver + " renderer here").c_str());
        return;
    }
    // In the window's own format, as the still layer is: the cheapest copy there is.
    const Uint32 format = std::string(driver) == "software" ? SDL_GetWindowPixelFormat(screen.window.get())
                                                            : Uint32(SDL_PIXELFORMAT_ARGB8888);
    SdlPtr<SDL_Texture> texture(SDL_CreateTexture(screen.renderer.get(), format, SDL_TEXTUREACCESS_STATIC, 1280, 720));
    std::vector<Uint32> pixels(1280 * 720, 0xff8cccf2);
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), 1280 * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    double ms = msPerFrame(state, [&] {
        SDL_RenderCopy(screen.renderer.get(), texture.get(), nullptr, nullptr);
        SDL_RenderPresent(screen.renderer.get());
    });
    timings()[std::string(driver) + "/copy"] = ms;
    state.counters["ms"] = ms;
}

// One turned copy of turned art (with its border, as the canvas rasterises it) on the
// software renderer, a new turn each time: SDL's own (`sdl`: new surfaces, a filtered turn
// of the art into one) against the canvas's (`canvas`: TurnedCopies, the turn worked out
// into a texture of the turned box, then blended), the same pixels. A wheel of the showcase
// and a star of its shower, at full alpha and faded.
void BM_TurnedCopy(benchmark::State& state, const char* art, int px, Uint8 alpha, bool canvas) {
    SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888));
    SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    eng::sdl::ArtCache cache(renderer.get(), benchsupport::source("content/art"), nullptr);
    cache.readableTurned = true;
    const eng::sdl::ArtCache::Art* a = cache.get(art, float(px), float(px), eng::sdl::ArtCache::kTurnedPad);
    if (!a) {
        state.SkipWithError("no art");
        return;
    }
    SDL_SetTextureAlphaMod(a->texture, alpha);
    eng::sdl::TurnedCopies turned(renderer.get());
    const SDL_FRect dst{600.3f, 300.6f, float(a->w), float(a->h)};
    const SDL_FPoint pivot{dst.w / 2, dst.h / 2};
    double angle = 1;
    for (auto _ : state) {
        angle += 7.3;
        if (canvas) {
            turned.clear();
            turned.draw(a->texture, art, {int(dst.x), int(dst.y)}, angle, pivot, false);
        } else {
            SDL_RenderCopyExF(renderer.get(), a->texture, nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer.get());
    }
}

// Every scene of the chain at rest after its entry (the car in, the board armed), played on:
// the game's frame against the floor of its renderer.
void BM_Steady(benchmark::State& state, const char* driver, const std::string& scene) {
    Screen screen(driver);
    if (!screen.renderer) {
        state.SkipWithError((std::string("no ") + driver + " renderer here: " + SDL_GetError()).c_str());
        return;
    }
    benchsupport::SceneShot shot{scene, scene, [](eng::HeadlessDriver& d) { d.wait(9); return true; }};
    benchsupport::ScenePlay play(shot, kData / "steady");
    if (!play.error.empty()) {
        state.SkipWithError(play.error.c_str());
        return;
    }
    const std::string key = std::string(driver) + "/steady/" + scene;
    if (!timeGameFrame(state, screen.renderer.get(), play, shot, 20, key)) return;
    setRatio(state, key, driver);
}

std::vector<std::string> chainScenes() {
    std::vector<std::string> scenes;
    std::ifstream in(benchsupport::source("content/scenes/build.json"));
    for (const nlohmann::json& e : nlohmann::json::parse(in))
        scenes.push_back(e.is_string() ? e.get<std::string>() : e.at("scene").get<std::string>());
    return scenes;
}

void registerAll() {
    for (bool canvas : {false, true})
        for (auto [art, px] : {std::pair{"wheel.svg", 117}, std::pair{"star.svg", 36}})
            for (Uint8 alpha : {Uint8(255), Uint8(160)}) {
                const std::string name =
                    std::string("BM_TurnedCopy/") + (canvas ? "canvas/" : "sdl/") + art + "/alpha" + std::to_string(alpha);
                benchmark::RegisterBenchmark(name.c_str(),
                                             [=](benchmark::State& s) { BM_TurnedCopy(s, art, px, alpha, canvas); })
                    ->Unit(benchmark::kMicrosecond);
            }
    for (const char* driver : {"opengl", "software"}) {
        // The floors first, so each game row can give its ratio to them.
        benchmark::RegisterBenchmark((std::string("BM_FullScreenCopy/") + driver).c_str(),
                                     [=](benchmark::State& s) { BM_FullScreenCopy(s, driver); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Bare60Sprites/") + driver).c_str(),
                                     [=](benchmark::State& s) { BM_Bare60Sprites(s, driver); })
            ->Unit(benchmark::kMillisecond);
        for (const benchsupport::SceneShot& shot : benchsupport::sceneShots())
            for (bool game : {false, true})
                benchmark::RegisterBenchmark(
                    (std::string("BM_Frame/") + driver + "/" + shot.name + (game ? "/game" : "/replay")).c_str(),
                    [=](benchmark::State& s) { BM_Frame(s, driver, shot, game); })
                    ->Unit(benchmark::kMillisecond);
        for (const std::string& scene : chainScenes())
            benchmark::RegisterBenchmark((std::string("BM_Steady/") + driver + "/" + scene).c_str(),
                                         [=](benchmark::State& s) { BM_Steady(s, driver, scene); })
                ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
