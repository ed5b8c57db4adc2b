#pragma once
#include <SDL.h>

#include <optional>

#include "engine/input/pointer_event.h"
#include "engine/render/camera.h"

namespace eng::sdl {

// Window points and drawable pixels differ on high-DPI screens; pointer events are in pixels.
struct PointerSpace {
    int windowW = 1, windowH = 1;
    int pixelW = 1, pixelH = 1;
};

// Turns SDL input into the game's one pointer: the mouse, or the first finger down; while
// one of them is pressed the other is ignored. Each touch reaches the game once: the mouse
// events SDL makes up from touches are dropped, and further fingers are ignored.
class PointerTranslator {
public:
    std::optional<eng::PointerEvent> translate(const SDL_Event& event, const PointerSpace& space);

private:
    std::optional<eng::PointerEvent> fromMouse(const SDL_Event& event, const PointerSpace& space);
    std::optional<eng::PointerEvent> fromFinger(const SDL_TouchFingerEvent& finger, const PointerSpace& space);

    bool mouseDown_ = false;
    bool fingerDown_ = false;
    SDL_TouchID touch_ = 0;
    SDL_FingerID finger_ = 0;
};

// Taps in the letterbox bars map outside the world view and should hit nothing.
bool inView(const eng::Camera& camera, eng::Vec2 screen);

}  // namespace eng::sdl
