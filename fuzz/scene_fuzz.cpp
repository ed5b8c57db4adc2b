// Any bytes as a scene file, loaded into the real game (every behaviour type, the real
// art, pieces and sounds) and played for a few frames with a tap, then drawn by the
// software renderer: errors are reported, nothing crashes, hangs or overflows.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/game_session.h"
#include "engine/backend/headless/driver.h"
#include "engine/backend/sdl/canvas.h"
#include "fuzz/fuzz_files.h"

namespace {

namespace fs = std::filesystem;

struct Stage {
    fs::path content = fuzz::workDir("scene") / "content";
    std::unique_ptr<app::GameSession> session;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::Canvas> canvas;

    Stage() {
        // A content folder of its own whose art, pieces and sounds are the real ones.
        const fs::path real = fs::path(CARSERVICE_SOURCE_DIR) / "content";
        fs::create_directories(content / "scenes");
        for (const char* part : {"art", "pieces", "sounds", "settings.json"})
            if (!fs::exists(fs::symlink_status(content / part))) fs::create_directory_symlink(real / part, content / part);
        fs::copy_file(real / "scenes" / "build.json", content / "scenes" / "build.json",
                      fs::copy_options::overwrite_existing);
        app::Options o;
        o.headless = true;
        o.content = content;
        o.dataDir = content.parent_path() / "data";
        session = std::make_unique<app::GameSession>(o, nullptr);
        session->world().platform().echoLog = false;
        session->world().camera().setScreenSize(320, 180);
        target = SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        canvas = std::make_unique<eng::sdl::Canvas>(renderer, content / "art", nullptr);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage stage;
    fuzz::writeFile(stage.content / "scenes" / "Fuzz.json", data, size);
    eng::World& w = stage.session->world();
    if (!w.loadSceneNow("Fuzz")) return 0;
    eng::HeadlessDriver driver(w);
    driver.frames(10);
    driver.press({0, 0, 0});
    driver.release();
    driver.frames(10);
    stage.canvas->draw(w.drawList(), w.camera());
    return 0;
}
