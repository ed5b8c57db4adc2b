#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <thread>
#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/install_layout.h"
#include "app/runners.h"
#include "engine/backend/sdl/sdl_mixer_audio.h"
#include "engine/backend/sdl/window.h"

namespace app {
namespace {
// Taken while the program initialises, as close to process start as the game can see.
const auto processStart = std::chrono::steady_clock::now();
constexpr int kPausedWaitMs = 1000;

// Wall time and this thread's CPU time, read together for the probe's phases.
struct Clocks {
    double wallMs, cpuMs;
    static Clocks now() {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        auto wall = std::chrono::steady_clock::now().time_since_epoch();
        return {std::chrono::duration<double, std::milli>(wall).count(), cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6};
    }
    // Adds the time since this reading to `phase` and moves the reading on.
    void lap(FrameCost::Phase& phase) {
        Clocks t = now();
        phase.wallMs += t.wallMs - wallMs;
        phase.cpuMs += t.cpuMs - cpuMs;
        *this = t;
    }
};

// Removes the raster files earlier versions kept in `dir` ("<hash>-<w>x<h>.rgba", and
// their temporary files) and then the folder if that left it empty; anything else stays,
// and links are neither followed nor removed.
void removeOldArtCache(const std::filesystem::path& dir) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        std::error_code ignored;
        if (e.symlink_status(ignored).type() == std::filesystem::file_type::regular &&
            (name.ends_with(".rgba") || (name.ends_with(".tmp") && name.find(".rgba.") != std::string::npos)))
            std::filesystem::remove(e.path(), ignored);
    }
    std::filesystem::remove(dir, ec);  // only if empty
}

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A window nobody can see would play on unseen, burning the CPU: SDL falls back to its
// offscreen or dummy driver when no display answers. A driver named in SDL_VIDEODRIVER is
// taken as asked (tests and kiosks name theirs).
bool displayMissing() {
    if (envSet("SDL_VIDEODRIVER")) return false;
#ifdef __linux__
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) return true;
#endif
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

