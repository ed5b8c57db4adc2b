/*
 * Sorts SDL events into the app-state changes the engine tracks, by event type first and window
 * sub-event second, with nullopt for the rest.
 */
#include "engine/backend/sdl/app_events.h"

namespace eng::sdl {

std::optional<eng::AppEvent> appEventOf(const SDL_Event& e) {
    using eng::AppEvent;
    switch (e.type) {
        // One trip to the background can yield Background twice, at the will and the did event, so
        // the receiver must accept repeats.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: return AppEvent::Background;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: return AppEvent::Foreground;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: return AppEvent::FocusLost;
                case SDL_WINDOWEVENT_FOCUS_GAINED: return AppEvent::FocusGained;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: return AppEvent::Minimised;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: return AppEvent::Restored;
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

}  // namespace eng::sdl
