// Every scene of the chain, played headless and drawn frame by frame through the window's
// own Canvas on SDL's software renderer, at three screen shapes: once a sprite keeps one
// size it is copied unscaled, and a frame over the still layer is the frame drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/install_layout.h"
#include "app/options.h"
#include "engine/backend/headless/driver.h"
#include "engine/backend/sdl/canvas.h"
#include "engine/backend/sdl/sdl_ptr.h"
#include "fixture_support.h"
#include "game/core/state/test_reset.h"

namespace {

using nlohmann::json;

struct Shape {
    const char* name;
    int w, h;
};
const Shape kShapes[] = {{"4x3", 960, 720}, {"16x9", 1280, 720}, {"22x10", 1584, 720}};

// The scenes of the chain in play order, the rim station too.
std::vector<std::string> chainScenes() {
    std::vector<std::string> scenes;
    for (const json& e : json::parse(fixture::readFile(fixture::source("content/scenes/build.json"))))
        scenes.push_back(e.is_string() ? e.get<std::string>() : e.at("scene").get<std::string>());
    return scenes;
}

// A headless session standing in one scene, and a software screen of the given shape that
// the window's Canvas draws its frames on.
struct SceneOnScreen {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<eng::HeadlessDriver> driver;
    eng::sdl::SdlPtr<SDL_Surface> surface;
    eng::sdl::SdlPtr<SDL_Renderer> renderer;
    std::vector<std::string> log;
    Shape shape;

    SceneOnScreen(const std::string& scene, const Shape& shape, const std::string& dirName) : shape(shape) {
        game::resetGameForTests();
        app::Options o;
        o.headless = true;
        o.content = fixture::source("content");
        o.dataDir = fixture::tempDir(dirName) / "data";
        o.scene = scene;
        session = std::make_unique<app::GameSession>(o, nullptr);
        session->world().platform().echoLog = false;
        EXPECT_TRUE(session->start()) << session->setupError();
        driver = std::make_unique<eng::HeadlessDriver>(session->world());
        session->world().camera().setScreenSize(shape.w, shape.h);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, shape.w, shape.h, 32, SDL_PIXELFORMAT_RGBA32));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    }
    eng::World& world() { return session->world(); }
    std::unique_ptr<eng::sdl::Canvas> canvas() { return canvasOn(renderer.get()); }
    std::unique_ptr<eng::sdl::Canvas> canvasOn(SDL_Renderer* r) {
        return std::make_unique<eng::sdl::Canvas>(r, fixture::source("content/art"),
                                                  [this](const std::string& line) { log.push_back(line); },
                                                  app::fontFile(fixture::source("content")));
    }
};

class SteadyFrames : public testing::TestWithParam<Shape> {};

// Rotated sprites, sprites whose size keeps changing (pulses, particles) and art far larger
// than the screen are the only ones SDL may scale: any other sprite that has kept its art
// and size for a few frames, moving or not, is one copy of a texture of its own size.
TEST_P(SteadyFrames, ASpriteThatKeepsItsSizeIsCopiedUnscaled) {
    const Shape shape = GetParam();
    for (const std::string& scene : chainScenes()) {
        SCOPED_TRACE(scene);
        SceneOnScreen s(scene, shape, std::string("steady-") + shape.name);
        s.driver->wait(9);  // past the splash, the car's entry and the board's arrival
        auto canvas = s.canvas();
        const eng::Camera& camera = s.world().camera();
        // The sizes each art was drawn at, frame by frame.
        using Drawn = std::set<std::tuple<std::string, float, float>>;
        std::vector<Drawn> drawn;
        constexpr size_t kFrames = 40, kSteady = eng::sdl::ArtCache::kSettleFrames + 2;
        int copies = 0;
        for (size_t f = 0; f < kFrames; ++f) {
            s.driver->frames(1);
            const eng::DrawList& list = s.world().drawList();
            canvas->draw(list, camera);
            canvas->finishArt();
            copies += canvas->stats().copies;
            Drawn d;
            for (const eng::DrawItem& item : list.items) d.insert({item.art, item.size.x, item.size.y});
            drawn.push_back(std::move(d));
            if (f + 1 < kFrames) continue;
            for (size_t i : canvas->stats().scaledItems) {
                const eng::DrawItem& item = list.items[i];
                // Turned art, pictures and art far larger than the screen (drawn from a
                // raster of at most one and a half screens) may be scaled.
                const float wide = item.size.x * camera.pixelsPerUnit(), high = item.size.y * camera.pixelsPerUnit();
                if (item.rotation != 0 || item.picture || wide > 1.5f * float(shape.w) || high > 1.5f * float(shape.h))
                    continue;
                bool steady = true;
                for (size_t k = kFrames - kSteady; k < kFrames; ++k)
                    steady = steady && drawn[k].count({item.art, item.size.x, item.size.y});
                EXPECT_FALSE(steady) << item.art << " drawn " << item.size.x * camera.pixelsPerUnit() << " x "
                                     << item.size.y * camera.pixelsPerUnit() << " px is scaled in a steady frame";
            }
        }
        EXPECT_GT(copies, 0);
        EXPECT_EQ(s.log, std::vector<std::string>{});
    }
}