// The game in its window until it quits; everything here is gone before SDL shuts down.
int play(const Options& options, const WindowProbe* probe) {
    // The window's and the mixer's lines join the game's log once the world exists.
    eng::World* world = nullptr;
    auto log = [&world](const std::string& m) {
        if (world) world->log(m);
        else std::cerr << m << '\n';
    };
    auto mixer = std::make_unique<eng::sdl::SdlMixerAudio>(log);
    eng::sdl::SdlMixerAudio& audio = *mixer;
    GameSession session(options, std::move(mixer));
    eng::World& w = session.world();
    world = &w;
    // Earlier versions kept rasterised art in the data folder; nothing reads it any more.
    std::jthread oldArt;
    if (auto old = session.dataDir() / "art-cache"; std::filesystem::is_directory(std::filesystem::symlink_status(old)))
        oldArt = std::jthread(removeOldArtCache, old);
    eng::AppPause pause(&audio, [&w](const std::string& line) { w.log(line); });
    eng::sdl::WindowConfig config;
    config.width = options.size ? options.size->width : w.settings().value("/window/width"_json_pointer, 1280);
    config.height = options.size ? options.size->height : w.settings().value("/window/height"_json_pointer, 720);
    config.artDir = options.content / "art";
    config.fontFile = fontFile(options.content);
    config.iconFile = options.content / "art" / "app_icon.svg";
    if (probe) config.vsync = probe->vsync;
    auto window = eng::sdl::Window::open(config, log);
    if (!window) return 1;
    if (!session.start()) {
        std::cerr << session.setupError() << '\n';
        return 1;
    }
    std::vector<eng::PointerEvent> events;
    const double tick = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // The desktop window opens as a window whatever the game's starting state says; only
    // changes the game makes while it runs are applied to it.
    // F11 and Alt+Enter are the player's own: they change the window, not the game's state.
    bool fullScreen = w.screen().fullScreen, cursor = w.screen().cursorVisible;
    std::string shown;
    enum class Hold { None, Preparing, Rehearse, Rehearsed } hold = Hold::None;
    Uint64 holdSince = 0;
    FrameCost cost;
    Clocks frameStart{}, lap{};
    auto probeGoesOn = [&] {
        if (!probe) return true;
        Clocks end = Clocks::now();
        cost.whole = {end.wallMs - frameStart.wallMs, end.cpuMs - frameStart.cpuMs};
        return probe->frame(w, cost);
    };
    for (;;) {
        cost = {};
        frameStart = lap = Clocks::now();
        events.clear();
        eng::sdl::WindowEvents flags;
        // While paused the world is not stepped at all, and the loop sleeps in the event
        // queue instead of drawing frames nobody sees.
        const bool gotEvents = pause.paused() ? window->waitEvents(events, flags, kPausedWaitMs)
                                              : window->pollEvents(events, flags);
        lap.lap(cost.events);
        if (!gotEvents || flags.quit) break;
        if (flags.audioDeviceRemoved) audio.deviceRemoved();
        if (flags.audioDeviceAdded) audio.deviceAdded();
        for (eng::AppEvent e : flags.app) pause.handle(e);
        if (pause.paused()) {
            last = SDL_GetPerformanceCounter();  // no catching up on return
            continue;
        }
        for (auto& e : events) w.pushPointer(e);
        if (flags.escape) w.pushEscape();
        if (flags.toggleFullscreen) window->setFullscreen(!window->fullscreen());
        Uint64 now = SDL_GetPerformanceCounter();
        if (hold != Hold::None) {
            // A new scene shows once its art is ready: the last frame stays up meanwhile
            // and the game waits with it (never longer than a second). The frame that
            // makes the last textures shows the old scene again, the next one draws the
            // new scene unseen (the driver's first use of its textures and drawing
            // states, which costs llvmpipe several milliseconds), and only then is it
            // shown: no one frame carries all of it.
            last = now;
            const bool ready = window->prepare(w.drawList(), w.camera());
            lap.lap(cost.prepare);
            if (double(now - holdSince) / tick >= 1.0) {
                hold = Hold::None;  // what is still missing is made as it is drawn
            } else if (ready && hold == Hold::Preparing) {
                hold = Hold::Rehearse;
            } else if (ready && hold == Hold::Rehearse) {
                window->rehearse(w.drawList(), w.camera());
                hold = Hold::Rehearsed;
            } else if (ready) {
                hold = Hold::None;
            }
            if (hold != Hold::None) {
                cost.held = true;
                window->presentAgain();
                lap.lap(cost.draw);
                if (!probeGoesOn()) break;
                continue;
            }
        } else {
            // A long stall (a dragged window, a breakpoint) must not jump the game ahead.
            float dt = std::min(0.1f, float(double(now - last) / tick));
            last = now;
            session.frame(dt);
            lap.lap(cost.step);
            if (w.screen().quitRequested) break;
            if (w.screen().fullScreen != fullScreen) window->setFullscreen(fullScreen = w.screen().fullScreen);
            if (w.screen().cursorVisible != cursor) window->showCursor(cursor = w.screen().cursorVisible);
            if (w.sceneName() != shown) {
                shown = w.sceneName();
                // The first scene's art is made on all cores and drawn at once; a later
                // scene's while the frame before it stays up.
                window->prepare(w.drawList(), w.camera());
                lap.lap(cost.prepare);
                if (w.time().frameCount > 1) {
                    hold = Hold::Preparing;
                    holdSince = now;
                    cost.held = true;
                    window->presentAgain();
                    lap.lap(cost.draw);
                    if (!probeGoesOn()) break;
                    continue;
                }
            }
        }
        window->present(w.drawList(), w.camera());
        lap.lap(cost.draw);
        if (w.time().frameCount == 1) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
            w.log("first frame drawn " + std::to_string(ms.count()) + " ms after start");
        }
        if (!probeGoesOn()) break;
        if (options.screenshot && w.time().realTime >= options.seconds) {
            if (!window->screenshot(*options.screenshot)) return 3;
            break;
        }
    }
    if (std::string err = session.traceError(); !err.empty()) {
        std::cerr << err << '\n';
        return 3;
    }
    return 0;
}

}  // namespace

int runWindow(const Options& options, const WindowProbe* probe) {
    constexpr const char* kNoDisplay = "no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless";
    if (displayMissing()) {
        std::cerr << kNoDisplay << '\n';
        return 1;
    }
    // The window's class (X11) and app id (Wayland) are the app id, so the desktop pairs
    // the window with its launcher (StartupWMClass in the desktop entry).
    setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "cannot start SDL: " << SDL_GetError() << '\n';
        return 1;
    }
    if (displayMissing()) {
        SDL_Quit();
        std::cerr << kNoDisplay << '\n';
        return 1;
    }
    int code = play(options, probe);
    SDL_Quit();
    return code;
}

}  // namespace app
