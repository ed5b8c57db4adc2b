#pragma once
#include <SDL.h>

#include <optional>

#include "engine/platform/app_pause.h"

namespace eng::sdl {

// What an SDL event says about the app's place on screen: the window's focus and
// minimising, and the phone's background and foreground. Nothing for other events.
std::optional<eng::AppEvent> appEventOf(const SDL_Event& e);

}  // namespace eng::sdl
