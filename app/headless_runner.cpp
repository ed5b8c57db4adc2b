#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/install_layout.h"
#include "app/runners.h"
#include "app/script.h"
#include "engine/backend/headless/driver.h"
#include "engine/backend/sdl/offscreen.h"
#include "engine/platform/file_read.h"
#include "engine/platform/line_file.h"
#include "engine/scene/scene_prefetch.h"

namespace app {
namespace {

bool screenshot(eng::World& w, const std::filesystem::path& file) {
    eng::Camera cam = w.camera();
    return eng::sdl::renderToPng(w.drawList(), cam, cam.screenWidth(), cam.screenHeight(), w.contentDir() / "art", file,
                                 [](const std::string& m) { std::cerr << m << '\n'; }, fontFile(w.contentDir()));
}

}  // namespace

int runHeadless(const Options& options) {
#ifdef __GLIBC__
    // A run is one short burst of work: the heap grows in large steps and gives nothing
    // back part-way, so the kernel is not asked for the same pages again and again.
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    ParsedScript script;
    if (options.script) {
        eng::FileText text = eng::readRegularFile(*options.script);
        if (!text.ok()) {
            std::cerr << "cannot read the script " << options.script->string() << ": " << text.error << '\n';
            return 2;
        }
        script = parseScript(text.text);
        if (script.error) {
            std::cerr << script.error->text() << '\n';
            return 2;
        }
    }
    GameSession session(options, nullptr);
    // The chain's scenes are read and expanded on another core while the road plays.
    eng::ScenePrefetch prefetch(session.world().contentDir(), session.world().buildOrder());
    if (!session.start()) {
        std::cerr << session.setupError() << '\n';
        return 1;
    }
    eng::World& w = session.world();
    eng::HeadlessDriver driver(w, options.frameTime);
    // Web answers arrive between two frames, never part-way through the game time of one,
    // so a run plays the same with the same answers. A request cannot hold up the run for
    // longer than its own timeout.
    driver.afterFrame = [&session] {
        eng::HttpClient& http = session.http();
        http.settle(http.limits().totalTimeoutMs / 1000.0 + 1);
    };
    const Options::Size size = options.size.value_or(Options::Size{});
    w.camera().setScreenSize(size.width, size.height);
    int code = 0;
    if (options.script) {
        ScriptHooks hooks;
        hooks.screenshot = [&](const std::filesystem::path& f) { return screenshot(w, f); };
        hooks.dump = [&] { w.traceDump(); };
        if (auto err = runScript(script.commands, driver, hooks)) {
            std::cerr << err->text() << '\n';
            code = 2;
        }
    } else {
        driver.wait(options.seconds);
    }
    // The game asked to quit: no frame ran after it, and the trace says so.
    if (driver.quit()) w.traceEvent("quit", nlohmann::json::object());
    if (options.screenshot && !screenshot(w, *options.screenshot) && !code) code = 3;
    // Written out first, so a write that fails now is told too.
    eng::LineFile::flushAll();
    if (std::string err = session.traceError(); !err.empty()) {
        std::cerr << err << '\n';
        if (!code) code = 3;
    }
    return code;
}

}  // namespace app
