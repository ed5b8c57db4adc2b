// The window on SDL's offscreen video driver: what it shows, and what it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/window.h"
#include "png_pixels.h"

namespace {

using render_test::near;

// The callback keeps a reference to `log`, so a caller declares `log` before the window: locals
// are destroyed in reverse order, and the window goes first.
std::unique_ptr<eng::sdl::Window> openWindow(std::vector<std::string>& log) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);  // ctest sets it; a bare run needs no display either
    eng::sdl::WindowConfig config;
    config.width = 640;
    config.height = 360;
    config.artDir = render_test::kArt;
    config.fontFile = render_test::kFont;
    return eng::sdl::Window::open(config, [&](const std::string& l) { log.push_back(l); });
}

// SDL_PushEvent gives 1 only when the event was queued, 0 when a filter dropped it. A failed
// ASSERT here leaves this helper, not the test that called it.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

TEST(Window, PresentsTheListAndSavesItAsScreenshot) {
    std::vector<std::string> log;
    auto window = openWindow(log);
    ASSERT_NE(window, nullptr) << (log.empty() ? "" : log.front());
    render_test::ScratchDir dir;
    // Nothing has been presented yet, so there is no frame to save and the call has to say so.
    EXPECT_FALSE(window->screenshot(dir.path / "none.png"));

    eng::DrawList list;
    eng::DrawItem red;
    red.art = "red.svg";
    list.items = {red};
    eng::Camera camera;
    window->present(list, camera);
    // The test never sets a screen size on the camera; `present` writes the window's own into it.
    EXPECT_EQ(camera.screenWidth(), 640);
    EXPECT_EQ(camera.screenHeight(), 360);

    auto file = dir.path / "shot.png";
    ASSERT_TRUE(window->screenshot(file));
    auto px = render_test::Pixels::fromPng(file);
    ASSERT_TRUE(px.ok());
    EXPECT_EQ(px.width(), 640);
    EXPECT_TRUE(near(px.at(320, 180), {255, 0, 0}));
    EXPECT_TRUE(near(px.at(20, 20), {140, 204, 242}));
    EXPECT_TRUE(log.empty());
}

TEST(Window, ReportsQuitBackKeyAndPointer) {
    std::vector<std::string> log;
    auto window = openWindow(log);
    ASSERT_NE(window, nullptr);
    std::vector<eng::PointerEvent> pointer;
    eng::sdl::WindowEvents flags;

    push(key(SDLK_AC_BACK));
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    // The fields go in SDL's order, ending in clicks, padding, x and y: one click at (100, 50).
    down.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 100, 50};
    push(down);
    EXPECT_TRUE(window->pollEvents(pointer, flags));
    EXPECT_TRUE(flags.escape);
    EXPECT_FALSE(flags.quit);
    ASSERT_EQ(pointer.size(), 1u);
    EXPECT_EQ(pointer[0].type, eng::PointerEvent::Type::Down);
    EXPECT_EQ(pointer[0].screen, (eng::Vec2{100, 50}));

    push(key(SDLK_ESCAPE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Escape was queued ahead of the quit, so one poll reports both flags; the quit is what turns
    // the result false.
    EXPECT_FALSE(window->pollEvents(pointer, flags));
    EXPECT_TRUE(flags.quit);
    EXPECT_TRUE(flags.escape);

    // The same `flags` go in again with nothing queued: each poll has to clear what the last one
    // set.
    EXPECT_TRUE(window->pollEvents(pointer, flags));
    EXPECT_FALSE(flags.quit || flags.escape || flags.resized);
}

}  // namespace
