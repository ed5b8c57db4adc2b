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

#include "app/frame_loop.h"
#include "app/game_session.h"
#include "app/install_layout.h"
#include "app/page.h"
#include "app/runners.h"
#include "engine/backend/sdl/sdl_audio.h"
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

// The game in its window: one call of frame() is one turn of the loop, so the desktop can
// call it in a loop and a browser once per animation frame. Everything here is gone
// before SDL shuts down.
class WindowGame {
public:
    WindowGame(const Options& options, const WindowProbe* probe)
        : options_(options), probe_(probe), session_(options, makeMixer()), w_(session_.world()),
          pause_(audio_, [this](const std::string& line) { w_.log(line); }) {
        world_ = &w_;
    }
    ~WindowGame() {
        if (oldArt_.joinable()) oldArt_.join();
    }

    // False, with the reason on stderr, when there is no window or no first scene.
    bool open() {
        // Earlier versions kept rasterised art in the data folder; nothing reads it any more.
        if (auto old = session_.dataDir() / "art-cache"; std::filesystem::is_directory(std::filesystem::symlink_status(old)))
            oldArt_ = std::thread(removeOldArtCache, old);
        eng::sdl::WindowConfig config;
        config.width = options_.size ? options_.size->width : w_.settings().value("/window/width"_json_pointer, 1280);
        config.height = options_.size ? options_.size->height : w_.settings().value("/window/height"_json_pointer, 720);
        config.artDir = options_.content / "art";
        config.fontFile = fontFile(options_.content);
        config.iconFile = options_.content / "art" / "app_icon.svg";
        if (probe_) config.vsync = probe_->vsync;
        window_ = eng::sdl::Window::open(config, logFn());
        if (!window_) return false;
        if (!session_.start()) {
            std::cerr << session_.setupError() << '\n';
            return false;
        }
        // The desktop window opens as a window whatever the game's starting state says;
        // only changes the game makes while it runs are applied to it. F11 and Alt+Enter
        // are the player's own: they change the window, not the game's state.
        fullScreen_ = w_.screen().fullScreen;
        cursor_ = w_.screen().cursorVisible;
        last_ = SDL_GetPerformanceCounter();
        return true;
    }

    // One turn of the loop; false once the game is over (exitCode() says how).
    bool frame() {
        cost_ = {};
        frameStart_ = lap_ = Clocks::now();
        window_->beginFrame();
        events_.clear();
        eng::sdl::WindowEvents flags;
        // While paused the world is not stepped at all, and the loop sleeps in the event
        // queue (or, in a browser, in the page) instead of drawing frames nobody sees.
        const bool gotEvents = pause_.paused() && !loopReturnsBetweenFrames()
                                   ? window_->waitEvents(events_, flags, kPausedWaitMs)
                                   : window_->pollEvents(events_, flags);
        lap_.lap(cost_.events);
        if (!gotEvents || flags.quit) return false;
        if (flags.audioDeviceRemoved) audio_->deviceRemoved();
        if (flags.audioDeviceAdded) audio_->deviceAdded();
        audio_->update();
        for (eng::AppEvent e : flags.app) pause_.handle(e);
        if (const bool upright = pageHeldUpright(); upright != upright_) {
            upright_ = upright;
            pause_.handle(upright ? eng::AppEvent::Portrait : eng::AppEvent::Landscape);
        }
        if (pause_.paused()) {
            last_ = SDL_GetPerformanceCounter();  // no catching up on return
            return true;
        }
        for (auto& e : events_) w_.pushPointer(e);
        if (flags.escape) w_.pushEscape();
        if (flags.toggleFullscreen) window_->setFullscreen(!window_->fullscreen());
        Uint64 now = SDL_GetPerformanceCounter();
        if (hold_ == Hold::Step) {
            // A new scene shows once it has taken its first step and its art is ready: the
            // last frame stays up meanwhile. The first step (its parts start, its first
            // update) brings in what the scene shows from its first frame on (the chosen
            // car, its parts), so that art is made before it shows too.
            hold_ = Hold::Preparing;
            if (!step(now)) return false;  // a scene asked for in this step holds anew
            if (hold_ == Hold::Preparing) {
                window_->prepare(w_.drawList(), w_.camera());
                lap_.lap(cost_.prepare);
            }
            return showAgain();
        }
        if (hold_ != Hold::None) {
            // Meanwhile the game waits with the frame on show (never longer than a second).
            // The frame that makes the last textures shows the old scene again, the next
            // one draws the new scene unseen (the driver's first use of its textures and
            // drawing states, which costs llvmpipe several milliseconds), and only then is
            // it shown: no one frame carries all of it.
            last_ = now;
            const bool ready = window_->prepare(w_.drawList(), w_.camera());
            lap_.lap(cost_.prepare);
            if (double(now - holdSince_) / tick_ >= 1.0) {
                hold_ = Hold::None;  // what is still missing is made as it is drawn
            } else if (ready && hold_ == Hold::Preparing) {
                hold_ = Hold::Rehearse;
            } else if (ready && hold_ == Hold::Rehearse) {
                window_->rehearse(w_.drawList(), w_.camera());
                hold_ = Hold::Rehearsed;
            } else if (ready) {
                hold_ = Hold::None;
            }
            if (hold_ != Hold::None) return showAgain();
        } else {
            if (!step(now)) return false;
            if (hold_ != Hold::None) {
                // The frame that loaded a scene has done its share: the picture on show
                // stays as it is, neither drawn nor presented again.
                cost_.held = true;
                return probeGoesOn();
            }
        }
        window_->present(w_.drawList(), w_.camera());
        lap_.lap(cost_.draw);
        if (w_.time().frameCount == 1) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart);
            w_.log("first frame drawn " + std::to_string(ms.count()) + " ms after start");
            audio_->open();
            session_.warmUpSounds();
        }
        if (!probeGoesOn()) return false;
        if (options_.screenshot && w_.time().realTime >= options_.seconds) {
            if (!window_->screenshot(*options_.screenshot)) exitCode_ = 3;
            return false;
        }
        return true;
    }

    int exitCode() const {
        if (std::string err = session_.traceError(); !err.empty()) {
            std::cerr << err << '\n';
            return 3;
        }
        return exitCode_;
    }

