// The fixture scene in a real SDL window (SDL's offscreen video driver in tests, a real
// display by hand): the same session, art and text as headless, through the window's
// renderer, saved by the window's own screenshot.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "app/options.h"
#include "app/runners.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "fixture_support.h"
#include "game/core/state/test_reset.h"

namespace {

TEST(WindowRun, FixtureSceneIsDrawnInAWindow) {
    fixture::registerFixtureTypes();
    auto dir = fixture::tempDir("window");
    app::Options o;
    o.content = fixture::source("tests/fixtures/mini");
    o.dataDir = dir / "data";
    o.screenshot = dir / "window.png";
    o.seconds = 0.2;
    ASSERT_EQ(app::runWindow(o), 0);

    SDL_Surface* raw = IMG_Load(o.screenshot->c_str());
    ASSERT_NE(raw, nullptr) << "no screenshot";
    SDL_Surface* px = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    auto rgb = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The box (orange) at world (-3, 0.5), wherever the window's size puts it.
    eng::Camera camera;
    camera.setScreenSize(px->w, px->h);
    eng::Vec2 at = camera.worldToScreen({-3, 0.5f, 0});
    auto box = rgb(int(at.x), int(at.y));
    EXPECT_NEAR(box[0], 0xff, 8);
    EXPECT_NEAR(box[1], 0x8a, 8);
    EXPECT_NEAR(box[2], 0x1f, 8);
    // The background colour of the scene file elsewhere.
    eng::Vec2 empty = camera.worldToScreen({4.5f, -2.5f, 0});
    auto bg = rgb(int(empty.x), int(empty.y));
    EXPECT_NEAR(bg[0], 217, 3);
    EXPECT_NEAR(bg[2], 255, 3);
    SDL_FreeSurface(px);
}

// A new scene shows once it has taken its first step, the scene before staying up
// meanwhile: what its parts bring in as they start is there in its first frame on show,
// and its art was made for it.
TEST(WindowRun, ANewSceneShowsOnlyAfterItsFirstStep) {
    game::resetGameForTests();
    auto dir = fixture::tempDir("window-hold");
    app::Options o;
    o.content = fixture::source("content");
    o.dataDir = dir / "data";
    app::WindowProbe probe;
    probe.vsync = false;
    bool asked = false, loadHeld = false;
    long loaded = -1, shown = -1;
    probe.frame = [&](eng::World& w, const app::FrameCost& cost) {
        if (!asked) {
            if (w.time().realTime >= 0.3) w.requestScene("2Selection"), asked = true;
            return true;
        }
        if (w.sceneName() != "2Selection") return true;
        if (loaded < 0) {
            loaded = long(w.time().frameCount);  // the step that loaded it
            loadHeld = cost.held;
        }
        if (cost.held) return true;
        shown = long(w.time().frameCount);
        return false;
    };
    ASSERT_EQ(app::runWindow(o, &probe), 0);
    EXPECT_TRUE(loadHeld) << "the frame that loads a scene shows the scene before";
    ASSERT_GE(shown, 0) << "the new scene never showed";
    EXPECT_EQ(shown, loaded + 1) << "one step, taken while it was held, before it shows";
}

// Earlier versions kept rasterised art in the data folder's "art-cache": a start removes
// those files and nothing else there, following no link.
TEST(WindowRun, RasterFilesOfEarlierVersionsGoAndNothingElse) {
    namespace fs = std::filesystem;
    fixture::registerFixtureTypes();
    auto dir = fixture::tempDir("window-old-art");
    fs::path old = dir / "data" / "art-cache";
    fs::create_directories(old);
    auto touch = [](const fs::path& f) { std::ofstream(f) << "x"; };
    for (const char* name : {"00ff00ff00ff00ff-64x32.rgba", "00ff00ff00ff00ff-64x32.rgba.17.tmp", "notes.txt"})
        touch(old / name);
    touch(dir / "outside.rgba");
    fs::create_symlink(dir / "outside.rgba", old / "link.rgba");

    app::Options o;
    o.content = fixture::source("tests/fixtures/mini");
    o.dataDir = dir / "data";
    o.screenshot = dir / "window.png";  // which ends the run
    o.seconds = 0.1;
    ASSERT_EQ(app::runWindow(o), 0);
    EXPECT_FALSE(fs::exists(old / "00ff00ff00ff00ff-64x32.rgba"));
    EXPECT_FALSE(fs::exists(old / "00ff00ff00ff00ff-64x32.rgba.17.tmp"));
    EXPECT_TRUE(fs::exists(old / "notes.txt"));
    EXPECT_TRUE(fs::is_symlink(old / "link.rgba"));
    EXPECT_TRUE(fs::exists(dir / "outside.rgba"));
}

}  // namespace
