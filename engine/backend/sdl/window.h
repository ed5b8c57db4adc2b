#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/canvas.h"
#include "engine/backend/sdl/log_fn.h"
#include "engine/backend/sdl/pointer_translator.h"
#include "engine/backend/sdl/sdl_ptr.h"
#include "engine/input/pointer_event.h"
#include "engine/platform/app_pause.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace eng::sdl {

struct WindowEvents {
    bool quit = false;
    bool escape = false;  // Escape, or the Android back key
    bool toggleFullscreen = false;  // F11 or Alt+Enter: the player's own choice of window
    bool resized = false;
    std::vector<eng::AppEvent> app;  // focus, minimising, background, in arrival order
    bool audioDeviceAdded = false, audioDeviceRemoved = false;
};

struct WindowConfig {
    std::string title = "Car Service";
    int width = 1280, height = 720;
    std::filesystem::path artDir;
    std::filesystem::path fontFile;
    std::filesystem::path iconFile;  // the window's icon (SVG); empty for the desktop's default
    bool vsync = true;               // benchmarks turn it off to measure work, not the display
};

// The game's one resizable landscape window and its renderer.
class Window {
public:
    // nullptr, with the reason logged, when no window or renderer can be made.
    static std::unique_ptr<Window> open(const WindowConfig& config, LogFn log);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles all pending events: appends pointer events to `out` and sets `flags` afresh.
    // Returns false once the window should close.
    bool pollEvents(std::vector<eng::PointerEvent>& out, WindowEvents& flags);
    // The same, but sleeps until an event comes or `timeoutMs` pass: a paused game costs
    // next to no CPU.
    bool waitEvents(std::vector<eng::PointerEvent>& out, WindowEvents& flags, int timeoutMs);
    // Starts a frame: what it may spend making textures and setting text ahead is counted
    // from here, whatever it calls.
    void beginFrame();
    // Fits the camera to the renderer's pixels, draws the list and shows it.
    void present(const eng::DrawList& list, eng::Camera& camera);
    // Starts rasterising the list's art on worker threads and makes the textures and text
    // of what is done, within the frame's budget; true once it is all ready.
    bool prepare(const eng::DrawList& list, eng::Camera& camera);
    // Draws the list without showing it (the next frame's drawing covers it), so the
    // driver's first use of new textures and drawing states falls in a frame that still
    // shows the scene before. Nothing on the software renderer, which has none.
    void rehearse(const eng::DrawList& list, eng::Camera& camera);
    // Shows the last presented frame again (black before the first). SDL's software
    // renderer still holds it in the window's surface, so it is only shown, not drawn.
    void presentAgain();
    void setFullscreen(bool on);
    bool fullscreen() const;
    void showCursor(bool on);
    // Saves the last presented frame as PNG.
    bool screenshot(const std::filesystem::path& file);

private:
    Window(SdlPtr<SDL_Window> window, SdlPtr<SDL_Renderer> renderer, const WindowConfig& config, LogFn log);
    PointerSpace pointerSpace() const;
    void handle(const SDL_Event& e, std::vector<eng::PointerEvent>& out, WindowEvents& flags, PointerSpace& space);

    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    LogFn log_;
    std::unique_ptr<Canvas> canvas_;
    PointerTranslator pointer_;
    // Kept so a screenshot can redraw the frame: after presenting, the back buffer is undefined.
    eng::DrawList last_;
    eng::Camera lastCamera_;
    bool presented_ = false;
    bool software_ = false;
    bool surfaceHoldsLast_ = false;  // software: the window's surface still shows last_
};

}  // namespace eng::sdl