private:
    enum class Hold { None, Step, Preparing, Rehearse, Rehearsed };

    // One step of the game; false once it asks to quit. A new scene after the first
    // starts a hold: its first step is taken in the next frame, and its art started then.
    bool step(Uint64 now) {
        // A long stall (a dragged window, a breakpoint) must not jump the game ahead.
        float dt = std::min(0.1f, float(double(now - last_) / tick_));
        last_ = now;
        session_.frame(dt);
        pageSeesGameClock(w_.time().realTime);
        lap_.lap(cost_.step);
        if (w_.screen().quitRequested) return false;
        if (w_.screen().fullScreen != fullScreen_) window_->setFullscreen(fullScreen_ = w_.screen().fullScreen);
        if (w_.screen().cursorVisible != cursor_) window_->showCursor(cursor_ = w_.screen().cursorVisible);
        if (w_.sceneName() != shown_) {
            shown_ = w_.sceneName();
            // The first scene's art is made on all cores and drawn at once; a later
            // scene's while the frame before it stays up, from the next frame on (this one
            // loaded the scene).
            if (w_.time().frameCount > 1) {
                hold_ = Hold::Step;
                holdSince_ = now;
            } else {
                window_->prepare(w_.drawList(), w_.camera());
                lap_.lap(cost_.prepare);
            }
        }
        return true;
    }

    // The window's and the mixer's lines join the game's log once the world exists.
    eng::sdl::LogFn logFn() {
        return [this](const std::string& m) {
            if (world_) world_->log(m);
            else std::cerr << m << '\n';
        };
    }
    std::unique_ptr<eng::AudioBackend> makeMixer() {
        auto mixer = std::make_unique<eng::sdl::SdlAudio>(logFn());
        audio_ = mixer.get();
        return mixer;
    }
    // The frame before stays up while a new scene's art is made.
    bool showAgain() {
        cost_.held = true;
        window_->presentAgain();
        lap_.lap(cost_.draw);
        return probeGoesOn();
    }
    bool probeGoesOn() {
        if (!probe_) return true;
        Clocks end = Clocks::now();
        cost_.whole = {end.wallMs - frameStart_.wallMs, end.cpuMs - frameStart_.cpuMs};
        return probe_->frame(w_, cost_);
    }

    const Options options_;  // a copy: a browser's loop outlives the caller's
    const WindowProbe* probe_;
    eng::sdl::SdlAudio* audio_ = nullptr;  // owned by the session
    eng::World* world_ = nullptr;                // set once the session has made it
    GameSession session_;
    eng::World& w_;
    eng::AppPause pause_;
    std::unique_ptr<eng::sdl::Window> window_;
    std::vector<eng::PointerEvent> events_;
    const double tick_ = double(SDL_GetPerformanceFrequency());
    Uint64 last_ = 0, holdSince_ = 0;
    bool fullScreen_ = false, cursor_ = true, upright_ = false;
    std::string shown_;
    Hold hold_ = Hold::None;
    FrameCost cost_;
    Clocks frameStart_{}, lap_{};
    int exitCode_ = 0;
    std::thread oldArt_;
};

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
    int code = 1;
    {
        // On the heap: a browser's loop may outlive this call's stack.
        auto game = std::make_unique<WindowGame>(options, probe);
        if (game->open()) {
            runFrameLoop([g = game.get()] { return g->frame(); });
            code = game->exitCode();
        }
    }
    SDL_Quit();
    return code;
}

}  // namespace app
