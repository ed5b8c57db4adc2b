#include "engine/backend/sdl/window.h"

#include <SDL_image.h>

#include "engine/backend/sdl/png_file.h"

#include "engine/backend/sdl/app_events.h"

namespace eng::sdl {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr int kIconPixels = 64;
// A frame's main-thread time for textures and text made ahead: with the rest of a frame
// that shows the scene before (drawn again on GL) it stays well inside 16.7 ms.
constexpr double kWorkMs = 4;

// The icon the desktop shows on the window's title bar and task switcher.
void setIcon(SDL_Window* window, const std::filesystem::path& file, const LogFn& log) {
    if (file.empty()) return;
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    SdlPtr<SDL_Surface> icon(in ? IMG_LoadSizedSVG_RW(in, kIconPixels, kIconPixels) : nullptr);
    if (in) SDL_RWclose(in);
    if (icon) SDL_SetWindowIcon(window, icon.get());
    else if (log) log("window icon " + file.string() + " cannot be drawn: " + SDL_GetError());
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, LogFn log) {
    auto fail = [&](const char* what) {
        if (log) log(std::string(what) + ": " + SDL_GetError());
        return nullptr;
    };
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(kSubsystems) != 0) return fail("video cannot start");

    SdlPtr<SDL_Window> window(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               config.width, config.height,
                                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        SDL_QuitSubSystem(kSubsystems);
        return fail("window cannot open");
    }
    setIcon(window.get(), config.iconFile, log);
    SdlPtr<SDL_Renderer> renderer(
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0)));
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        window.reset();
        SDL_QuitSubSystem(kSubsystems);
        return fail("renderer cannot start");
    }
    return std::unique_ptr<Window>(new Window(std::move(window), std::move(renderer), config, std::move(log)));
}

Window::Window(SdlPtr<SDL_Window> window, SdlPtr<SDL_Renderer> renderer, const WindowConfig& config, LogFn log)
    : window_(std::move(window)),
      renderer_(std::move(renderer)),
      log_(std::move(log)),
      canvas_(std::make_unique<Canvas>(renderer_.get(), config.artDir, log_, config.fontFile)) {
    canvas_->makeArtAside(true);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Window::~Window() {
    canvas_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(kSubsystems);
}

PointerSpace Window::pointerSpace() const {
    PointerSpace s;
    SDL_GetWindowSize(window_.get(), &s.windowW, &s.windowH);
    SDL_GetRendererOutputSize(renderer_.get(), &s.pixelW, &s.pixelH);
    return s;
}

bool Window::pollEvents(std::vector<eng::PointerEvent>& out, WindowEvents& flags) {
    flags = {};
    PointerSpace space = pointerSpace();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, out, flags, space);
    return !flags.quit;
}

bool Window::waitEvents(std::vector<eng::PointerEvent>& out, WindowEvents& flags, int timeoutMs) {
    flags = {};
    PointerSpace space = pointerSpace();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) {
        handle(e, out, flags, space);
        while (SDL_PollEvent(&e)) handle(e, out, flags, space);
    }
    return !flags.quit;
}

void Window::handle(const SDL_Event& e, std::vector<eng::PointerEvent>& out, WindowEvents& flags, PointerSpace& space) {
    if (auto a = appEventOf(e)) flags.app.push_back(*a);
    switch (e.type) {
        case SDL_QUIT: flags.quit = true; break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                flags.escape = true;
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                   (e.key.keysym.mod & KMOD_ALT))))
                flags.toggleFullscreen = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                flags.resized = true;
                surfaceHoldsLast_ = false;  // the window has a new surface
                canvas_->clearCaches();
                space = pointerSpace();
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            surfaceHoldsLast_ = false;
            canvas_->clearCaches();
            break;
        case SDL_AUDIODEVICEADDED:
            if (!e.adevice.iscapture) flags.audioDeviceAdded = true;
            break;
        case SDL_AUDIODEVICEREMOVED:
            if (!e.adevice.iscapture) flags.audioDeviceRemoved = true;
            break;
        default:
            if (auto p = pointer_.translate(e, space)) out.push_back(*p);
    }
}

void Window::beginFrame() { canvas_->beginFrame(kWorkMs); }

void Window::present(const eng::DrawList& list, eng::Camera& camera) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    camera.setScreenSize(w, h);
    canvas_->draw(list, camera);
    SDL_RenderPresent(renderer_.get());
    last_ = list;
    lastCamera_ = camera;
    presented_ = true;
    surfaceHoldsLast_ = software_;
}

bool Window::prepare(const eng::DrawList& list, eng::Camera& camera) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    camera.setScreenSize(w, h);
    return canvas_->prepare(list, camera);
}

void Window::rehearse(const eng::DrawList& list, eng::Camera& camera) {
    // SDL's own software renderer has nothing to make on first use: drawing unseen would
    // only cost a frame's work.
    if (software_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    camera.setScreenSize(w, h);
    canvas_->draw(list, camera);
}

void Window::presentAgain() {
    if (surfaceHoldsLast_) {
        SDL_RenderPresent(renderer_.get());
        return;
    }
    if (presented_) {
        canvas_->draw(last_, lastCamera_);
    } else {
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
    }
    SDL_RenderPresent(renderer_.get());
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0 && log_)
        log_(std::string("fullscreen cannot change: ") + SDL_GetError());
}

bool Window::fullscreen() const { return SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN; }

void Window::showCursor(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

bool Window::screenshot(const std::filesystem::path& file) {
    if (!presented_) return false;
    canvas_->draw(last_, lastCamera_);
    const int w = lastCamera_.screenWidth(), h = lastCamera_.screenHeight();
    const bool ok = savePng(
        w, h,
        [this, w](int y, int rows, void* pixels, int pitch) {
            SDL_Rect band{0, y, w, rows};
            return SDL_RenderReadPixels(renderer_.get(), &band, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
        },
        file);
    if (!ok && log_) log_("screenshot " + file.string() + " failed: " + SDL_GetError());
    return ok;
}

}  // namespace eng::sdl