// The same frames drawn by two canvases, one composing what stands still into its layer
// and one drawing every item: byte for byte the same, from a scene's first frame on (when
// the layer is first composed and as things come to rest) and once it is at play.
TEST_P(SteadyFrames, AFrameOverTheStillLayerIsTheFrameDrawnWhole) {
    const Shape shape = GetParam();
    int layeredScenes = 0;
    for (const std::string& scene : chainScenes()) {
        SCOPED_TRACE(scene);
        SceneOnScreen s(scene, shape, std::string("layer-") + shape.name);
        eng::sdl::SdlPtr<SDL_Surface> wholeSurface(
            SDL_CreateRGBSurfaceWithFormat(0, shape.w, shape.h, 32, SDL_PIXELFORMAT_RGBA32));
        eng::sdl::SdlPtr<SDL_Renderer> wholeRenderer(SDL_CreateSoftwareRenderer(wholeSurface.get()));
        auto layered = s.canvas(), whole = s.canvasOn(wholeRenderer.get());
        whole->stillLayer = false;
        const eng::Camera& camera = s.world().camera();
        size_t layeredItems = 0;
        auto compare = [&](int frames) {
            for (int f = 0; f < frames; ++f) {
                s.driver->frames(1);
                const eng::DrawList& list = s.world().drawList();
                for (auto* c : {layered.get(), whole.get()}) {
                    c->draw(list, camera);
                    c->finishArt();
                }
                SDL_RenderFlush(s.renderer.get());
                SDL_RenderFlush(wholeRenderer.get());
                layeredItems += layered->stats().layered;
                const auto* a = static_cast<const Uint8*>(s.surface->pixels);
                const auto* b = static_cast<const Uint8*>(wholeSurface->pixels);
                const size_t bytes = size_t(s.surface->pitch) * size_t(shape.h);
                if (std::equal(a, a + bytes, b)) continue;
                size_t first = 0, differ = 0;
                for (size_t i = 0; i < bytes; ++i)
                    if (a[i] != b[i] && differ++ == 0) first = i;
                ADD_FAILURE() << "frame " << s.world().time().frameCount << ": " << differ << " bytes differ, the first at ("
                              << first / 4 % size_t(shape.w) << ", " << first / size_t(s.surface->pitch) << ") with "
                              << layered->stats().layered << " items in the layer";
                return;
            }
        };
        compare(30);
        s.driver->wait(8);
        compare(20);
        if (layeredItems > 0) ++layeredScenes;
        EXPECT_EQ(s.log, std::vector<std::string>{});
    }
    // Where scenery moves low in the list under everything (clouds drifting across the
    // sky), nothing above it can be layered; elsewhere the layer is used.
    EXPECT_GT(layeredScenes, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SteadyFrames, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string("Shape") + i.param.name; });

}  // namespace
